#pragma once

#include <string>

#include "platform/core/operations.hpp"
#include "platform/ui/text.hpp"

namespace wh {

// The game screen's message line: a message stays for 4 seconds of game time, then the line clears.
class ShowInfo : public Component {
  public:
    static constexpr float SHOW_TIME = 4.0f;

    float showTimer = 0;
    Ref<Text> infoText;
    bool showing = false;
    // Refusals and good news share the line but not its colour.
    Color errorColor{1, 0.42f, 0.35f, 1};
    Color successColor{0.55f, 0.95f, 0.45f, 1};

    void describe(Fields& f) override {
        f.value("showTimer", showTimer);
        f.ref("infoText", infoText);
        f.value("showing", showing);
        f.value("errorColor", errorColor);
        f.value("successColor", successColor);
    }
    static void operations(Operations& o) { o.add("showText", &ShowInfo::showText); }

    void start() override;
    void update() override;
    void showText(std::string error);
    // The same line for a message that reports a success.
    void showSuccess(std::string news);
};

}  // namespace wh
