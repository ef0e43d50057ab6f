/*
 * Turns a compact table of waves into the flat lists of enemy kinds that the spawner plays. Each
 * row gives an interval, a prize and runs of equal kinds; setWaves, called from awake, expands the
 * runs in order into one entry per enemy. getWave then hands out copies by zero-based index, so it
 * needs setWaves to have run. The spawner scales the interval for the device, and each unit
 * multiplies the prize when it dies.
 */
#include "game/waves/wave_manager.hpp"

namespace wh {

namespace {

// A run of enemies of one kind in a row; a lone kind stands for a run of one, as the script is written.
struct Run {
    // Left implicit on purpose of the table's notation: a bare kind among the runs converts to a
    // run of one, so {S, 2}, A means two of S and then one A. Marking it explicit would stop those
    // rows from compiling.
    Run(EnemyType k, int n = 1) : kind(k), count(n) {}
    EnemyType kind;
    // Cast to an unsigned size when the run is expanded, so it must not be negative.
    int count;
};

// Rows are filled by position, so the order of these fields has to match the columns of the table.
struct Row {
    // Seconds before the device factor: wave 1 has 2.0, which a phone's 1.85 stretches to 3.7.
    float spawnTime;
    // A unit pays four times this on death, so the five enemies of wave 1, at 1 each, bring 20
    // gold in all.
    std::int32_t minGold;
    std::vector<Run> runs;
};

// The letters are not all initials: P is the spearman, since S is the swordsman, and K is the
// catapult, since C is the camel. They stay local to this source file through the unnamed
// namespace.
constexpr EnemyType S = EnemyType::SWORDSMAN;
constexpr EnemyType A = EnemyType::ARCHER;
constexpr EnemyType P = EnemyType::SPEARMAN;
constexpr EnemyType C = EnemyType::CAMEL;
constexpr EnemyType K = EnemyType::CATAPULT;
constexpr EnemyType B = EnemyType::BERSERKER;
constexpr EnemyType E = EnemyType::ELEPHANT;

// The script, wave by wave (the comment is the wave number the player sees): base interval, prize of each
// enemy, and the kinds as runs in spawn order.
const std::vector<Row>& script() {
    // clang-format off
    static const std::vector<Row> rows = {
        {2.0f, 1, {{S, 5}}},  // 1
        {1.75f, 1, {{S, 8}}},  // 2
        {1.5f, 1, {{S, 2}, A, {S, 2}, A}},  // 3
        {1.25f, 1, {S, A, S, A, S, A, S, A}},  // 4
        {1.25f, 1, {A, S, {A, 3}, {S, 2}, P, A}},  // 5
        {0.95f, 1, {{S, 12}}},  // 6
        {1.25f, 1, {A, {S, 3}, {P, 3}, {A, 3}}},  // 7
        {1.0f, 1, {{P, 6}, {A, 6}}},  // 8
        {0.25f, 1, {{A, 2}, {S, 2}, {P, 2}, {S, 2}, {A, 4}}},  // 9
        {0.75f, 1, {{P, 2}, {A, 8}, {S, 2}, {A, 2}}},  // 10
        {0.65f, 1, {{P, 3}, {S, 2}, {P, 2}, {S, 2}, {P, 3}}},  // 11
        {0.65f, 2, {{P, 2}, S, A, {P, 2}, S, A, {S, 2}, {C, 2}}},  // 12
        {0.65f, 2, {S, A, {C, 2}, S, A, {S, 2}, {C, 2}, {A, 3}}},  // 13
        {0.65f, 2, {{S, 4}, {P, 4}, {A, 4}, {C, 4}}},  // 14
        {0.65f, 2, {{A, 8}, {C, 8}}},  // 15
        {0.65f, 2, {{P, 2}, {S, 4}, {C, 2}, A, {P, 2}, A, {C, 4}}},  // 16
        {0.35f, 2, {{S, 20}}},  // 17
        {0.65f, 2, {{C, 4}, {A, 2}, P, S, {A, 2}, P, S, {C, 4}}},  // 18
        {0.65f, 2, {{C, 2}, {P, 2}, {A, 2}, {P, 2}, {A, 2}, {P, 2}, {A, 2}, {P, 2}, {C, 2}}},  // 19
        {0.65f, 2, {{S, 4}, {A, 3}, {P, 2}, C, {S, 4}, {A, 3}, {P, 2}, C}},  // 20
        {0.65f, 2, {{C, 10}, {A, 6}, {S, 4}}},  // 21
        {0.65f, 2, {{C, 10}, {A, 6}, {S, 4}}},  // 22
        {0.65f, 2, {{P, 2}, C, {A, 2}, C, {P, 2}, {C, 2}, {S, 4}, {A, 2}, {C, 4}}},  // 23
        {0.7f, 2, {{C, 15}}},  // 24
        {0.65f, 2, {C, {A, 2}, {P, 2}, C, {S, 2}, {P, 2}, {C, 2}, {S, 2}, {A, 2}, {C, 2}, {P, 2}}},  // 25
        {0.65f, 2, {{P, 4}, {S, 4}, {C, 4}, {A, 8}}},  // 26
        {0.65f, 2, {{S, 4}, {P, 4}, {C, 4}, {A, 2}, {S, 4}, {A, 2}}},  // 27
        {0.45f, 3, {{S, 25}}},  // 28
        {0.65f, 3, {{C, 4}, {B, 2}, {S, 2}, {P, 4}, {A, 4}, {S, 4}}},  // 29
        {0.65f, 3, {{B, 4}, {P, 2}, {S, 2}, {P, 2}, {B, 4}}},  // 30
        {0.6f, 3, {{A, 4}, {B, 2}, {A, 4}, {B, 2}, {A, 4}, {B, 2}}},  // 31
        {0.6f, 3, {{C, 4}, {B, 2}, {S, 5}, {B, 2}, {S, 5}, {B, 2}}},  // 32
        {0.6f, 3, {S, A, P, C, B, S, A, P, C, B, S, A, P, C, B, S, A, P, C, B}},  // 33
        {0.55f, 3, {{S, 5}, {A, 4}, {P, 3}, {C, 2}, B}},  // 34
        {0.6f, 3, {C, {B, 2}, {S, 2}, {A, 2}, {C, 3}, {B, 2}, {S, 2}, {B, 2}, {S, 4}}},  // 35
        {0.6f, 3, {{P, 3}, S, P, S, {A, 2}, {C, 3}, {B, 4}, {P, 3}, {A, 2}}},  // 36
        {0.6f, 3, {{A, 3}, {S, 3}, {P, 3}, {C, 3}, {B, 3}, {S, 3}, {A, 3}}},  // 37
        {0.45f, 3, {{S, 28}}},  // 38
        {0.5f, 3, {{A, 25}}},  // 39
        {0.55f, 3, {{P, 22}}},  // 40
        {0.6f, 3, {{C, 20}}},  // 41
        {0.65f, 3, {{B, 12}}},  // 42
        {0.6f, 3, {{S, 4}, {K, 3}, {S, 4}}},  // 43
        {0.5f, 3, {{B, 3}, {K, 2}, {A, 2}, {K, 2}, {P, 3}}},  // 44
        {0.6f, 4, {{K, 2}, {B, 2}, {A, 8}, {K, 3}}},  // 45
        {0.6f, 4, {{S, 4}, {B, 2}, {A, 2}, {K, 4}, {S, 2}, {B, 2}}},  // 46
        {0.6f, 4, {{C, 4}, {K, 2}, {C, 4}, {K, 2}, {C, 4}, {K, 2}}},  // 47
        {0.45f, 4, {{A, 5}, {K, 2}, {A, 5}, {K, 2}}},  // 48
        {0.55f, 4, {{B, 3}, {S, 2}, {P, 3}, {A, 2}, {P, 3}, {B, 3}}},  // 49
        {0.6f, 4, {{S, 2}, A, E, {S, 2}, A, E}},  // 50
        {0.6f, 4, {{K, 2}, {A, 2}, {E, 2}, {K, 2}, {A, 2}}},  // 51
        {0.6f, 4, {{S, 2}, {K, 2}, E, {A, 2}, E, {A, 3}, E, {A, 2}}},  // 52
        {0.6f, 4, {E, {C, 4}, {E, 2}, {C, 4}, E}},  // 53
        {0.65f, 4, {{K, 8}}},  // 54
        {0.65f, 4, {E, {P, 2}, E, {P, 2}, E, {P, 2}, E, {P, 2}, {A, 3}}},  // 55
        {0.45f, 4, {{S, 30}}},  // 56
        {0.6f, 5, {{B, 3}, {S, 3}, {C, 2}, {B, 3}, C, {E, 2}}},  // 57
        {0.6f, 5, {S, A, P, C, B, K, E, S, A, P, C, B, K, E}},  // 58
        {0.6f, 5, {{E, 2}, {A, 3}, K, {E, 2}, {A, 3}, K, {E, 2}, {A, 3}, K}},  // 59
        {0.6f, 5, {{S, 7}, {A, 6}, {P, 5}, {C, 4}, {B, 3}, {K, 2}, E}},  // 60
        {0.75f, 5, {{E, 12}}},  // 61
    };
    // clang-format on
    return rows;
}

}  // namespace

void WaveManager::setWaves() {
    // Bound by reference to a table that is built once, on the first call, and shared by later
    // ones.
    const std::vector<Row>& rows = script();
    // Resets every wave to an empty one first; the loop below appends, so without this a second
    // call would double each list.
    waves.assign(static_cast<std::size_t>(Helper::NUMBER_OF_WAVES), Wave{});
    // The table needs at least NUMBER_OF_WAVES rows, because rows[i] is not bounds-checked; rows
    // beyond that number would be ignored. Change the constant and the table together.
    for (std::size_t i = 0; i < waves.size(); ++i) {
        Wave& wave = waves[i];
        wave.spawnTime = rows[i].spawnTime;
        wave.minGold = rows[i].minGold;
        // Appending at the end keeps the spawn order: wave 3, with {S, 2}, A, {S, 2}, A, becomes S
        // S A S S A, six enemies.
        for (const Run& run : rows[i].runs)
            wave.enemies.insert(wave.enemies.end(), static_cast<std::size_t>(run.count), run.kind);
    }
}

// at throws std::out_of_range for an index past the end, and for a negative one too, since the
// cast turns it into a huge value. The caller may change the returned copy without touching the
// stored script.
Wave WaveManager::getWave(std::int32_t waveNo) const { return waves.at(static_cast<std::size_t>(waveNo)); }

}  // namespace wh
