#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class World;
class GameObject;
class Component;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // raw tokens; JSON values stay as written
};

// A malformed script (exit code 2) or a command that cannot be carried out (exit code 3).
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};
class CommandFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// A failed `expect` (exit code 1).
class ExpectationFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Splits one line into a command and its arguments: bare words, JSON strings, JSON arrays and objects.
// '#' at the start of a token begins a comment ("PATH#2" is a word).
std::vector<std::string> tokenizeScriptLine(std::string_view line, int lineNumber);

// Runs scripts against a world: frames, typed text, clicks, fields, operations and dumps.
class ScriptDriver {
  public:
    struct RunState;
    using Handler = std::function<void(RunState&, const ScriptCommand&)>;
    // Checks a command's arguments while the script is parsed; throws std::invalid_argument.
    using Validator = std::function<void(const ScriptCommand&)>;
    // Runs before every frame of the script (a simulated typist types here).
    using FrameHook = std::function<void(World&)>;

    struct RunState {
        World& world;
        std::ostream& out;
        float dt = 1.0f / 60.0f;
        std::uint64_t logCursor = 0;
        ScriptDriver& driver;
        bool quit = false;
        void runFrames(long count);
    };

    ScriptDriver();

    // Runs one frame in place of the fixed-time tick: a window runs its own paced frames with real input.
    using FrameStep = std::function<void(World&)>;
    void setFrameStep(FrameStep step) { frameStep_ = std::move(step); }

    // The game's own commands, such as `bot`.
    void addCommand(std::string name, Validator validate, Handler handler, bool framesCommand = false);
    void addFrameHook(FrameHook hook) { frameHooks_.push_back(std::move(hook)); }

    // Parses the whole script; throws ScriptError on the first malformed line.
    std::vector<ScriptCommand> parse(std::string_view text) const;
    // Reads a script file (refused by size like any data file) and parses it with the commands added so
    // far. On a fault it prints one line to `err`, the file and what is wrong, and returns nothing: the
    // runner then ends with exit code 2.
    std::optional<std::vector<ScriptCommand>> load(const std::filesystem::path& file, std::ostream& err) const;
    // Commands that configure the device before boot (`screen`, `system-language`), taken out of the list.
    static std::vector<ScriptCommand> takeDeviceCommands(std::vector<ScriptCommand>& commands);

    // Runs the commands; returns the exit code (0, 1 or 3) and prints failures to `err`.
    int run(World& world, const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);

    // Shared with the game's commands.
    static GameObject* resolvePath(World& world, const std::string& path);
    static Component* resolveComponent(GameObject& object, std::string_view typeName);

  private:
    struct Entry {
        Validator validate;
        Handler handler;
        bool framesCommand;
    };
    void addBuiltins();

    std::map<std::string, Entry, std::less<>> commands_;
    std::vector<FrameHook> frameHooks_;
    FrameStep frameStep_;
};

}  // namespace wh
