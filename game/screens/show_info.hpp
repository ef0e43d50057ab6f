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

    void describe(Fields& f) override {
        f.value("showTimer", showTimer);
        f.ref("infoText", infoText);
        f.value("showing", showing);
    }
    static void operations(Operations& o) { o.add("showText", &ShowInfo::showText); }

    void start() override;
    void update() override;
    void showText(std::string error);
};

}  // namespace wh
