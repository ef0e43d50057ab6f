/*
 * Declares the one call that sets up a world's UI.
 */
#pragma once

namespace wh {

class World;

void registerUiTypes(World& world, bool headless);

}  // namespace wh
