#pragma once

#include <string>

namespace wh {

struct Application;
class World;

// One policy for the files a run cannot do without (the build list, the scenes and what they name, the
// game's own list of required files): a missing or damaged one ends the run at once with this exit code
// and one message that names the file, the line where there is one, and the fault. Files the game can
// go on without are the loaders' own business: they say so once in the log and carry on.
constexpr int EXIT_DAMAGED_FILE = 4;

// Prints "wordhold: MESSAGE" to stderr and, when `window` is set, shows it in a message box too, so a
// player who started the game from a desktop sees why it did not open. Returns EXIT_DAMAGED_FILE.
int endForDamagedFile(const std::string& message, bool window);

// What the game declares it needs, checked before its first scene loads. Throws ResourceError.
void checkRequiredFiles(const World& world, const Application& app);

// A scene load that failed leaves the game with no screen to go on with: throws it as a ResourceError.
void throwIfLoadFailed(const World& world);

}  // namespace wh
