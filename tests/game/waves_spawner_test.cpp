#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/localisation/parser.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A sixteenth of a second adds up exactly, so frame counts follow from the intervals without rounding noise.
constexpr float DT = 0.0625f;
const char* const KIND_NAMES[7] = {"Swordsman", "Archer", "Spearman", "Camel", "Catapult", "Berserker", "Elephant"};

// The spawner over stand-in templates that only carry the kind's name, so no unit behaviour gets involved.
struct Spawning : ::testing::Test {
    // A fresh game scene on a screen of this size and density.
    void open(int width = 1920, int height = 1080, float dpi = 420) {
        game = std::make_unique<GameWorld>("waves");
        World& w = *game->world;
        w.screen().set(width, height, dpi);
        w.loadSceneNow("Spawner");
        w.findObjectOfType<Parser>()->setLanguage(Language::ENGLISH);
        spawner = w.findObjectOfType<EnemySpawner>();
        label = w.find("WaveNo")->getComponent<Text>();
        frame();  // the spawner's first frame starts wave 1
    }
    void frame() { game->frames(1, DT); }
    void frames(int count) { game->frames(count, DT); }
    std::vector<GameObject*> spawned() const {
        std::vector<GameObject*> found;
        for (GameObject* root : game->world->roots())
            if (root->compareTag("Enemy") && !root->destroyRequested()) found.push_back(root);
        return found;
    }
    std::vector<std::string> spawnedNames() const {
        std::vector<std::string> names;
        for (GameObject* o : spawned()) names.push_back(o->name());
        return names;
    }
    // Frames until the number of enemies on the field reaches `count`; -1 if that never happens.
    int framesUntilSpawned(std::size_t count, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (spawned().size() >= count) return n;
        }
        return -1;
    }
    // Ends the running wave at once, as if its last enemy had just been created one interval ago.
    void finishWave() {
        spawner->currentEnemyNo = static_cast<std::int32_t>(spawner->waveEnemies.size());
        spawner->spawnTimer = spawner->spawnTime + 1;
        frame();
        ASSERT_TRUE(spawner->waitingForNextWave);
    }
    // The labels shown from now until the next wave starts, each once, in order.
    std::vector<std::string> labelsUntilWave(int shownNumber) {
        std::vector<std::string> seen;
        const std::string wanted = "Wave-" + std::to_string(shownNumber);
        for (int n = 0; n < 2000 && (seen.empty() || seen.back() != wanted); ++n) {
            frame();
            if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
        }
        return seen;
    }

    std::unique_ptr<GameWorld> game;
    EnemySpawner* spawner = nullptr;
    Text* label = nullptr;
};

TEST_F(Spawning, TheFirstEnemyComesOneScaledIntervalAfterTheStart) {
    struct Case {
        const char* device;
        int width, height;
        float dpi, cofactor;
        int frame;  // the first frame whose check sees more than 2.0 × cofactor seconds
    };
    for (const Case& c : {Case{"phone", 1920, 1080, 420, 1.85f, 61}, Case{"tablet", 2560, 1600, 320, 2.65f, 86}}) {
        SCOPED_TRACE(c.device);
        open(c.width, c.height, c.dpi);
        EXPECT_EQ(spawner->tabletOrPhone, c.cofactor);
        EXPECT_EQ(spawner->spawnTime, 2.0f * c.cofactor);
        EXPECT_EQ(label->text, "Wave-1");
        EXPECT_EQ(framesUntilSpawned(1) + 1, c.frame);
        ASSERT_EQ(spawned().size(), 1u);
        EXPECT_EQ(spawned()[0]->name(), "Swordsman");
        EXPECT_EQ(spawned()[0]->transform().position(), spawner->transform().position());
    }
}

TEST_F(Spawning, AKeyboardChangesThePaceFromTheNextWaveOn) {
    open();
    frames(10);
    spawner->SetThereIsKeyboard();
    EXPECT_EQ(spawner->spawnTime, 2.0f * 1.85f);
    // Frame 61 of the game, then every 60 frames: the running wave keeps its pace.
    ASSERT_EQ(framesUntilSpawned(5), 61 + 4 * 60 - 11);
    labelsUntilWave(2);
    EXPECT_EQ(spawner->spawnTime, 1.75f * 0.75f);
    // 1.3125 s is exactly 21 frames; the check wants the timer beyond it, so enemies come 22 frames apart.
    ASSERT_GT(framesUntilSpawned(6), 0);
    EXPECT_EQ(framesUntilSpawned(7), 22);
}

TEST_F(Spawning, AfterTheFifthEnemyOneMoreIntervalPassesAndTheNextFrameShowsWaveTwo) {
    open();
    ASSERT_GT(framesUntilSpawned(5), 0);
    EXPECT_EQ(spawner->currentEnemyNo, 5);
    int frames = 0;
    std::vector<std::string> seen{label->text};
    while (spawner->currentWaveNo == 1 && frames < 1000) {
        EXPECT_FALSE(frames < 60 && spawner->waitingForNextWave) << "after " << frames << " frames";
        frame();
        ++frames;
        if (seen.back() != label->text) seen.push_back(label->text);
    }
    EXPECT_EQ(frames, 61);  // the interval's check fires in the 60th frame, the wave starts in the next
    EXPECT_THAT(seen, ElementsAre("Wave-1", "Wave-2"));  // a zero wait shows no countdown
    EXPECT_FALSE(spawner->waitingForNextWave);
    EXPECT_EQ(spawner->spawnTime, 1.75f * 1.85f);
}

