#pragma once

#include "platform/core/operations.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace wh {

// Asks the player once in the life of the installation to rate the game in the store.
class CanvasRate : public Component {
  public:
    Ref<Canvas> canvas;

    void describe(Fields& f) override { f.ref("canvas", canvas); }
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
