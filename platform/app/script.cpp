/*
 * Reads a small line-based command language and runs it against a world, so that a run can be
 * driven and checked without a player. Text is split into tokens and each command is validated
 * while parsing, so a malformed line is reported before anything runs; the handlers then execute
 * in order, sharing one run state that holds the time step, the log position and the quit flag.
 * Input commands only queue events, and the commands that run frames all go through one frame
 * loop. Errors in handlers are thrown and turned into exit codes in a single place. Games can add
 * commands to the same table as the built-in ones.
 */
#include "platform/app/script.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <sstream>

#include "platform/app/dump.hpp"
#include "platform/app/failure_policy.hpp"
#include "platform/app/replay.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/system_language.hpp"

namespace wh {

namespace {

using Json = nlohmann::ordered_json;

// Turns the ResourceError of the data reader into invalid_argument. That way parse() reports it
// with the script's line, and a bad value is never mistaken for a damaged game file, which run()
// ends with another exit code. The echoed token is cut at 80 characters to keep the message short.
Json parseJson(const std::string& token) {
    try {
        return parseJsonData(token, "value");
    } catch (const ResourceError& e) {
        throw std::invalid_argument("not a JSON value (" + e.message() + "): " + token.substr(0, 80));
    }
}

// The whole token has to be consumed: "12abc" stops after 2 of 5 characters and is refused. Text
// that is no number, or one too large for a double, makes std::stod throw and ends in the same
// message.
double parseNumber(const std::string& token, const char* what) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(token, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stod accepts "inf" and "nan", hence the separate test for a finite value.
    if (used != token.size() || !std::isfinite(v))
        throw std::invalid_argument(std::string(what) + " must be a number: " + token);
    return v;
}

long parseWhole(const std::string& token, const char* what) {
    const double v = parseNumber(token, what);
    // Refuses 2.5, whose floor is 2, and negative numbers such as -1.
    if (v != std::floor(v) || v < 0)
        throw std::invalid_argument(std::string(what) + " must be a whole number: " + token);
    // Beyond this a long cannot hold it; no count or size of the game comes near.
    if (v >= static_cast<double>(std::numeric_limits<long>::max()))
        throw std::invalid_argument(std::string(what) + " is too large: " + token);
    return static_cast<long>(v);
}

// Both bounds are inclusive. The exception becomes a ScriptError with the line number in parse().
void expectArgs(const ScriptCommand& c, std::size_t minimum, std::size_t maximum, const char* usage) {
    if (c.args.size() < minimum || c.args.size() > maximum) throw std::invalid_argument(std::string("usage: ") + usage);
}

// "TYPE.FIELD" into its two halves.
std::pair<std::string, std::string> splitMember(const std::string& token) {
    // Splits at the last dot, so the type half may contain dots itself. A component number stays
    // with the type: "Label#2.text" gives "Label#2" and "text", and resolveComponent() reads the
    // number later.
    const auto dot = token.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == token.size())
        throw std::invalid_argument("expected TYPE.NAME, got " + token);
    return {token.substr(0, dot), token.substr(dot + 1)};
}

// Text is written as a JSON string, quotes included, so that it can hold spaces and escapes; a
// bare number or array parses but is refused here.
std::string decodeString(const std::string& token) {
    const Json j = parseJson(token);
    if (!j.is_string()) throw std::invalid_argument("expected a JSON string, got " + token);
    return j.get<std::string>();
}

// The context keeps a pointer and a reference to the world, so it must not outlive it. Its
// resolver accepts the same path forms as the commands do, "@TYPE" and "#N" included.
FieldContext worldContext(World& world) {
    FieldContext c;
    c.world = &world;
    c.resolve = [&world](std::string_view path) { return ScriptDriver::resolvePath(world, std::string(path)); };
    return c;
}

// Fields of the object itself, addressed as GameObject.FIELD.
void objectFields(World& world, GameObject& object, Fields& f, bool writing) {
    // Each field is copied into a local first. A reader replaces just the one the script names, so
    // the write-back below gives the others their present value; with a comparer or writer the
    // object itself is not touched.
    bool active = object.activeSelf();
    Vec3 position = object.transform().position();
    std::string tag = object.tag();
    std::string name = object.name();
    std::string layer = world.layerName(object.layer());
    f.value("active", active);
    f.value("position", position);
    f.value("tag", tag);
    f.value("name", name);
    f.value("layer", layer);
    if (!writing) return;
    // Activity and position are set only when they differ, so setting the tag, say, does not also
    // call setActive or setPosition.
    if (active != object.activeSelf()) object.setActive(active);
    if (!(position == object.transform().position())) object.transform().setPosition(position);
    object.setTag(tag);
    object.setName(name);
    // Scripts name layers while objects store an index; a negative index means that no layer has
    // the name.
    const int index = world.layerIndex(layer);
    if (index < 0) throw FieldError("unknown layer '" + layer + "'");
    object.setLayer(index);
}

}  // namespace

