#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"

namespace wh {

float CanvasScaler::scaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // A blend of logarithms, so that matching halfway between a screen twice as wide and one half as tall
    // as the reference gives 1, not 1.25.
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log(screen.x / reference.x);
    const float logHeight = std::log(screen.y / reference.y);
    return std::exp(logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::scaleFactor() const {
    const Screen& screen = world().screen();
    if (screen.version() != cachedVersion_ || referenceResolution != cachedReference_ || match != cachedMatch_) {
        cachedFactor_ = scaleFactorFor({static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                                       referenceResolution, match);
        cachedVersion_ = screen.version();
        cachedReference_ = referenceResolution;
        cachedMatch_ = match;
    }
    return cachedFactor_;
}

}  // namespace wh
