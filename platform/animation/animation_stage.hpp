#pragma once

#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/core/frame_stage.hpp"

namespace wh {

// Advances every active, enabled Animator once a frame by the scaled delta time, after update(). Animators
// enlist themselves when enabled, so the stage never searches the scene.
class AnimationStage : public FrameStage {
  public:
    void animate(World& world, float dt) override;
    void add(Animator& animator);

  private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> snapshot_;  // reused each frame so a steady frame allocates nothing
};

}  // namespace wh
