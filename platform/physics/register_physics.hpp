/*
 * Declares the call that gives a world its physics component types and stage.
 */
#pragma once

namespace wh {

class World;

void registerPhysicsTypes(World& world, bool headless);

}  // namespace wh
