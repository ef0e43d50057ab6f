#include "platform/animation/animation_stage.hpp"

#include <algorithm>

#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"

namespace wh {

void AnimationStage::add(Animator& animator) {
    if (animator.listedByStage()) return;
    animator.setListedByStage(true);
    animators_.emplace_back(&animator);
}

void AnimationStage::animate(World& /*world*/, float dt) {
    if (dt <= 0) return;  // time scale 0: nothing advances, no event fires
    // Drop what was destroyed or switched off; it enlists again when enabled.
    std::erase_if(animators_, [](const Ref<Animator>& a) {
        if (!a) return true;
        if (a->isActiveAndEnabled()) return false;
        a->setListedByStage(false);
        return true;
    });
    // Over a copy: an event may spawn or enable animators, which join from the next frame.
    snapshot_.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& a : snapshot_)
        if (a && a->isActiveAndEnabled()) a->advance(dt);
}

}  // namespace wh
