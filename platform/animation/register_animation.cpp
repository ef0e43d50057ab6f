#include "platform/animation/register_animation.hpp"

#include "platform/core/world.hpp"

namespace wh {

void registerAnimationTypes(World& /*world*/, bool /*headless*/) {}

}  // namespace wh
