// One frame of the real game scene, headless, in the thick of a battle: about 60 units walking in, 40 of
// the archers' arrows and 10 enemy arrows and rocks on the field. Between frames the bench keeps the
// field full, as a fast typist and a late wave would: it replaces the arrows and projectiles that faded,
// and walks units that came near the wall back to the far side (the castle must not fall, or the clock
// stops). Only the frame itself is timed and its heap allocations counted.
//
// Two variants: "churn", where arrows and projectiles come and go as in play, and "held", where they stay
// once landed, so nothing is created or destroyed and the allocations are the frame loop's own.
// Counters: frame_median_us (the median of the single frames: five frames in six carry a physics step),
// allocs_per_frame, and the field's mean counts of units, arrows and projectiles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "game/castle/archers.hpp"
#include "game/castle/castle.hpp"
#include "game/screens/fade_body.hpp"
#include "game/waves/enemy_projectile.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "support/game_world.hpp"

namespace {

using namespace wh;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int UNITS = 60;
constexpr int ARROWS = 40;
constexpr int PROJECTILES = 10;
// The units' road: they enter at the spawner's x and are sent back before they reach the wall.
constexpr float ROAD_START = -10.5f;
constexpr float ROAD_END = -1.0f;
// Where an enemy archer's and a catapult's shots leave when they stand at their stop before the wall.
constexpr Vec2 ARCHER_SHOT{4.0f, 0.7f};
constexpr Vec2 CATAPULT_SHOT{3.85f, 1.2f};
constexpr std::array<const char*, 7> KINDS{"swordsman", "archer",    "spearman", "camel",
                                           "catapult",  "berserker", "elephant"};

class Battle {
  public:
    explicit Battle(bool held) : held_(held) {
        game_.boot();
        World& w = *game_.world;
        w.loadSceneNow("Game");
        game_.frames(3);
        // The field is the bench's: the wave goes on, but its next unit never comes.
        auto* spawner = w.findObjectOfType<EnemySpawner>();
        spawner->waitingForNextWave = false;
        spawner->spawnTime = 1e9f;
        castle_ = w.findObjectOfType<Castle>();
        for (CommonArrowSpawner* archer : w.findObjectsOfType<CommonArrowSpawner>()) archers_.push_back(archer);
        enemyArrow_ = w.prefab("templates/enemy_arrow");
        enemyRock_ = w.prefab("templates/enemy_rock");
        for (int i = 0; i < UNITS; ++i) {
            const Prefab kind = w.prefab(std::string("templates/enemy_") + KINDS[i % KINDS.size()]);
            const float x = ROAD_START + (ROAD_END - ROAD_START) * static_cast<float>(i) / UNITS;
            units_.push_back(w.instantiate(kind, {x, 0, 0}, 0));
        }
        // A second and a half of play: everything started, the first arrows landed, buffers grown.
        for (int i = 0; i < 90; ++i) frame();
    }

    // Refills the field; returns the counts it found.
    std::array<int, 3> keepFull() {
        World& w = *game_.world;
        for (GameObject* unit : units_) {
            const Vec3 p = unit->transform().position();
            if (p.x > ROAD_END) unit->transform().setPosition({ROAD_START, p.y, p.z});
        }
        const int units = countOf<UnitController>(w);
        const int arrows = countOf<CommonArrow>(w);
        for (int i = arrows; i < ARROWS; ++i) {
            CommonArrowSpawner* archer = archers_[static_cast<std::size_t>(shots_ % archers_.size())];
            archer->fire(units_[static_cast<std::size_t>((shots_ * 7) % units_.size())]);
            ++shots_;
            // A new copy is the last root.
            if (held_) lingerForever(*w.roots().back());
        }
        const int projectiles = countOf<EnemyProjectile>(w);
        for (int i = projectiles; i < PROJECTILES; ++i) {
            // From where the ranged units shoot when they have stopped before the wall.
            const bool rock = launches_ % 3 == 0;
            const float x = rock ? CATAPULT_SHOT.x : ARCHER_SHOT.x - 0.3f * static_cast<float>(launches_ % 4);
            const float y = rock ? CATAPULT_SHOT.y : ARCHER_SHOT.y;
            GameObject* shot = w.instantiate(rock ? enemyRock_ : enemyArrow_, {x, y, 0}, 0);
            shot->getComponent<EnemyProjectile>()->setDamage(0, castle_);
            if (held_) lingerForever(*shot);
            ++launches_;
        }
        return {units, arrows, projectiles};
    }

    void frame() { game_.world->tick(FRAME); }

  private:
    // An arrow stuck in a unit is met twice on the walk over the scene (it stays among the roots after
    // it is parented), so copies are counted once each.
    template <class T>
    static int countOf(World& w) {
        std::vector<T*> found = w.findObjectsOfType<T>();
        std::sort(found.begin(), found.end());
        return static_cast<int>(std::unique(found.begin(), found.end()) - found.begin());
    }
    static void lingerForever(GameObject& shot) {
        auto* fade = shot.getComponent<FadeBody>();
        if (!fade) throw std::logic_error(shot.name() + " does not fade");
        fade->fadeAfterTime = 1e9f;
    }

    test::GameWorld game_;
    bool held_;
    Castle* castle_ = nullptr;
    std::vector<CommonArrowSpawner*> archers_;
    std::vector<GameObject*> units_;
    Prefab enemyArrow_;
    Prefab enemyRock_;
    std::size_t shots_ = 0;
    std::size_t launches_ = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    Battle battle(held);
    std::vector<double> frames;
    frames.reserve(1 << 16);
    std::array<double, 3> counted{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::array<int, 3> found = battle.keepFull();
        for (std::size_t i = 0; i < found.size(); ++i) counted[i] += found[i];
        const std::uint64_t before = bench::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        battle.frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += bench::allocationCount() - before;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    const auto n = static_cast<double>(frames.size());
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    state.counters["frame_median_us"] = frames[frames.size() / 2] * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["units"] = counted[0] / n;
    state.counters["arrows"] = counted[1] / n;
    state.counters["projectiles"] = counted[2] / n;
}
BENCHMARK(BM_BattleFrame)
    ->ArgName("held")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
