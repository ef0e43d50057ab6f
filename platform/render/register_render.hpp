/*
 * Declares the one call that gives a world its render component types and its render stage.
 */
#pragma once

namespace wh {

class World;

void registerRenderTypes(World& world, bool headless);

}  // namespace wh
