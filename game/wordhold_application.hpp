#pragma once

#include "platform/app/application.hpp"

namespace wh {

// The game as the engine sees it: its component types, its script commands and its achievements.
// The game's component types, in the registry of a world.
void registerGameTypes(World& world);
Application wordholdApplication();

}  // namespace wh
