#pragma once

#include <cstdint>

#include "platform/core/fields.hpp"

namespace wh {

// A screen-space UI layer. Canvases are drawn over the world by sort order (higher in front) and hit
// tested front to back. A disabled canvas (Component enabled flag) draws nothing and takes no presses.
class Canvas : public Component {
  public:
    int sortOrder = 0;

    void describe(Fields& f) override {
        bool on = enabled();
        f.value("sortOrder", sortOrder);
        f.value("enabled", on);
        if (f.mode() == Fields::Mode::Read && on != enabled()) setEnabled(on);
    }
};

// Scales a canvas from its reference resolution to the screen: match 0 follows the width, 1 the height,
// in between a logarithmic blend of the two.
class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};
    float match = 0;

    void describe(Fields& f) override {
        f.value("referenceResolution", referenceResolution);
        f.value("match", match);
    }
    // Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The factor for a screen of that size, whatever the world's.
    static float scaleFactorFor(Vec2 screen, Vec2 reference, float match);

  private:
    // Layout asks for the factor at every element; it changes only with the screen or the fields.
    mutable std::uint64_t cachedVersion_ = 0;
    mutable Vec2 cachedReference_;
    mutable float cachedMatch_ = 0;
    mutable float cachedFactor_ = 1;
};

}  // namespace wh
