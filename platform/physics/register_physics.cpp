#include "platform/physics/register_physics.hpp"

#include "platform/core/world.hpp"

namespace wh {

void registerPhysicsTypes(World& /*world*/, bool /*headless*/) {}

}  // namespace wh
