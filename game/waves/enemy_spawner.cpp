#include "game/waves/enemy_spawner.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/waves/wave_manager.hpp"
#include "platform/core/world.hpp"

namespace wh {

void EnemySpawner::describe(Fields& f) {
    f.prefab("enemies", enemies);
    f.value("waveEnemies", waveEnemies);
    f.value("goldPerEnemy", goldPerEnemy);
    f.value("spawnTime", spawnTime);
    f.ref("waveManager", waveManager);
    f.prefab("chosenEnemy", chosenEnemy);
    f.value("currentEnemyNo", currentEnemyNo);
    f.value("currentWaveNo", currentWaveNo);
    f.value("spawnTimer", spawnTimer);
    f.value("waveWaitTimer", waveWaitTimer);
    f.value("waveWaitTime", waveWaitTime);
    f.value("waitingForNextWave", waitingForNextWave);
    f.requiredRef("waveNoText", waveNoText);
    f.value("tabletOrPhone", tabletOrPhone);
    f.ref("parser", parser);
}

void EnemySpawner::operations(Operations& o) {
    o.add("SetThereIsKeyboard", &EnemySpawner::SetThereIsKeyboard);
    o.add("getWaveInfo", &EnemySpawner::getWaveInfo);
    o.add("getEndlessWaveInfo", &EnemySpawner::getEndlessWaveInfo);
}

void EnemySpawner::start() {
    parser = world().findObjectOfType<Parser>();
    waveManager = world().findObjectOfType<WaveManager>();
    // The duel owns the rule that tells a tablet from a phone.
    tabletOrPhone = world().findObjectOfType<GameManager>()->learnTabletOrPhone() ? TABLET_COFACTOR : PHONE_COFACTOR;
    getWaveInfo();
}

void EnemySpawner::update() {
    const float dt = world().time().deltaTime();
    if (!waitingForNextWave) {
        // The check comes before the frame's time is added, so the first enemy of a wave arrives one full
        // interval after the wave starts, and the wait begins one interval after the last enemy.
        if (spawnTimer > spawnTime) {
            spawnTimer = 0;
            if (currentEnemyNo == static_cast<std::int32_t>(waveEnemies.size())) {
                waitingForNextWave = true;
            } else {
                chooseEnemy();
                world().instantiate(chosenEnemy, transform().position(), 0);
            }
        }
        spawnTimer += dt;
        return;
    }

    if (waveWaitTimer < waveWaitTime) {
        // Rounded to nearest with halves to even (the default rounding mode), so a remaining 19.5 s still
        // reads 20 and 4.5 s reads 4.
        const float remaining = waveWaitTime - waveWaitTimer;
        const auto shown = static_cast<long long>(std::nearbyint(remaining));
        waveNoText->text = parser->gamePanelElements.at(8) + ": " + std::to_string(shown);
        waveWaitTimer += dt;
    } else {
        waveWaitTimer = 0;
        waitingForNextWave = false;
        if (currentWaveNo < Helper::NUMBER_OF_WAVES)
            getWaveInfo();
        else
            getEndlessWaveInfo();
    }
}

void EnemySpawner::getWaveInfo() {
    currentEnemyNo = 0;
    const Wave wave = waveManager->getWave(currentWaveNo);
    waveEnemies = wave.enemies;
    spawnTime = wave.spawnTime * tabletOrPhone;
    goldPerEnemy = wave.minGold;
    waveNoText->text = parser->gamePanelElements.at(5) + "-" + std::to_string(currentWaveNo + 1);
    // The pause between waves grows by half a second a wave, up to its cap.
    waveWaitTime = std::min(0.5f * static_cast<float>(currentWaveNo), WAVE_WAIT_TIME);
    currentWaveNo += 1;
}

void EnemySpawner::getEndlessWaveInfo() {
    currentEnemyNo = 0;
    waveEnemies = createEndlessWave();
    goldPerEnemy = GOLD_PER_ENEMY;
    spawnTime = tabletOrPhone * SPAWN_TIME;
    waveNoText->text = parser->gamePanelElements.at(5) + "-" + std::to_string(currentWaveNo + 1);
    waveWaitTime = WAVE_WAIT_TIME;
    currentWaveNo += 1;
}

std::vector<EnemyType> EnemySpawner::createEndlessWave() {
    Random& random = world().random();
    const int length = random.range(14, 24);
    std::vector<EnemyType> kinds(static_cast<std::size_t>(length));
    for (EnemyType& kind : kinds) kind = static_cast<EnemyType>(random.range(0, static_cast<int>(enemies.size())));
    return kinds;
}

void EnemySpawner::chooseEnemy() {
    chosenEnemy = enemies.at(static_cast<std::size_t>(waveEnemies.at(static_cast<std::size_t>(currentEnemyNo))));
    currentEnemyNo += 1;
}

}  // namespace wh
