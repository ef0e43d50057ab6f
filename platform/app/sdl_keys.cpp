#include "platform/app/sdl_keys.hpp"

namespace wh {

namespace {

KeyCode digitRowKey(SDL_Scancode scancode) {
    // SDL numbers the row 1, 2, ..., 9, 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return KeyCode::Digit0;
    return KeyCode::None;
}

}  // namespace

KeyCode keyFromSdl(const SDL_Keysym& keysym) {
    if (const KeyCode digit = digitRowKey(keysym.scancode); digit != KeyCode::None) return digit;
    const SDL_Keycode key = keysym.sym;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return KeyCode::None;
    }
}

bool SdlKeyTranslator::take(const SDL_Event& event, InputQueue& input) {
    switch (event.type) {
        case SDL_TEXTINPUT:
            if (dropNextText_) {
                dropNextText_ = false;
                return true;
            }
            input.addText(event.text.text);
            return true;
        case SDL_KEYDOWN: {
            const KeyCode key = keyFromSdl(event.key.keysym);
            // SDL sends a key's text right after its key event; a repeat that types nothing (a dead key)
            // is followed by no text, and the next key event clears the mark before any other text.
            dropNextText_ = event.key.repeat && digitRowKey(event.key.keysym.scancode) != KeyCode::None;
            if (!event.key.repeat && key != KeyCode::None) input.addKey(key);
            return true;
        }
        case SDL_KEYUP:
            dropNextText_ = false;
            return true;
        default:
            return false;
    }
}

}  // namespace wh
