#pragma once

#include "platform/core/operations.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace wh {

// Lets a sprite object linger, fade out and disappear: after `fadeAfterTime` of delay the sprite's alpha
// falls to 0 over `fadeTime`, then the whole object goes.
class FadeBody : public Component {
  public:
    Ref<SpriteRenderer> sprite;
    bool fading = false;
    float fadeTimer = 0;
    float fadeAfterTime = 0;
    bool autoFade = false;
    float fadeAfterTimer = 0;
    float fadeTime = 1;

    void describe(Fields& f) override {
        f.ref("sprite", sprite);
        f.value("fading", fading);
        f.value("fadeTimer", fadeTimer);
        f.value("fadeAfterTime", fadeAfterTime);
        f.value("autoFade", autoFade);
        f.value("fadeAfterTimer", fadeAfterTimer);
        f.value("fadeTime", fadeTime);
    }
    static void operations(Operations& o) {
        o.add("startFading", &FadeBody::startFading);
        o.add("setShortLife", &FadeBody::setShortLife);
    }

    void start() override;
    void update() override;
    void startFading() { fading = true; }
    // Leaves at most the last half second of the fade; starts nothing and keeps the delay.
    void setShortLife();
};

}  // namespace wh
