#pragma once

#include <vector>

#include "game/helper.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// One scripted wave: the kinds in spawn order, the base interval between two enemies and each enemy's prize.
struct Wave {
    float spawnTime = 0;
    std::vector<EnemyType> enemies;
    std::int32_t minGold = 0;

    void describe(Fields& f) {
        f.value("spawnTime", spawnTime);
        f.value("enemies", enemies);
        f.value("minGold", minGold);
    }
};

// The fixed script of the first 61 waves, built in when the component is created.
class WaveManager : public Component {
  public:
    std::vector<Wave> waves;

    void describe(Fields& f) override { f.value("waves", waves); }
    void awake() override { setWaves(); }

    void setWaves();
    // A copy of record waveNo, 0 to 60.
    Wave getWave(std::int32_t waveNo) const;
};

}  // namespace wh
