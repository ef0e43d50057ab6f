#include "platform/app/window_runner.hpp"

#include <iostream>

#include "platform/core/world.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/system_language.hpp"

namespace wh {

int runWindowed(const Application& app, const CommandLine& options, const std::filesystem::path& executable) {
    // There is no window yet: run the real scenes headless for a few seconds so the build can be tried.
    std::cerr << "wordhold: no window backend in this build yet; running the game headless for 5 seconds\n";
    const std::filesystem::path data = options.dataDirectory.empty() ? defaultDataDirectory()
                                                                     : std::filesystem::path(options.dataDirectory);
    const std::string language = options.systemLanguage.empty() ? systemLanguageFromEnvironment() : options.systemLanguage;
    std::unique_ptr<World> world;
    try {
        world = createWorld(app, options, executable, data, language);
    } catch (const std::exception& e) {
        std::cerr << "wordhold: " << e.what() << '\n';
        return 3;
    }
    if (!boot(*world)) return 3;
    for (int frame = 0; frame < 300 && !world->quitRequested(); ++frame) world->tick(1.0f / 60.0f);
    std::cerr << "wordhold: ran " << world->time().frameCount() << " frames, scene " << world->sceneName() << '\n';
    return 0;
}

}  // namespace wh
