#pragma once

#include <string>

#include "platform/core/fields.hpp"

namespace wh {

class Text;

// A single-line text field: a click focuses it, typed text goes in while it has focus, Backspace removes
// the last letter, Return or a click elsewhere ends the edit. Its label is the Text among its children.
class InputField : public Component {
  public:
    std::string text;
    bool interactable = true;
    int characterLimit = 0;  // 0: no limit

    void describe(Fields& f) override {
        f.value("text", text);
        f.value("interactable", interactable);
        f.value("characterLimit", characterLimit);
        bool focus = focused_;
        f.value("focused", focus);
    }

    bool focused() const { return focused_; }
    // Called by the UI stage when a press lands on the field.
    virtual void onFocus() { focused_ = true; }
    void blur() { focused_ = false; }
    void update() override;
    // A hidden field keeps no focus: it would take typing again the moment it is shown.
    void onDisable() override { blur(); }

  protected:
    bool focused_ = false;

  private:
    void showText();
    Ref<Text> label_;
};

}  // namespace wh
