#pragma once

namespace wh {

class World;

// Registers the engine's own component types and frame stages (rendering, UI, physics, audio, animation).
void registerPlatformTypes(World& world, bool headless);

}  // namespace wh
