#include "game/duel/game_manager.hpp"
#include "game/duel/keyboard.hpp"
#include "game/execution_ranks.hpp"
#include "platform/core/registry.hpp"

namespace wh {

// The component types of this folder, with their execution ranks (game/execution_ranks.hpp).
void registerDuelTypes(ComponentRegistry& registry) {
    registry.add<GameManager>("GameManager", ExecutionRank::DUEL);
    registry.add<KeyboardMain>("KeyboardMain");
    registry.add<KeyboardButton>("KeyboardButton");
    registry.add<MyInputField>("MyInputField");
}

}  // namespace wh
