/*
 * Adds the castle, its weapons and their projectiles to the registry passed in, each under a
 * string equal to its class name.
 */
#include "game/castle/archers.hpp"
#include "game/castle/ballista.hpp"
#include "game/castle/castle.hpp"
#include "game/castle/mortar.hpp"
#include "game/execution_ranks.hpp"
#include "platform/core/registry.hpp"

namespace wh {

// The component types of this folder, with their execution ranks (game/execution_ranks.hpp).
void registerCastleTypes(ComponentRegistry& registry) {
    registry.add<Castle>("Castle", ExecutionRank::CASTLE);
    registry.add<Ballista>("Ballista");
    registry.add<BallistaArrowMove>("BallistaArrowMove", ExecutionRank::PROJECTILES);
    registry.add<CommonArrowSpawner>("CommonArrowSpawner");
    registry.add<CommonArrow>("CommonArrow", ExecutionRank::PROJECTILES);
    registry.add<Mortar>("Mortar");
    // Takes no PROJECTILES rank, unlike the two arrows: its rigidbody carries the shell, and the
    // class overrides fixedUpdate() but not update().
    registry.add<Cannonball>("Cannonball");
    registry.add<CannonballExplosion>("CannonballExplosion");
}

}  // namespace wh
