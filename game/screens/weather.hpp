#pragma once

#include <vector>

#include "platform/core/operations.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace wh {

// Fades the night sky's stars in or out over 20 seconds when night begins or ends.
class Weather : public Component {
  public:
    static constexpr float STARS_APPEAR_TIME = 20.0f;

    std::vector<Ref<SpriteRenderer>> stars;
    bool currentlyNight = false;
    float starsAppearTimer = 0;
    bool changeStars = false;

    void describe(Fields& f) override {
        f.ref("stars", stars);
        f.value("currentlyNight", currentlyNight);
        f.value("starsAppearTimer", starsAppearTimer);
        f.value("changeStars", changeStars);
    }
    static void operations(Operations& o) {
        o.add("startNight", &Weather::startNight);
        o.add("endNight", &Weather::endNight);
    }

    void update() override;
    void startNight();
    void endNight();
};

}  // namespace wh
