#include "platform/app/window_desktop.hpp"

#include <SDL_image.h>

#include "platform/app/replay.hpp"
#include "platform/core/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/resources.hpp"

namespace wh {

void setWindowIcon(SDL_Window* window, const Resources& resources, const std::string& resource, Log& log) {
    if (resource.empty()) return;
    const auto file = resources.locate(resource, {".png"});
    if (!file) {
        log.write("window: no icon " + resource + ".png");
        return;
    }
    SDL_Surface* icon = IMG_Load(file->string().c_str());
    if (!icon) {
        log.write("window: cannot read the icon " + file->string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool handleFullscreenKey(SDL_Window* window, const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
    if (sym != SDLK_F11 && !altEnter) return false;
    // A held key repeats; only the first press switches, or the screen would flicker.
    if (key.repeat) return true;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The desktop's own mode: no mode switch, and the window's size comes back as it was.
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return true;
}

void handleWindowFocus(const SDL_WindowEvent& event, World& world, const Application& app) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!app.onBackground) break;
            // A replay brings its own pauses, where the recorded run had them; a recording keeps this one.
            if (auto* player = dynamic_cast<ReplayPlayer*>(world.inputTap()); player && !player->finished()) break;
            if (auto* recorder = dynamic_cast<InputRecorder*>(world.inputTap())) recorder->noteBackground();
            app.onBackground(world);
            break;
        default:
            break;
    }
}

}  // namespace wh
