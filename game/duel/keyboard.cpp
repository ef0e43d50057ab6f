#include "game/duel/keyboard.hpp"

#include "game/duel/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace wh {

void KeyboardMain::describe(Fields& f) { f.ref("gameManager", gameManager); }

void KeyboardMain::operations(Operations& o) { o.add("pressLetter", &KeyboardMain::pressLetter); }

void KeyboardMain::start() { gameManager = world().findObjectOfType<GameManager>(); }

void KeyboardMain::pressLetter(const std::string& s) {
    if (!gameManager) gameManager = world().findObjectOfType<GameManager>();
    if (gameManager) gameManager->compareWord(s);
}

void KeyboardButton::describe(Fields& f) {
    f.value("letter", letter);
    f.ref("main", main);
    f.value("turkishLetterI", turkishLetterI);
}

void KeyboardButton::operations(Operations& o) { o.add("pressLetter", &KeyboardButton::pressLetter); }

void KeyboardButton::pressLetter() {
    if (!main) {
        // The Turkish keyboard shows a dotless or dotted i on this key, but the words are written with the
        // plain I.
        if (turkishLetterI) {
            letter = "I";
        } else if (const Text* label = gameObject().getComponentInChildren<Text>()) {
            letter = label->text;
        }
        main = world().findObjectOfType<KeyboardMain>();
    }
    if (main) main->pressLetter(letter);
}

void MyInputField::onFocus() {
    InputField::onFocus();
    // The system keyboard opens with an empty buffer; give it what the field already holds, unless it is
    // already up with text of its own.
    SystemKeyboard& keyboard = world().services().systemKeyboard;
    const bool ready = gameObject().getComponentInChildren<Text>() && isActiveAndEnabled() && interactable;
    if (ready && keyboard.isSupported() && !keyboard.visible()) keyboard.text = text;
}

}  // namespace wh
