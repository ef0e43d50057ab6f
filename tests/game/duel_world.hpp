#pragma once

#include <string>
#include <vector>

#include "game/castle/archers.hpp"
#include "game/castle/ballista.hpp"
#include "game/duel/game_manager.hpp"
#include "game/duel/word_bank.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/services/text.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

namespace wh::test {

// The duel's battlefield: the real castle, ballista, archers, game screen and spawner, with one word per
// length (CAT, TREE, SPEAR, CASTLE, BERSERK, CATAPULT, ELEPHANTS) and units that stand still. The spawner is
// switched off after the first frame so only the test creates units.
struct DuelWorld {
    explicit DuelWorld(int width = 1920, int height = 1080, float dpi = 420) {
        w->screen().set(width, height, dpi);
        w->loadSceneNow("Duel");
        w.frames(1);
        duel = w->findObjectOfType<GameManager>();
        spawner = w->findObjectOfType<EnemySpawner>();
        spawner->setEnabled(false);
    }

    // Created where the spawner would put it; it joins the duel at its first frame.
    UnitController* spawn(EnemyType kind, Vec3 at = {-5, 0, 0}) {
        UnitController* unit = place(kind, at);
        w.frames(1);
        return unit;
    }
    UnitController* place(EnemyType kind, Vec3 at) {
        GameObject* o = w->instantiate(w->prefab("templates/unit"), at, 0);
        auto* unit = o->getComponent<UnitController>();
        unit->enemyType = kind;
        return unit;
    }

    // One frame of hardware typing, as the device delivers it.
    void type(const std::string& text) {
        w->pendingInput().addText(text);
        w.frames(1);
    }
    void typeEach(const std::vector<std::string>& intakes) {
        for (const auto& t : intakes) type(t);
    }
    // A main-row digit: the key goes down and its character is typed in the same frame.
    void pressDigit(KeyCode key, const std::string& character) {
        w->pendingInput().addKey(key);
        type(character);
    }

    std::string label(const char* path) { return w->find(path)->getComponent<Text>()->text; }
    std::size_t arrowShots() { return w->findObjectsOfType<CommonArrow>().size(); }
    std::size_t boltShots() { return w->findObjectsOfType<BallistaArrowMove>().size(); }

    GameWorld w{"duel"};
    GameManager* duel = nullptr;
    EnemySpawner* spawner = nullptr;
};

}  // namespace wh::test
