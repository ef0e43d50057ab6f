#pragma once

namespace wh {

class World;

// The application's background hook: a game in play stops on its pause screen, as it does when a phone
// sends it to the background. The lose screen and a game already paused stay as they are, and so does
// the menu, which has nothing to pause.
void pauseWhenInBackground(World& world);

}  // namespace wh
