/*
 * Pauses through the pause button's own handler, and does nothing without a UserInterface or when
 * already paused.
 */
#include "game/screens/background_pause.hpp"

#include "game/screens/user_interface.hpp"
#include "platform/core/world.hpp"

namespace wh {

void pauseWhenInBackground(World& world) {
    UserInterface* screen = world.findObjectOfType<UserInterface>();
    if (screen && !screen->isGamePaused()) screen->clickPauseButton();
}

}  // namespace wh
