#pragma once

#include <SDL.h>

#include "platform/input/input.hpp"

namespace wh {

// Turns SDL's keyboard and text events into the frame's input, by the rules a real keyboard needs:
// - the digit row is known by its physical keys (scancodes), whatever the layout makes of them, so the
//   key that types "&" on AZERTY is the key 1;
// - a held digit key's auto-repeat goes nowhere: neither as a key press again nor as its repeated
//   character in the typed text;
// - typed text is taken only from text events, which carry what the layout and the input method made of
//   the keys (ı, ş, й, é from a dead key).
class SdlKeyTranslator {
  public:
    // Adds what the event means to `input`; returns false for events that are not keyboard or text events.
    bool take(const SDL_Event& event, InputQueue& input);

  private:
    // A repeat of a digit-row key was just seen: the text event SDL sends right after it is its character.
    bool dropNextText_ = false;
};

// The key for a key event: the digit row by scancode, everything else by what the layout calls it.
KeyCode keyFromSdl(const SDL_Keysym& keysym);

}  // namespace wh
