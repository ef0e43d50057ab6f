#include "game/execution_ranks.hpp"
#include "game/waves/enemy_projectile.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "game/waves/wave_manager.hpp"
#include "platform/core/registry.hpp"

namespace wh {

// The component types of this folder, with their execution ranks (game/execution_ranks.hpp).
void registerWavesTypes(ComponentRegistry& registry) {
    registry.add<WaveManager>("WaveManager");
    registry.add<EnemySpawner>("EnemySpawner", ExecutionRank::SPAWNER);
    registry.add<UnitController>("UnitController", ExecutionRank::UNITS);
    registry.add<EnemyProjectile>("EnemyProjectile");
}

}  // namespace wh
