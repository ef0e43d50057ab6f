#pragma once

#include <SDL.h>

#include <string>

#include "platform/app/application.hpp"

namespace wh {

class Log;
class Resources;

// What a desktop expects of a game's window beyond drawing: an icon, full screen on the usual keys, and a
// game that stops when the player turns to another window.

// The application's icon from a PNG resource; without one the window keeps the system's default.
void setWindowIcon(SDL_Window* window, const Resources& resources, const std::string& resource, Log& log);

// F11 and Alt+Enter switch between the window and the whole screen. True when the key was one of them:
// it is the desktop's, and the game does not see it.
bool handleFullscreenKey(SDL_Window* window, const SDL_KeyboardEvent& key);

// Focus lost, minimised or hidden: tells the application it went to the background. Coming back tells it
// nothing, so a game that paused stays paused until the player continues.
void handleWindowFocus(const SDL_WindowEvent& event, World& world, const Application& app);

}  // namespace wh
