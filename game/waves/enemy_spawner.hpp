/*
 * Alternates two phases in update: releasing waveEnemies one per spawnTime, then counting
 * waveWaitTimer up to waveWaitTime. When the wait ends, loading the next wave overwrites the list,
 * interval, prize and pause. Each unit reads goldPerEnemy once, in its own start.
 */
#pragma once

#include <vector>

#include "game/helper.hpp"
#include "platform/core/operations.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class Parser;
class WaveManager;

// Plays the 61 scripted waves, then endless random ones, creating each enemy at its own position.
class EnemySpawner : public Component {
  public:
    // Factors on a wave's base interval, so a smaller one spawns faster: 2.0 s becomes 5.3, 3.7 or
    // 1.5 s.
    static constexpr float TABLET_COFACTOR = 2.65f;
    static constexpr float PHONE_COFACTOR = 1.85f;
    static constexpr float KEYBOARD_COFACTOR = 0.75f;
    static constexpr float WAVE_WAIT_TIME = 20.0f;
    static constexpr float SPAWN_TIME = 0.65f;
    static constexpr std::int32_t GOLD_PER_ENEMY = 5;

    std::vector<Prefab> enemies;  // one template per EnemyType, in the kinds' order
    std::vector<EnemyType> waveEnemies;
    std::int32_t goldPerEnemy = 0;
    float spawnTime = 0;
    Ref<WaveManager> waveManager;
    Prefab chosenEnemy;
    std::int32_t currentEnemyNo = 0;
    // Index of the next wave to load: already 1 while the first wave plays.
    std::int32_t currentWaveNo = 0;
    float spawnTimer = 0;
    float waveWaitTimer = 0;
    float waveWaitTime = 0;
    bool waitingForNextWave = false;
    Ref<Text> waveNoText;
    float tabletOrPhone = 0;
    Ref<Parser> parser;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void update() override;

    void getWaveInfo();
    void getEndlessWaveInfo();
    std::vector<EnemyType> createEndlessWave();
    void chooseEnemy();
    std::int32_t getGoldPerEnemy() const { return goldPerEnemy; }
    // Felt from the next wave load on, where spawnTime is computed.
    void SetThereIsKeyboard() { tabletOrPhone = KEYBOARD_COFACTOR; }
};

}  // namespace wh
