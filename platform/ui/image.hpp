#pragma once

#include <algorithm>

#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"

namespace wh {

enum class FillMethod { None, Horizontal, Vertical };
WH_ENUM_NAMES(FillMethod, {FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"},
              {FillMethod::Vertical, "Vertical"});

// A UI picture filling its rect; without a sprite it is a plain rectangle of its colour. A fill method
// shows only fillAmount of it, from the left or from the bottom (bars).
class Image : public Component {
  public:
    Asset<Sprite> sprite;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    // Takes presses (a background that blocks what lies behind it).
    bool raycastTarget = true;

    void setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

    void describe(Fields& f) override {
        f.asset("sprite", sprite);
        f.value("color", color);
        f.value("fillMethod", fillMethod);
        f.value("fillAmount", fillAmount);
        f.value("raycastTarget", raycastTarget);
    }
    void fieldsChanged() override { setFillAmount(fillAmount); }
};

}  // namespace wh
