#pragma once

#include "platform/core/fields.hpp"

namespace wh {

// Acts on every control below it: alpha multiplies what they draw; a group that does not block input lets
// presses pass through to what lies behind; a group that is not interactable leaves its controls deaf.
// Shown is (1, true, true), hidden (0, false, false).
class PanelGroup : public Component {
  public:
    float alpha = 1;
    bool blocksInput = true;
    bool interactable = true;

    void set(float a, bool blocks, bool inter) {
        alpha = a;
        blocksInput = blocks;
        interactable = inter;
    }
    void describe(Fields& f) override {
        f.value("alpha", alpha);
        f.value("blocksInput", blocksInput);
        f.value("interactable", interactable);
    }
};

}  // namespace wh