// Cuts a line into bare words and JSON values. A JSON token may contain spaces and keeps its
// quotes or brackets, since it is parsed as JSON later. Blank and comment-only lines give an empty
// list.
std::vector<std::string> tokenizeScriptLine(std::string_view line, int lineNumber) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    auto fail = [&](const std::string& why) { throw ScriptError(lineNumber, why); };
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank, so scripts with Windows line ends work.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # opens a comment only where a token would start; inside a word, as in "Enemy#2", it
        // is kept.
        if (c == '#') break;
        const std::size_t start = i;
        if (c == '"' || c == '[' || c == '{') {
            // Tracks nesting and whether the scan is inside a string, so brackets within quotes do
            // not count. For {"a": [1, 2]} the depth goes 1, 2, 1, 0 and the token ends there. The
            // kinds of bracket are not told apart; a mismatch is left to the JSON parser.
            int depth = 0;
            bool inString = false;
            for (; i < line.size(); ++i) {
                const char d = line[i];
                if (inString) {
                    // Skips the escaped character, so that \" does not end the string.
                    if (d == '\\')
                        ++i;
                    else if (d == '"') {
                        inString = false;
                        // At depth 0 the string is the whole token; deeper down it is part of an
                        // array or object and the scan goes on.
                        if (depth == 0) {
                            ++i;
                            break;
                        }
                    }
                } else if (d == '"') {
                    inString = true;
                } else if (d == '[' || d == '{') {
                    ++depth;
                } else if (d == ']' || d == '}') {
                    if (--depth == 0) {
                        ++i;
                        break;
                    }
                }
            }
            // Also catches a line that ends right after a backslash, where the index has already
            // run past the end; failing here keeps that index from being used.
            if (inString || depth != 0) fail("unterminated JSON value");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        }
        tokens.emplace_back(line.substr(start, i - start));
    }
    return tokens;
}

ScriptDriver::ScriptDriver() { addBuiltins(); }

// A name that exists already is replaced, so a game can override a built-in command. framesCommand
// has to be true for a handler that runs frames, because parse() relies on it to keep the device
// commands ahead of them.
void ScriptDriver::addCommand(std::string name, Validator validate, Handler handler, bool framesCommand) {
    commands_[std::move(name)] = {std::move(validate), std::move(handler), framesCommand};
}

// Prints the problem and returns nullopt both for a file that cannot be read and for a script that
// does not parse; an empty script is a valid, empty list.
std::optional<std::vector<ScriptCommand>> ScriptDriver::load(const std::filesystem::path& file,
                                                             std::ostream& err) const {
    std::string text;
    try {
        text = readDataFile(file, file.string());
    } catch (const ResourceError& e) {
        err << "wordhold: cannot read script " << e.what() << '\n';
        return std::nullopt;
    }
    try {
        return parse(text);
    } catch (const ScriptError& e) {
        err << file.string() << ": " << e.what() << '\n';
        return std::nullopt;
    }
}

std::vector<ScriptCommand> ScriptDriver::parse(std::string_view text) const {
    std::vector<ScriptCommand> commands;
    bool framesSeen = false;
    int lineNumber = 0;
    // The second condition lets an empty text through once, and the break below then ends the
    // loop.
    while (!text.empty() || lineNumber == 0) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Without a newline the rest of the text was the last line, and emptying the view ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        auto tokens = tokenizeScriptLine(line, lineNumber);
        if (tokens.empty()) {
            if (text.empty()) break;
            continue;
        }
        ScriptCommand command{lineNumber, tokens.front(), {tokens.begin() + 1, tokens.end()}};
        auto it = commands_.find(command.name);
        if (it == commands_.end()) throw ScriptError(lineNumber, "unknown command '" + command.name + "'");
        // Tests the flag as the earlier commands left it; the current command is added to it only
        // after it has passed validation.
        if ((command.name == "screen" || command.name == "system-language") && framesSeen)
            throw ScriptError(lineNumber, command.name + " must come before any command that runs frames");
        try {
            if (it->second.validate) it->second.validate(command);
        } catch (const std::out_of_range&) {
            // What std::stoi and its kin throw for a number too large: a game's own command may use them.
            throw ScriptError(lineNumber, command.name + ": a number is out of range");
        } catch (const std::invalid_argument& e) {
            throw ScriptError(lineNumber, command.name + ": " + e.what());
        }
        framesSeen = framesSeen || it->second.framesCommand;
        commands.push_back(std::move(command));
    }
    return commands;
}