TEST_F(Spawning, TheWaitGrowsHalfASecondAWaveUpToTwentySeconds) {
    open();
    struct Case {
        int index;
        float wait;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0.5f}, Case{9, 4.5f}, Case{39, 19.5f}, Case{40, 20}, Case{60, 20}}) {
        spawner->currentWaveNo = c.index;
        spawner->getWaveInfo();
        EXPECT_EQ(spawner->waveWaitTime, c.wait) << "wave index " << c.index;
        EXPECT_EQ(spawner->currentWaveNo, c.index + 1);
        EXPECT_EQ(label->text, "Wave-" + std::to_string(c.index + 1));
    }
}

TEST_F(Spawning, TheCountdownRoundsHalvesToTheEvenNeighbour) {
    open();
    struct Case {
        float wait, waited;
        const char* shown;
    };
    const Case cases[] = {{4.5f, 0, "Next Wave: 4"},    {20, 0.5f, "Next Wave: 20"}, {20, 1.5f, "Next Wave: 18"},
                          {20, 0.75f, "Next Wave: 19"}, {20, 19.5f, "Next Wave: 0"}, {3.5f, 0, "Next Wave: 4"},
                          {20, 19.75f, "Next Wave: 0"}, {1, 0.25f, "Next Wave: 1"}};
    for (const Case& c : cases) {
        spawner->waitingForNextWave = true;
        spawner->waveWaitTime = c.wait;
        spawner->waveWaitTimer = c.waited;
        frame();
        EXPECT_EQ(label->text, c.shown) << c.wait - c.waited << " s left";
        EXPECT_EQ(spawner->waveWaitTimer, c.waited + DT);
    }
}

TEST_F(Spawning, TheCountdownRunsDownToZeroBeforeTheNextWave) {
    open();
    struct Case {
        int index;  // the wave just started
        int first;  // the first number the countdown shows
    };
    for (const Case& c : {Case{9, 4}, Case{40, 20}}) {
        spawner->currentWaveNo = c.index;
        spawner->getWaveInfo();
        finishWave();
        std::vector<std::string> expected;
        for (int s = c.first; s >= 0; --s) expected.push_back("Next Wave: " + std::to_string(s));
        expected.push_back("Wave-" + std::to_string(c.index + 2));
        EXPECT_THAT(labelsUntilWave(c.index + 2), ElementsAreArray(expected)) << "after wave index " << c.index;
    }
}

TEST_F(Spawning, TheTwentySecondWaitShowsTwentyForItsFirstHalfSecond) {
    open();
    spawner->currentWaveNo = 45;
    spawner->getWaveInfo();
    finishWave();
    int twenties = 0;
    for (frame(); label->text == "Next Wave: 20"; frame()) ++twenties;
    EXPECT_EQ(twenties, 9);  // 20.0 down to 19.5 in sixteenths
    EXPECT_EQ(label->text, "Next Wave: 19");
}

TEST_F(Spawning, AScriptedWaveCreatesItsKindsInOrder) {
    open();
    spawner->currentWaveNo = 2;
    spawner->getWaveInfo();
    ASSERT_GT(framesUntilSpawned(6), 0);
    EXPECT_THAT(spawnedNames(), ElementsAre("Swordsman", "Swordsman", "Archer", "Swordsman", "Swordsman", "Archer"));
    EXPECT_EQ(spawner->goldPerEnemy, 1);
}

TEST_F(Spawning, AfterTheScriptTheWavesAreEndlessAndRandom) {
    open();
    spawner->currentWaveNo = 60;
    spawner->getWaveInfo();
    EXPECT_EQ(label->text, "Wave-61");
    finishWave();
    EXPECT_EQ(labelsUntilWave(62).back(), "Wave-62");

    EXPECT_EQ(spawner->currentWaveNo, 62);
    EXPECT_EQ(spawner->goldPerEnemy, 5);
    EXPECT_EQ(spawner->spawnTime, 1.85f * 0.65f);
    EXPECT_EQ(spawner->waveWaitTime, 20.0f);
    const std::vector<EnemyType> kinds = spawner->waveEnemies;
    ASSERT_GE(kinds.size(), 14u);
    ASSERT_LE(kinds.size(), 23u);
    ASSERT_GT(framesUntilSpawned(kinds.size()), 0);
    std::vector<std::string> expected;
    for (EnemyType k : kinds) expected.push_back(KIND_NAMES[static_cast<int>(k)]);
    EXPECT_THAT(spawnedNames(), ElementsAreArray(expected));
}

TEST_F(Spawning, EndlessWavesSpanFourteenToTwentyThreeEnemiesOfEveryKind) {
    open();
    std::set<std::size_t> lengths;
    std::set<EnemyType> kinds;
    for (int i = 0; i < 300; ++i) {
        const std::vector<EnemyType> wave = spawner->createEndlessWave();
        lengths.insert(wave.size());
        kinds.insert(wave.begin(), wave.end());
    }
    EXPECT_EQ(*lengths.begin(), 14u);
    EXPECT_EQ(*lengths.rbegin(), 23u);
    EXPECT_EQ(lengths.size(), 10u);
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_EQ(*kinds.rbegin(), EnemyType::ELEPHANT);
}

}  // namespace
