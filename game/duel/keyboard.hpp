#pragma once

#include <string>

#include "platform/core/operations.hpp"
#include "platform/ui/input_field.hpp"

namespace wh {

class GameManager;

// The on-screen keyboards' controller: forwards each key's letter to the duel.
class KeyboardMain : public Component {
  public:
    Ref<GameManager> gameManager;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void pressLetter(const std::string& s);
};

// One key. Its letter is its label's text, taken at the first press and kept; the flagged Turkish key
// sends "I" whatever its label shows.
class KeyboardButton : public Component {
  public:
    std::string letter;
    Ref<KeyboardMain> main;
    bool turkishLetterI = false;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void pressLetter();
};

// A text field that also hands its text to the system's on-screen keyboard when it gains focus.
class MyInputField : public InputField {
  public:
    void onFocus() override;
};

}  // namespace wh
