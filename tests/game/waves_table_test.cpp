/*
 * Pins down the wave table that a WaveManager component builds: the interval, enemy list and prize
 * of its 61 rows, plus rules that span rows. The fixture makes a fresh world and manager per test,
 * so a test that rebuilds the table leaves the others untouched. Most checks read through wave(),
 * which turns the player's numbering from 1 into getWave's index from 0. The rest go to getWave or
 * the waves vector directly, where wave 5 is index 4.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/waves/wave_manager.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr EnemyType S = EnemyType::SWORDSMAN;
constexpr EnemyType A = EnemyType::ARCHER;
constexpr EnemyType E = EnemyType::ELEPHANT;

// The table is built when the component is created, before anything else could ask for it.
struct WaveTable : ::testing::Test {
    // The body runs after both members have their initial values, so the world is ready and the
    // pointer set here is not reset to null afterwards.
    WaveTable() { table = world->createObject("Waves")->addComponent<WaveManager>(); }
    // Wave numbers as the player sees them, from 1.
    Wave wave(int number) const { return table->getWave(number - 1); }

    GameWorld world{"waves"};
    WaveManager* table = nullptr;
};

TEST_F(WaveTable, TheRowsThatFrameTheScriptAreExact) {
    EXPECT_EQ(wave(1).spawnTime, 2.0f);
    EXPECT_EQ(wave(1).minGold, 1);
    EXPECT_THAT(wave(1).enemies, ElementsAre(S, S, S, S, S));
    EXPECT_THAT(wave(3).enemies, ElementsAre(S, S, A, S, S, A));
    EXPECT_EQ(wave(9).spawnTime, 0.25f);  // the shortest interval, not 1.25
    EXPECT_EQ(wave(61).spawnTime, 0.75f);
    EXPECT_EQ(wave(61).minGold, 5);
    EXPECT_THAT(wave(61).enemies, ElementsAreArray(std::vector<EnemyType>(12, E)));
    EXPECT_EQ(wave(21).enemies, wave(22).enemies);
}

TEST_F(WaveTable, EveryWaveHasItsIntervalAndLength) {
    const float intervals[61] = {
        2.0f,  1.75f, 1.5f,  1.25f, 1.25f, 0.95f, 1.25f, 1.0f,  0.25f, 0.75f, 0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.65f,
        0.35f, 0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.7f,  0.65f, 0.65f, 0.65f, 0.45f, 0.65f, 0.65f, 0.6f,  0.6f,
        0.6f,  0.55f, 0.6f,  0.6f,  0.6f,  0.45f, 0.5f,  0.55f, 0.6f,  0.65f, 0.6f,  0.5f,  0.6f,  0.6f,  0.6f,  0.45f,
        0.55f, 0.6f,  0.6f,  0.6f,  0.6f,  0.65f, 0.65f, 0.45f, 0.6f,  0.6f,  0.6f,  0.6f,  0.75f};
    const std::size_t lengths[61] = {5,  8,  6,  8,  9,  12, 10, 12, 12, 14, 12, 12, 13, 16, 16, 16, 20, 16, 18, 20, 20,
                                     20, 20, 15, 20, 20, 20, 25, 20, 14, 18, 20, 20, 15, 20, 20, 21, 28, 25, 22, 20, 12,
                                     11, 12, 15, 16, 18, 14, 16, 8,  10, 14, 12, 8,  15, 30, 14, 14, 18, 28, 12};
    std::size_t total = 0;
    // Wave n compares with array element n - 1: wave 9 reads intervals[8], which is 0.25, and
    // lengths[8], which is 12.
    for (int n = 1; n <= 61; ++n) {
        SCOPED_TRACE("wave " + std::to_string(n));
        EXPECT_EQ(wave(n).spawnTime, intervals[n - 1]);
        EXPECT_EQ(wave(n).enemies.size(), lengths[n - 1]);
        total += wave(n).enemies.size();
    }
    EXPECT_EQ(total, 975u);
    // The loop stops at wave 61, so an extra row at the end would only show up in this size.
    EXPECT_EQ(table->waves.size(), 61u);
}

TEST_F(WaveTable, ThePrizeRisesInFiveSteps) {
    struct Step {
        int first, last, gold;
    };
    // The ranges meet without gap or overlap (11 then 12, 27 then 28, 44 then 45, 56 then 57), so
    // each wave's prize is checked once.
    for (const Step& step : {Step{1, 11, 1}, Step{12, 27, 2}, Step{28, 44, 3}, Step{45, 56, 4}, Step{57, 61, 5}})
        for (int n = step.first; n <= step.last; ++n) EXPECT_EQ(wave(n).minGold, step.gold) << "wave " << n;
}

TEST_F(WaveTable, EachKindEntersInItsWave) {
    const int firstWave[7] = {1, 3, 5, 12, 43, 29, 50};  // by kind: swordsman .. elephant
    for (int kind = 0; kind < 7; ++kind) {
        int first = 0;
        // The scan ends at the first hit because first turns non-zero. A kind that never appears
        // leaves it at 0, which matches no expected wave.
        for (int n = 1; n <= 61 && first == 0; ++n) {
            // wave(n) returns a temporary, so its list is kept in a local. Otherwise begin and end
            // would come from two different vectors.
            const std::vector<EnemyType> enemies = wave(n).enemies;
            if (std::find(enemies.begin(), enemies.end(), static_cast<EnemyType>(kind)) != enemies.end()) first = n;
        }
        EXPECT_EQ(first, firstWave[kind]) << "kind " << kind;
    }
}

TEST_F(WaveTable, OnlyTheListedWavesAreOfASingleKind) {
    std::map<int, EnemyType> single;
    for (int n = 1; n <= 61; ++n) {
        const std::vector<EnemyType> enemies = wave(n).enemies;
        // The set folds repeats together, so size 1 means a single kind however long the wave is.
        const std::set<EnemyType> kinds(enemies.begin(), enemies.end());
        if (kinds.size() == 1) single[n] = *kinds.begin();
    }
    const std::map<int, EnemyType> expected = {{1, S},
                                               {2, S},
                                               {6, S},
                                               {17, S},
                                               {28, S},
                                               {38, S},
                                               {56, S},
                                               {39, A},
                                               {40, EnemyType::SPEARMAN},
                                               {24, EnemyType::CAMEL},
                                               {41, EnemyType::CAMEL},
                                               {42, EnemyType::BERSERKER},
                                               {54, EnemyType::CATAPULT},
                                               {61, E}};
    // Comparing whole maps fails for a listed wave that is mixed as well as for an unlisted one
    // that has a single kind.
    EXPECT_EQ(single, expected);
}

TEST_F(WaveTable, AReturnedRecordIsACopy) {
    Wave copy = table->getWave(4);
    copy.spawnTime = 99;
    copy.enemies.clear();
    copy.minGold = 7;
    EXPECT_EQ(table->getWave(4).spawnTime, 1.25f);
    EXPECT_EQ(table->getWave(4).enemies.size(), 9u);
    EXPECT_EQ(table->getWave(4).minGold, 1);
}

TEST_F(WaveTable, BuildingAgainGivesTheSameTable) {
    // This has to be a copy, since setWaves works on the very vector it is compared with.
    const std::vector<Wave> first = table->waves;
    table->setWaves();
    // Rows appended to the old ones would make 122 here. The assertion also keeps the loop below
    // from indexing past a shorter table.
    ASSERT_EQ(table->waves.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(table->waves[i].spawnTime, first[i].spawnTime);
        EXPECT_EQ(table->waves[i].enemies, first[i].enemies);
        EXPECT_EQ(table->waves[i].minGold, first[i].minGold);
    }
}

}  // namespace
