/*
 * Turns the command line into a run. runApplication parses the options, answers help and version
 * itself, refuses an unusable ghost and hands over to the headless or the windowed runner.
 * createWorld, boot and runUntilBootHandsOver are steps for a runner, in this order: types must be
 * registered before a scene that uses them loads, and the boot scene must be loaded before frames
 * can leave it.
 */
#include "platform/app/application.hpp"

#include <iostream>

#include "platform/app/headless_runner.hpp"
#include "platform/app/platform_types.hpp"
#include "platform/app/replay.hpp"
#include "platform/app/replay_run.hpp"
#include "platform/app/window_runner.hpp"
#include "platform/core/world.hpp"
#include "platform/services/calendar.hpp"
#include "platform/services/system_language.hpp"

namespace wh {

// Follows the link Linux keeps to the running program, so the result does not depend on how it was
// called; without that link, argv0 is taken relative to the current directory.
std::filesystem::path executablePath(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self;
    return std::filesystem::absolute(argv0 ? argv0 : "wordhold");
}

// A scenes folder beside the executable wins if it holds build.json. For /usr/bin/wordhold the
// second candidate is /usr/share/wordhold/scenes, which is also the answer when neither has a
// build list.
std::filesystem::path findSceneRoot(const std::filesystem::path& executable) {
    const auto dir = executable.parent_path();
    std::filesystem::path installed = (dir / ".." / "share" / "wordhold" / "scenes").lexically_normal();
    for (const auto& candidate : {dir / "scenes", installed})
        if (std::filesystem::exists(candidate / "build.json")) return candidate;
    return installed;
}

std::unique_ptr<World> createWorld(const Application& app, const CommandLine& options,
                                   const std::filesystem::path& executable, const std::filesystem::path& dataDirectory,
                                   const std::string& systemLanguage) {
    WorldOptions w;
    w.sceneRoot = findSceneRoot(executable);
    w.resourceRoots = Resources::defaultRoots(executable);
    w.dataDirectory = dataDirectory;
    // "pt_BR", "pt-BR", "DE", "ru_RU.UTF-8": the command line takes what an environment would give.
    w.systemLanguage = normaliseLanguageCode(systemLanguage);
    w.seed = options.seed.value_or(0);
    w.signedIn = !options.signedOut;
    w.achievementIds = app.achievementIds;
    w.today = options.today;
    w.wordsDirectory = options.wordsDirectory;
    w.ghostFile = options.ghost;
    auto world = std::make_unique<World>(std::move(w));
    registerPlatformTypes(*world, options.headless);
    if (app.registerTypes) app.registerTypes(*world);
    // Every run keeps its input, so the game can keep a replay of any game in it; a replay plays instead.
    if (options.replay.empty()) {
        ReplayHeader header;
        header.version = app.version;
        // The options were moved into the world, so the seed is read back from there and not from
        // w.
        header.seed = world->options().seed;
        header.systemLanguage = systemLanguage;
        header.today = world->services().today;
        // Taken before the first frame, so the snapshot holds the files as the run found them, not
        // as it left them.
        header.files = snapshotRunFiles(dataDirectory, options.wordsDirectory, options.ghost);
        world->setInputTap(std::make_unique<InputRecorder>(std::move(header)));
    }
    return world;
}

bool boot(World& world) {
    if (world.buildScenes().empty()) {
        world.log().write("no scenes in build.json");
        return false;
    }
    world.loadSceneNow(world.buildScenes().front());
    return world.lastLoadError().empty();
}

void runUntilBootHandsOver(World& world, const std::function<void(World&)>& frame) {
    constexpr int MOST_FRAMES = 600;
    const std::string bootScene = world.sceneName();
    frame(world);
    // Counting starts at 1 for the frame above; 600 frames at 60 a second are ten seconds.
    for (int i = 1;
         i < MOST_FRAMES && world.sceneName() == bootScene && !world.quitRequested() && world.lastLoadError().empty();
         ++i)
        frame(world);
}

int runApplication(int argc, char** argv, const Application& app) {
    CommandLine options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "wordhold: " << e.what() << "\n" << commandLineUsage();
        return 2;
    }
    if (options.help) {
        std::cout << commandLineUsage();
        return 0;
    }
    if (options.version) {
        std::cout << app.name << ' ' << app.version << '\n';
        return 0;
    }
    const auto executable = executablePath(argc > 0 ? argv[0] : nullptr);
    // The ghost is checked against --date when that is given, otherwise against the current UTC
    // day.
    if (auto refused = refuseGhost(app, options, options.today.empty() ? todayUtc() : options.today)) {
        std::cerr << "wordhold: " << *refused << '\n';
        return 2;
    }
    if (options.headless) return runHeadless(app, options, executable);
    return runWindowed(app, options, executable);
}

}  // namespace wh
