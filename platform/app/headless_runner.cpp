/*
 * Runs a script, a replay, or a replay followed by a script, without a window. The order matters:
 * options and script are read, the world is made and its files checked, the device is set up, the
 * game boots, and then the remaining commands run. The result is an exit code: 2 for a replay or
 * script that cannot be used, 3 for a world that cannot be made or a recording that cannot be
 * kept, EXIT_DAMAGED_FILE for a bad file, otherwise the script driver's.
 */
#include "platform/app/headless_runner.hpp"

#include <iostream>

#include "platform/app/failure_policy.hpp"
#include "platform/app/replay.hpp"
#include "platform/app/replay_run.hpp"
#include "platform/app/script.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

// A data directory of its own for each scripted run, removed afterwards, so runs never share settings.
class TemporaryDirectory {
  public:
    TemporaryDirectory() {
        // mkdtemp writes the final name over the X characters in place, so it needs a string it
        // may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "wordhold-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data directory");
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        // A failure to delete is dropped, as a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

int runHeadless(const Application& app, const CommandLine& given, const std::filesystem::path& executable) {
    // A replay brings the options it was recorded with and a folder of its own for its files.
    std::optional<ReplaySetup> replay;
    if (!prepareReplayOrSay(app, given, replay)) return 2;
    const CommandLine& options = replay ? replay->options : given;

    ScriptDriver driver;
    if (app.registerCommands) app.registerCommands(driver);
    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        auto loaded = driver.load(options.script, std::cerr);
        if (!loaded) return 2;
        commands = std::move(*loaded);
    }
    const std::vector<ScriptCommand> device = ScriptDriver::takeDeviceCommands(commands);

    // Declared before the world so that it is destroyed after it: the folder is still there while
    // the world shuts down.
    std::optional<TemporaryDirectory> temporary;
    std::filesystem::path dataDirectory = options.dataDirectory;
    if (dataDirectory.empty()) {
        temporary.emplace();
        dataDirectory = temporary->path();
    }
    std::unique_ptr<World> world;
    try {
        // A fixed language keeps a script's output from depending on the language of the machine.
        world = createWorld(app, options, executable, dataDirectory,
                            options.systemLanguage.empty() ? "en" : options.systemLanguage);
        checkRequiredFiles(*world, app);
    } catch (const ResourceError& e) {
        return endForDamagedFile(e.what(), false);
    } catch (const std::exception& e) {
        std::cerr << "wordhold: " << e.what() << '\n';
        return 3;
    }
    if (auto* render = world->stage<RenderStage>()) render->setDrawing(false);
    if (replay) {
        // The recorded device, not the script's: the script only looks at where the replay ended.
        startReplay(*world, *replay, app.onBackground);
    } else if (int code = driver.run(*world, device, std::cout, std::cerr); code != 0) {
        // The device is configured before the game boots, as a phone is before the app starts.
        return code;
    }
    try {
        if (!boot(*world)) throwIfLoadFailed(*world);
        if (replay) {
            // The player replaces the 1/60 given to tick with the recorded frame time. If the tap
            // is no ReplayPlayer, the loop does not run.
            const auto* player = dynamic_cast<const ReplayPlayer*>(world->inputTap());
            while (player && !player->finished() && !world->quitRequested()) {
                world->tick(1.0f / 60.0f);
                throwIfLoadFailed(*world);
            }
        } else {
            runUntilBootHandsOver(*world, [](World& w) { w.tick(1.0f / 60.0f); });
            throwIfLoadFailed(*world);
        }
    } catch (const ResourceError& e) {
        return endForDamagedFile(e.what(), false);
    }
    // The commands see the state in which the replay ended. This returns before --record is looked
    // at.
    if (replay) return driver.run(*world, commands, std::cout, std::cerr);
    const int code = driver.run(*world, commands, std::cout, std::cerr);
    if (!options.record.empty())
        if (const auto error = writeRecording(*world, options.record)) {
            std::cerr << "wordhold: cannot keep the recording in " << options.record << ": " << *error << '\n';
            // The script's own failure counts for more than the lost recording.
            return code != 0 ? code : 3;
        }
    return code;
}

}  // namespace wh
