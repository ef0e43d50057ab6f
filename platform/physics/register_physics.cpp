#include "platform/physics/register_physics.hpp"

#include <memory>

#include "platform/core/world.hpp"
#include "platform/physics/physics_stage.hpp"
#include "platform/physics/rigidbody_2d.hpp"

namespace wh {

void registerPhysicsTypes(World& world, bool /*headless*/) {
    world.registry().add<Rigidbody2D>("Rigidbody2D");
    world.registry().add<BoxCollider2D>("BoxCollider2D");
    world.registry().add<CircleCollider2D>("CircleCollider2D");
    // Reads the physics section of project.json, and fails here, at start-up, when it is malformed.
    world.addStage(std::make_unique<PhysicsStage>(world));
}

}  // namespace wh
