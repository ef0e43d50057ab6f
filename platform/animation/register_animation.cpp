/*
 * Registers the Animator component type by name and adds the animation stage, alike with or
 * without a window.
 */
#include "platform/animation/register_animation.hpp"

#include <memory>

#include "platform/animation/animation_stage.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"

namespace wh {

void registerAnimationTypes(World& world, bool /*headless*/) {
    world.registry().add<Animator>("Animator");
    world.addStage(std::make_unique<AnimationStage>());
}

}  // namespace wh
