/*
 * Declares the call that sets up sound in a world.
 */
#pragma once

namespace wh {

class World;

void registerAudioTypes(World& world, bool headless);

}  // namespace wh
