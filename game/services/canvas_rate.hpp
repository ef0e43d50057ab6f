#pragma once

#include "platform/core/operations.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"

namespace wh {

// Asks the player once in the life of the installation to rate the game in the store.
class CanvasRate : public Component {
  public:
    Ref<Canvas> canvas;
    Ref<Text> question;  // the prompt's question, in the current language when it shows

    void describe(Fields& f) override {
        f.ref("canvas", canvas);
        f.ref("question", question);
    }
    static void operations(Operations& o) {
        o.add("Show", &CanvasRate::Show);
        o.add("ClickYes", &CanvasRate::ClickYes);
        o.add("ClickNo", &CanvasRate::ClickNo);
    }

    void Show();
    void ClickYes();
    void ClickNo();
    static std::string storeLink();
};

// Removes its own object as soon as that object is created.
class RateboxAndroidDestroye : public Component {
  public:
    void awake() override { world().destroy(&gameObject()); }
};

}  // namespace wh
