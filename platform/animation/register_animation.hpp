/*
 * Declares the hook through which a world gains its animation support.
 */
#pragma once

namespace wh {

class World;

void registerAnimationTypes(World& world, bool headless);

}  // namespace wh
