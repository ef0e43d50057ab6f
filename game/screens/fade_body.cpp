/*
 * Runs a delay timer and then a fade timer, both by frame time, and neither moves until `fading`
 * is set.
 */
#include "game/screens/fade_body.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {

void FadeBody::start() {
    sprite = getComponent<SpriteRenderer>();
    if (autoFade) fading = true;
}

void FadeBody::update() {
    if (!fading) return;
    if (fadeAfterTimer > fadeAfterTime) {
        fadeTimer += world().time().deltaTime();
        const float t = fadeTimer / fadeTime;
        if (sprite) sprite->color.a = t < 0 ? 1.0f : 1.0f - std::min(t, 1.0f);
        if (fadeTimer > fadeTime) world().destroy(&gameObject());
    } else {
        fadeAfterTimer += world().time().deltaTime();
    }
}

void FadeBody::setShortLife() {
    // With a `fadeTime` of 2 the timer jumps to 1.5, and a fade already past that is not set back.
    if (fadeTimer < fadeTime - 0.5f) fadeTimer = fadeTime - 0.5f;
}

}  // namespace wh