// Splits off the commands that describe the device, so that a caller can apply them separately
// from the rest. Both lists keep the order of the script, and `commands` is left with the
// remainder.
std::vector<ScriptCommand> ScriptDriver::takeDeviceCommands(std::vector<ScriptCommand>& commands) {
    std::vector<ScriptCommand> device;
    std::vector<ScriptCommand> rest;
    for (auto& c : commands)
        (c.name == "screen" || c.name == "system-language" ? device : rest).push_back(std::move(c));
    commands = std::move(rest);
    return device;
}

// Accepts three forms: a plain path, "PATH#N" for the Nth match counted from 1, and "@TYPE" for
// the first object carrying such a component. Returns null when nothing matches.
GameObject* ScriptDriver::resolvePath(World& world, const std::string& path) {
    if (!path.empty() && path.front() == '@') {
        const std::string_view typeName = std::string_view(path).substr(1);
        GameObject* found = nullptr;
        world.forEachObject([&](GameObject& o) {
            // Once something is found the remaining objects are skipped, so the first in the
            // world's order wins. Inactive objects and those about to be destroyed do not count.
            if (found || !o.activeInHierarchy() || o.destroyRequested()) return;
            for (const auto& c : o.components())
                if (c->typeName() == typeName) found = &o;
        });
        return found;
    }
    int nth = 1;
    std::string plain = path;
    if (const auto hash = path.rfind('#'); hash != std::string::npos) {
        try {
            std::size_t used = 0;
            nth = std::stoi(path.substr(hash + 1), &used);
            // Nothing may follow the number: for "Enemy#2" the hash is at 5 and one digit is used,
            // and 1 + 5 + 1 equals the length of 7. "Enemy#2x" and "Enemy#0" give null.
            if (used + hash + 1 != path.size() || nth < 1) return nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
        plain = path.substr(0, hash);
    }
    return world.findExact(plain, nth);
}

// "Label#2" is the second component of type Label on the object, and no number means the first. A
// number that is zero or unreadable matches nothing.
Component* ScriptDriver::resolveComponent(GameObject& object, std::string_view typeName) {
    int nth = 1;
    if (const auto hash = typeName.rfind('#'); hash != std::string_view::npos) {
        nth = std::atoi(std::string(typeName.substr(hash + 1)).c_str());
        typeName = typeName.substr(0, hash);
    }
    for (const auto& c : object.components())
        if (c->typeName() == typeName && --nth == 0) return c.get();
    return nullptr;
}

// The one loop through which the built-in commands advance the game. It stops early once the world
// asks to quit, so fewer than `count` frames may run.
void ScriptDriver::RunState::runFrames(long count) {
    for (long i = 0; i < count && !quit; ++i) {
        // Hooks run before the frame. A frame step, when set, replaces the plain tick and is not
        // passed the script's dt.
        for (auto& hook : driver.frameHooks_) hook(world);
        if (driver.frameStep_)
            driver.frameStep_(world);
        else
            world.tick(dt);
        // Checked after every frame, so that a failed load ends the command at the frame where it
        // happened.
        throwIfLoadFailed(world);
        if (world.quitRequested()) quit = true;
    }
}

// Runs the commands in order until one fails or the game quits. Returns 0 when all went through or
// the game quit, 1 for an expectation that did not hold, EXIT_DAMAGED_FILE for a broken game file
// and 3 for any other error.
int ScriptDriver::run(World& world, const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
    // The log cursor starts at what is already written, so the first "log" command prints only
    // lines that came after the script began.
    RunState state{world, out, 1.0f / 60.0f, world.log().written(), *this};
    for (const auto& command : commands) {
        if (state.quit) return 0;
        try {
            commands_.at(command.name).handler(state, command);
        } catch (const ExpectationFailed& e) {
            err << "script:" << command.line << ": expect failed: " << e.what() << '\n';
            return 1;
        } catch (const ResourceError& e) {
            // A file the game needed, not the script, is at fault: the run ends as it would without one.
            err << "script:" << command.line << ": " << command.name << ": the game stopped\n";
            err << "wordhold: " << e.what() << '\n';
            return EXIT_DAMAGED_FILE;
        } catch (const std::exception& e) {
            err << "script:" << command.line << ": " << command.name << ": " << e.what() << '\n';
            return 3;
        }
        // Flushed after each command, so a program reading the output sees it while the script is
        // still running.
        out.flush();
    }
    return 0;
}

void ScriptDriver::addBuiltins() {
    // Shared by the handlers that need an object: a path without a match becomes a failed command.
    // They capture it by value because they stay in the command table after this function has
    // returned.
    auto object = [](RunState& s, const std::string& path) -> GameObject& {
        GameObject* o = resolvePath(s.world, path);
        if (!o) throw CommandFailed("no object at " + path);
        return *o;
    };

    addCommand(
        "screen",
        [](const ScriptCommand& c) {
            expectArgs(c, 3, 3, "screen W H DPI");
            if (parseWhole(c.args[0], "W") == 0 || parseWhole(c.args[1], "H") == 0)
                throw std::invalid_argument("the screen needs a size");
            if (parseNumber(c.args[2], "DPI") < 0) throw std::invalid_argument("DPI cannot be negative");
        },
        [](RunState& s, const ScriptCommand& c) {
            s.world.screen().set(std::stoi(c.args[0]), std::stoi(c.args[1]), std::stof(c.args[2]));
        });
    addCommand(
        "system-language", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "system-language CODE"); },
        [](RunState& s, const ScriptCommand& c) {
            s.world.services().systemLanguage = normaliseLanguageCode(c.args[0]);
        });
    addCommand(
        "seed", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "seed N"), parseWhole(c.args[0], "N"); },
        [](RunState& s, const ScriptCommand& c) { s.world.random().seed(std::stoull(c.args[0])); });
    addCommand(
        "dt",
        [](const ScriptCommand& c) {
            expectArgs(c, 1, 1, "dt SECONDS");
            // Zero is refused too, since "wait" divides by this value.
            if (parseNumber(c.args[0], "SECONDS") <= 0) throw std::invalid_argument("dt must be positive");
        },
        [](RunState& s, const ScriptCommand& c) { s.dt = std::stof(c.args[0]); });
    addCommand(
        "frames", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "frames N"), parseWhole(c.args[0], "N"); },
        [](RunState& s, const ScriptCommand& c) { s.runFrames(std::stol(c.args[0])); }, true);
    // What frames cost: runs N frames like `frames` and prints the work of each (drawing included, the
    // wait for the display not) as one JSON line, for benchmarks that compare runners and builds.
    addCommand(
        "frame-cost", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "frame-cost N"), parseWhole(c.args[0], "N"); },
        [](RunState& s, const ScriptCommand& c) {
            const long count = std::stol(c.args[0]);
            std::vector<double> costs;
            // The same frames by the CPU time of this thread, which a machine busy with other work does
            // not stretch as it does the wall clock (a frame waiting for a core counts as slow on the clock).
            std::vector<double> cpu;
            const auto threadMs = [] {
                timespec t{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
                return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
            };
            // Frames run one at a time so that each gets its own sample. The CPU time covers
            // everything runFrames() does, hooks included, while the other figure is the work the
            // world reports for its last frame.
            for (long i = 0; i < count && !s.quit; ++i) {
                const double before = threadMs();
                s.runFrames(1);
                cpu.push_back(threadMs() - before);
                costs.push_back(s.world.lastFrameWork() * 1000.0);
            }
            // Happens with a count of 0; the quantiles and the mean below need at least one
            // sample.
            if (costs.empty()) throw CommandFailed("no frame ran");
            std::sort(costs.begin(), costs.end());
            std::sort(cpu.begin(), cpu.end());
            // Needs sorted values and rounds the index down: with 100 frames the median is index
            // 49 (49.5), p95 index 94 (94.05) and p99 index 98 (98.01).
            const auto quantile = [](const std::vector<double>& v, double q) {
                return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
            };
            const auto at = [&](double q) { return quantile(costs, q); };
            double sum = 0;
            for (const double ms : costs) sum += ms;
            s.out << Json{{"frames", costs.size()},
                          {"meanMs", sum / static_cast<double>(costs.size())},
                          {"medianMs", at(0.5)},
                          {"p95Ms", at(0.95)},
                          {"p99Ms", at(0.99)},
                          {"maxMs", costs.back()},
                          {"cpuMedianMs", quantile(cpu, 0.5)},
                          {"cpuP99Ms", quantile(cpu, 0.99)}}
                         .dump()
                  << '\n';
        },
        true);
    addCommand(
        "wait",
        [](const ScriptCommand& c) {
            expectArgs(c, 1, 1, "wait SECONDS");
            if (parseNumber(c.args[0], "SECONDS") < 0) throw std::invalid_argument("cannot wait a negative time");
        },
        [](RunState& s, const ScriptCommand& c) { s.runFrames(std::lround(std::stod(c.args[0]) / s.dt)); }, true);
    addCommand(
        "type", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "type \"TEXT\""), decodeString(c.args[0]); },
        [](RunState& s, const ScriptCommand& c) { s.world.pendingInput().addText(decodeString(c.args[0])); });
    addCommand(
        "key",
        [](const ScriptCommand& c) {
            expectArgs(c, 1, 1, "key NAME");
            if (keyCodeFromName(c.args[0]) == KeyCode::None) throw std::invalid_argument("unknown key " + c.args[0]);
        },
        [](RunState& s, const ScriptCommand& c) {
            const KeyCode key = keyCodeFromName(c.args[0]);
            s.world.pendingInput().addKey(key);
            // A real keyboard types the key's character as well.
            s.world.pendingInput().addText(keyCharacter(key));
        });
    addCommand(
        "click", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "click PATH"); },
        [object](RunState& s, const ScriptCommand& c) {
            GameObject& target = object(s, c.args[0]);
            std::optional<Vec2> point;
            // The first stage that can place the object on the screen decides the point; press and
            // release are queued together at that point, and no frame is run.
            for (FrameStage* stage : s.world.stagesView()) {
                point = stage->screenPointOf(s.world, target);
                if (point) break;
            }
            if (!point) throw CommandFailed(c.args[0] + " is not a UI element on a canvas");
            s.world.pendingInput().addPointer({PointerEvent::Phase::Press, *point, 0});
            s.world.pendingInput().addPointer({PointerEvent::Phase::Release, *point, 0});
        });
    addCommand(
        "load", [](const ScriptCommand& c) { expectArgs(c, 1, 1, "load SCENE"); },
        [](RunState& s, const ScriptCommand& c) {
            const std::string& scene = c.args[0];
            // A name made of digits only is taken as a scene index, anything else as a scene name.
            const bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
            if (isIndex)
                s.world.loadScene(std::stoi(scene));
            else
                s.world.loadScene(scene);
            // Catches a load the world refuses at once, before any frame is spent on it.
            if (!s.world.lastLoadError().empty()) throw CommandFailed(s.world.lastLoadError());
            try {
                s.runFrames(1);  // the load takes effect at the end of this frame
            } catch (const ResourceError& e) {
                // The script asked for this scene: its failure is the command's.
                if (!s.world.lastLoadError().empty()) throw CommandFailed(s.world.lastLoadError());
                throw;
            }
            s.runFrames(1);  // and the new scene has its first frame
        },
        true);
    addCommand(
        "set",
        [](const ScriptCommand& c) {
            expectArgs(c, 3, 3, "set PATH TYPE.FIELD JSON");
            splitMember(c.args[1]);
            parseJson(c.args[2]);
        },
        [object](RunState& s, const ScriptCommand& c) {
            GameObject& target = object(s, c.args[0]);
            const auto [type, field] = splitMember(c.args[1]);
            // An object with just the one field. The target describes all its fields to the
            // reader, which picks out the one with this name and remembers whether it found it.
            const Json in = {{field, parseJson(c.args[2])}};
            const FieldContext context = worldContext(s.world);
            Fields reader = Fields::reader(in, context);
            if (type == "GameObject") {
                objectFields(s.world, target, reader, true);
            } else {
                Component* component = resolveComponent(target, type);
                if (!component) throw CommandFailed(c.args[0] + " has no " + type);
                component->describe(reader);
                // The component is told of the change only when the field exists; otherwise the
                // command fails below.
                if (reader.taken()) component->fieldsChanged();
            }
            if (!reader.taken()) throw CommandFailed(type + " has no field " + field);
        });
    addCommand(
        "call",
        [](const ScriptCommand& c) {
            if (c.args.size() < 2) throw std::invalid_argument("usage: call PATH TYPE.OPERATION [JSON ...]");
            splitMember(c.args[1]);
            for (std::size_t i = 2; i < c.args.size(); ++i) parseJson(c.args[i]);
        },
        [object](RunState& s, const ScriptCommand& c) {
            GameObject& target = object(s, c.args[0]);
            const auto [type, operation] = splitMember(c.args[1]);
            Component* component = resolveComponent(target, type);
            if (!component) throw CommandFailed(c.args[0] + " has no " + type);
            const Operations::Entry* entry = component->type().operations.find(operation);
            if (!entry) throw CommandFailed(type + " has no operation " + operation);
            // The values after the operation become one array in the order written: a trailing 3
            // "a" is passed as [3, "a"].
            Json args = Json::array();
            for (std::size_t i = 2; i < c.args.size(); ++i) args.push_back(parseJson(c.args[i]));
            entry->invoke(*component, args, worldContext(s.world));
        });
    addCommand(
        "dump", [](const ScriptCommand& c) { expectArgs(c, 0, 1, "dump [PATH]"); },
        [object](RunState& s, const ScriptCommand& c) {
            GameObject* under = c.args.empty() ? nullptr : &object(s, c.args[0]);
            s.out << dumpFrame(s.world, under).dump() << '\n';
        });
    addCommand(
        "expect",
        [](const ScriptCommand& c) {
            expectArgs(c, 3, 3, "expect PATH TYPE.FIELD JSON");
            splitMember(c.args[1]);
            parseJson(c.args[2]);
        },
        [object](RunState& s, const ScriptCommand& c) {
            GameObject& target = object(s, c.args[0]);
            const auto [type, field] = splitMember(c.args[1]);
            const Json expected = {{field, parseJson(c.args[2])}};
            const FieldContext context = worldContext(s.world);
            Fields comparer = Fields::comparer(expected, context);
            Json actual = Json::object();
            // The same fields are described twice: once to compare with the expected value, and
            // once into `actual`, so that a failure can show what the field really holds.
            Fields writer = Fields::writer(actual, context);
            if (type == "GameObject") {
                objectFields(s.world, target, comparer, false);
                objectFields(s.world, target, writer, false);
            } else {
                Component* component = resolveComponent(target, type);
                if (!component) throw CommandFailed(c.args[0] + " has no " + type);
                component->describe(comparer);
                component->describe(writer);
            }
            // A misspelt field is a failed command (exit code 3), not a failed expectation (exit
            // code 1).
            if (!comparer.taken()) throw CommandFailed(type + " has no field " + field);
            if (!comparer.equal())
                throw ExpectationFailed(c.args[0] + " " + c.args[1] + " is " + actual[field].dump() + ", expected " +
                                        c.args[2]);
        });
    // What the run's input recording holds so far, as one JSON line: a long run's memory is mostly this.
    addCommand(
        "recording", [](const ScriptCommand& c) { expectArgs(c, 0, 0, "recording"); },
        [](RunState& s, const ScriptCommand&) {
            // Null both when the world has no tap and when its tap is of another kind, such as a
            // replay being played.
            const auto* recorder = dynamic_cast<const InputRecorder*>(s.world.inputTap());
            if (!recorder) throw CommandFailed("this run is not recorded");
            s.out << Json{{"recordedFrames", recorder->frameCount()},
                          {"recordedBytes", recorder->recordedBytes()},
                          {"recordingStopped", recorder->stopped()}}
                         .dump()
                  << '\n';
        });
    addCommand(
        "log", [](const ScriptCommand& c) { expectArgs(c, 0, 0, "log"); },
        [](RunState& s, const ScriptCommand&) {
            for (const auto& line : s.world.log().since(s.logCursor)) s.out << line << '\n';
            // Moves the cursor past what was just printed, so each "log" shows only the lines
            // added since the one before.
            s.logCursor = s.world.log().written();
        });
}

}  // namespace wh
