#pragma once

#include <string>

namespace wh {

// The system's own on-screen keyboard. On desktop and headless it exists but is never shown: the game
// draws its own keyboards, and only its input line and text buffer are asked of this one.
class SystemKeyboard {
  public:
    bool hideInput = false;
    bool isSupported() const { return false; }
    bool visible() const { return false; }
    std::string text;
};

}  // namespace wh
