/*
 * Turns a recorded run back into a playable one, and writes the run in progress out as a replay
 * file. Playback takes two steps: the replay is read, matched against the running version and its
 * kept files laid out in a temporary folder that the options then point to; after that the
 * recorded frames become the world's input tap. The setup has to outlive the run, because
 * destroying it deletes the folder. Problems surface as exceptions in some functions and as
 * returned messages in others.
 */
#include "platform/app/replay_run.hpp"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/core/world.hpp"
#include "platform/services/atomic_file.hpp"
#include "platform/services/errors.hpp"

namespace wh {

TemporaryFolder::TemporaryFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a mutable buffer; afterwards
    // the string holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "wordhold-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the replay");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports a failed removal instead of throwing, which must not happen
    // in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ReplaySetup prepareReplay(const Application& app, const CommandLine& options) {
    ReplaySetup setup;
    setup.replay = readReplayFile(options.replay);
    const ReplayHeader& h = setup.replay.header;
    // Checked before the folder is made, so a refused replay leaves nothing on disk.
    if (h.version != app.version)
        throw std::runtime_error(options.replay + " was recorded by Wordhold " + h.version + "; this is Wordhold " +
                                 app.version + ", whose games differ, so it cannot be played back");
    setup.folder = std::make_unique<TemporaryFolder>();
    const auto root = setup.folder->path();
    setup.dataDirectory = root / "data";
    std::filesystem::create_directories(setup.dataDirectory / "words");
    setup.options = options;
    setup.options.seed = h.seed;
    setup.options.systemLanguage = h.systemLanguage;
    setup.options.today = h.today;
    setup.options.dataDirectory = setup.dataDirectory.string();
    // Both are emptied so that the folder and ghost of the present command line cannot leak into
    // the replay; the loop sets them again only when the header kept such files.
    setup.options.wordsDirectory.clear();
    setup.options.ghost.clear();
    for (const auto& [key, content] : h.files) {
        std::filesystem::path target;
        if (key == "ghost") {
            target = root / "ghost.wreplay";
            setup.options.ghost = target.string();
        } else if (key.rfind("data/", 0) == 0) {
            target = root / key;
        } else if (key.rfind("words/", 0) == 0) {
            // The six characters of "words/" are cut off: "words/a.json" lands in
            // own-words/a.json, while a "data/" key keeps its prefix and so falls inside
            // dataDirectory.
            target = root / "own-words" / key.substr(6);
            setup.options.wordsDirectory = (root / "own-words").string();
        } else {
            continue;
        }
        // Names come from a file: nothing may climb out of the folder.
        if (target.filename() != target.lexically_normal().filename() || key.find("..") != std::string::npos)
            throw std::runtime_error(options.replay + ": a kept file has a name that is not allowed: " + key);
        std::filesystem::create_directories(target.parent_path());
        if (const auto error = writeFileAtomically(target, content))
            throw std::runtime_error("cannot lay out the replay's files: " + *error);
    }
    return setup;
}

bool prepareReplayOrSay(const Application& app, const CommandLine& given, std::optional<ReplaySetup>& replay) {
    if (given.replay.empty()) return true;
    try {
        replay = prepareReplay(app, given);
    } catch (const std::exception& e) {
        std::cerr << "wordhold: " << e.what() << '\n';
        return false;
    }
    return true;
}

void startReplay(World& world, ReplaySetup& setup, std::function<void(World&)> onBackground) {
    const auto& s = setup.replay.header.screen;
    // A header without a size (0 by 0) leaves the world's screen as it is.
    if (s.width > 0 && s.height > 0) world.screen().set(s.width, s.height, s.dpi);
    // The frames are moved out, so one setup can start only one replay.
    world.setInputTap(std::make_unique<ReplayPlayer>(std::move(setup.replay.frames), s, std::move(onBackground)));
}

std::optional<std::string> writeRecording(World& world, const std::filesystem::path& file) {
    // A world that is playing a replay has a ReplayPlayer as its tap, so the cast gives null there
    // too.
    auto* recorder = dynamic_cast<InputRecorder*>(world.inputTap());
    if (!recorder) return "this run was not recorded";
    const std::optional<std::string> text = recorder->serialise(nlohmann::json::object());
    if (!text) return "this run's input was more than a replay may hold";
    return writeFileAtomically(file, *text);
}

std::optional<std::string> refuseGhost(const Application& app, const CommandLine& options, const std::string& today) {
    if (options.ghost.empty()) return std::nullopt;
    ReplayHeader header;
    try {
        header = readReplayHeader(options.ghost);
    } catch (const std::exception& e) {
        return std::string("cannot race ") + options.ghost + ": " + e.what();
    }
    if (header.version != app.version)
        return options.ghost + " was recorded by Wordhold " + header.version + "; this is Wordhold " + app.version +
               ": its daily game is not this one";
    if (header.today != today) return options.ghost + " is the daily game of " + header.today + "; today's is " + today;
    // The game's own check comes last and is optional; it sees only headers of this version and
    // this day.
    if (app.checkGhost)
        if (auto why = app.checkGhost(header.game)) return options.ghost + ": " + *why;
    return std::nullopt;
}

}  // namespace wh
