#pragma once

#include <string>
#include <vector>

#include "platform/core/fields.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// One operation a click calls: the first component of `type` on `target`, with an optional argument.
// clang-tidy's exception-escape check follows its implicit move into nlohmann's basic_json move constructor,
// which is noexcept: any moved struct with a Json member trips it.
struct ButtonBinding {  // NOLINT(bugprone-exception-escape)
    Ref<GameObject> target;
    std::string type;
    std::string operation;
    Json argument;  // null: no argument; true/false or a number otherwise

    void describe(Fields& f) {
        f.ref("target", target);
        f.value("type", type);
        f.value("operation", operation);
        f.value("argument", argument);
        if (f.mode() == Fields::Mode::Read) check();
    }
    // A binding that could never run fails where it is written (the scene's load, a script's `set`), not
    // at the first click. Throws FieldError.
    void check() const;
};

// A control in a UI rect. A click (press and release on it) calls its bindings in order when it is
// interactable and no panel group above it makes it deaf. The Image on the same object shows the normal,
// pressed and disabled looks by tint.
class Button : public Component {
  public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.55f};

    void describe(Fields& f) override {
        f.value("interactable", interactable);
        f.value("onClick", onClick);
        f.value("pressedTint", pressedTint);
        f.value("disabledTint", disabledTint);
    }

    // Scripts may click a button by its operation, past the hit test.
    static void operations(Operations& o) { o.add("click", &Button::click); }

    // Calls the bindings as a click would (the UI stage does this after its hit test). A binding whose
    // target, component or operation is missing is logged and skipped; the others still run.
    void click();
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

  private:
    bool pressed_ = false;
};

}  // namespace wh
