/*
 * Ends a run whose needed files are missing or damaged. The two checks throw a ResourceError, and
 * a runner that catches it passes the text to endForDamagedFile and exits with the code that
 * returns. checkRequiredFiles needs a world that knows its build list, but no loaded scene.
 */
#include "platform/app/failure_policy.hpp"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "platform/app/application.hpp"
#include "platform/core/world.hpp"
#include "platform/services/errors.hpp"

namespace wh {

int endForDamagedFile(const std::string& message, bool window) {
    std::cerr << "wordhold: " << message << '\n';
    if (window) {
        const std::string text = "Wordhold cannot start: one of its files is missing or damaged.\n\n" + message;
        // Without a display to show it on, stderr has said it already.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wordhold: a file is damaged", text.c_str(), nullptr);
    }
    return EXIT_DAMAGED_FILE;
}

void checkRequiredFiles(const World& world, const Application& app) {
    const std::string buildList = (world.options().sceneRoot / "build.json").string();
    const std::vector<std::string>& scenes = world.buildScenes();
    if (scenes.empty()) throw ResourceError(buildList, 0, "no scenes: the list must start with the boot scene");
    // Must follow the test for an empty list, as front needs an element.
    if (!app.requiredScenes.empty() && scenes.front() != app.requiredScenes.front())
        throw ResourceError(buildList, 0,
                            "the first scene must be the boot scene '" + app.requiredScenes.front() + "', not '" +
                                scenes.front() + "'");
    for (const std::string& required : app.requiredScenes)
        if (std::find(scenes.begin(), scenes.end(), required) == scenes.end())
            throw ResourceError(buildList, 0, "the scene '" + required + "' is missing from the list");
    for (const std::string& scene : scenes) {
        const auto file = world.options().sceneRoot / (scene + ".json");
        // With an error code, a path that cannot be examined counts as a missing file instead of
        // throwing a filesystem error.
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            throw ResourceError(buildList, 0, "the scene '" + scene + "' has no file " + file.string());
    }
}

void throwIfLoadFailed(const World& world) {
    // The world's text serves as the whole message, so no file name or line is passed.
    if (!world.lastLoadError().empty()) throw ResourceError("", 0, world.lastLoadError());
}

}  // namespace wh
