#include "game/screens/weather.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {

void Weather::update() {
    if (!changeStars) return;
    const float t = std::clamp(starsAppearTimer / STARS_APPEAR_TIME, 0.0f, 1.0f);
    for (auto& star : stars)
        if (star) star->color.a = currentlyNight ? t : 1.0f - t;
    if (starsAppearTimer > STARS_APPEAR_TIME) changeStars = false;
    starsAppearTimer += world().time().deltaTime();
}

void Weather::startNight() {
    starsAppearTimer = 0;
    changeStars = true;
    currentlyNight = true;
}

void Weather::endNight() {
    starsAppearTimer = 0;
    changeStars = true;
    currentlyNight = false;
}

}  // namespace wh
