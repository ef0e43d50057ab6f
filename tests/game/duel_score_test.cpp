/*
 * Checks what a finished word is worth and where the score and the gold show up afterwards. Most
 * score cases spawn a unit, set the bar's timer and hand the word straight to the duel, so that no
 * frame time slips in between. The duel then adds the points, updates the run of quick words and
 * puts up a floating text, which the helpers read back. Achievements, the stored best score, the
 * purse and the drawing orders are tested on the same object.
 */
#include <gtest/gtest.h>

#include "game/duel_world.hpp"
#include "platform/services/game_service.hpp"
#include "platform/ui/image.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// The floating score text most recently put up.
std::string lastFloatingScore(DuelWorld& d) {
    // New texts are added as children of the spawner, so the last child is the latest one.
    const Transform& spawner = d.w->find("BonusSpawner")->transform();
    if (spawner.childCount() == 0) return "";
    return spawner.child(spawner.childCount() - 1)->gameObject().getComponent<Text>()->text;
}

std::vector<std::string> reachedAchievements(DuelWorld& d) {
    std::vector<std::string> ids;
    for (const auto& a : d.w->services().gameService->achievements())
        if (a.reached()) ids.push_back(a.id);
    return ids;
}

// Gives the one word the test world holds for that unit's length. Kinds that the score cases do
// not use give an empty string.
std::string wordFor(EnemyType kind) {
    switch (kind) {
        case EnemyType::SWORDSMAN:
            return "cat";
        case EnemyType::SPEARMAN:
            return "spear";
        case EnemyType::ELEPHANT:
            return "elephants";
        default:
            return "";
    }
}

struct ScoreCase {
    const char* name;
    EnemyType kind;
    bool tablet;
    std::int32_t comboBefore;
    float secondsOnWord;  // a negative value: exactly the word's bonus time
    // The points for this word alone. The test starts from a score of 40 to show that they are
    // added to it.
    std::int32_t points;
    std::int32_t comboAfter;
    // The floating text shows the run only from the second quick word on, as in "+196 (x2)".
    const char* text;
};

class DuelScore : public ::testing::TestWithParam<ScoreCase> {};

// The rows fit 20 points a letter, plus up to 25 a letter for the share of the bar left, rounded
// up, plus 5 for each quick word before. SPEAR after one second has 2.65 of 3.65 seconds left: 100
// + 90.75 rounded up to 91 = 191. ELEPHANTS on a tablet after two seconds: 180 + 180 + 15 = 375.
TEST_P(DuelScore, AWordEarnsItsLettersTheTimeLeftAndTheRunBeforeIt) {
    const ScoreCase& c = GetParam();
    DuelWorld d;
    // Set before the unit appears, because the bar's full time is worked out when the word is
    // given.
    d.duel->BONUS_TABLET_OR_PHONE = c.tablet ? 1.5f : 1.0f;
    d.duel->comboCounter = c.comboBefore;
    d.duel->currentScore = 40;
    d.spawn(c.kind);
    // Comes after the spawn, whose frame has already moved the timer. The bonus time is copied
    // from the duel and not written as a number, so that this case hits the limit exactly: at the
    // limit there is no bonus, and the run goes back to 0.
    d.duel->bonusBarTimer = c.secondsOnWord < 0 ? d.duel->bonusBarTime : c.secondsOnWord;
    // As an on-screen key would: outside the frame, so no frame time is added first.
    d.duel->compareWord(wordFor(c.kind));
    EXPECT_EQ(d.duel->currentScore, 40 + c.points);
    EXPECT_EQ(d.duel->comboCounter, c.comboAfter);
    EXPECT_EQ(lastFloatingScore(d), c.text);
    // The bar shows empty until the next word.
    EXPECT_EQ(d.duel->bonusBarTimer, d.duel->bonusBarTime);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuelScore,
    ::testing::Values(ScoreCase{"FiveLettersAtOneSecond", EnemyType::SPEARMAN, false, 0, 1.0f, 191, 1, "+191"},
                      ScoreCase{"SecondQuickWord", EnemyType::SPEARMAN, false, 1, 1.0f, 196, 2, "+196 (x2)"},
                      ScoreCase{"ThreeLettersAtHalfASecond", EnemyType::SWORDSMAN, false, 0, 0.5f, 118, 1, "+118"},
                      ScoreCase{"NineLettersOnATabletAfterThree", EnemyType::ELEPHANT, true, 3, 2.0f, 375, 4,
                                "+375 (x4)"},
                      ScoreCase{"RightAtTheBonusTime", EnemyType::SPEARMAN, false, 2, -1.0f, 100, 0, "+100"},
                      ScoreCase{"Late", EnemyType::SPEARMAN, false, 2, 9.0f, 100, 0, "+100"}),
    [](const auto& info) { return info.param.name; });

// Nearly the whole bar is left after a single frame, so CAT earns 60 + 75 = 135. The unbroken run
// adds 5 more for the one quick word before it.
TEST(DuelScore, AWrongLetterBetweenTwoQuickWordsCostsTheCombo) {
    for (bool mistake : {false, true}) {
        DuelWorld d;
        d.spawn(EnemyType::SWORDSMAN);
        d.duel->compareWord("cat");
        d.spawn(EnemyType::SWORDSMAN);
        if (mistake) d.duel->compareWord("x");
        // Read after the mistake and just before the second word, so the difference is that word's
        // points alone.
        const std::int32_t before = d.duel->currentScore;
        d.duel->compareWord("cat");
        EXPECT_EQ(d.duel->currentScore - before, mistake ? 135 : 140);
        EXPECT_EQ(lastFloatingScore(d), mistake ? "+135" : "+140 (x2)");
    }
}

TEST(DuelScore, ANewWordRestartsTheBarWhichRunsOnGameTimeOnly) {
    DuelWorld d;
    auto* bar = d.w->find("BonusBar")->getComponent<Image>();
    d.spawn(EnemyType::ELEPHANT);
    // 1.0 is the phone factor and 9 the number of letters: 0.73 * 9 = 6.57 seconds, the full time
    // used for the fill below.
    EXPECT_EQ(d.duel->bonusBarTime, 1.0f * GameManager::BONUS_LETTER_TIME * 9.0f);
    const float start = d.duel->bonusBarTimer;
    EXPECT_LT(start, 0.02f);
    d.w.frames(30, 0.05f);
    EXPECT_NEAR(d.duel->bonusBarTimer, start + 1.5f, 1e-4f);
    // The fill is drawn before the frame's time is added, so it lags one frame of 0.05 behind the
    // timer: 1.45 seconds here against 1.5 above.
    EXPECT_NEAR(bar->fillAmount, (6.57f - (start + 1.45f)) / 6.57f, 1e-4f);

    // A time scale of zero is how a pause looks to the bar: frames go on, but no game time passes.
    d.w->time().setTimeScale(0);
    const float paused = d.duel->bonusBarTimer;
    d.w.frames(10, 0.05f);
    EXPECT_EQ(d.duel->bonusBarTimer, paused);
}

TEST(DuelScore, AchievementsSeeTheScoreBeforeTheWord) {
    DuelWorld d;
    // Exactly on the limit, which does not count as above it. The first word lifts the score past
    // 1000, but the check ran before its points were added, so only the second word unlocks
    // anything.
    d.duel->currentScore = 1000;
    d.spawn(EnemyType::SWORDSMAN);
    d.duel->compareWord("cat");
    EXPECT_GT(d.duel->currentScore, 1000);
    // A frame passes before looking, so an unlock that is reported late would still be caught
    // here.
    d.w.frames(1);
    EXPECT_TRUE(reachedAchievements(d).empty());

    d.spawn(EnemyType::SWORDSMAN);
    d.duel->compareWord("cat");
    d.w.frames(1);
    EXPECT_EQ(reachedAchievements(d), std::vector<std::string>{"WORDHOLD_ABOVE_1000"});
}

TEST(DuelScore, ScoreAchievementsAreNested) {
    struct Case {
        std::int32_t score;
        std::vector<std::string> reached;
    };
    // The limits are strict: 1000 unlocks nothing and 10000 still only the first step. A score
    // that jumps past several limits unlocks all the steps below it too.
    const Case cases[] = {
        {1000, {}},
        {1001, {"WORDHOLD_ABOVE_1000"}},
        {10000, {"WORDHOLD_ABOVE_1000"}},
        {25001, {"WORDHOLD_ABOVE_1000", "WORDHOLD_ABOVE_10000", "WORDHOLD_ABOVE_25000"}},
        {50001, {"WORDHOLD_ABOVE_1000", "WORDHOLD_ABOVE_10000", "WORDHOLD_ABOVE_25000", "WORDHOLD_ABOVE_50000"}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that achievements reached by an earlier score do not carry
        // over.
        DuelWorld d;
        d.duel->currentScore = c.score;
        d.duel->HandleAchievements();
        d.w.frames(1);
        EXPECT_EQ(reachedAchievements(d), c.reached) << c.score;
    }
}

TEST(DuelScore, LabelsShowScoreAndBestWithTheirCaptions) {
    DuelWorld d;
    d.duel->currentScore = 1234;
    d.w.frames(1);
    for (const char* path : {"GamePanel/Score", "ScorePanel/Score", "EndPanel/Score"})
        EXPECT_EQ(d.label(path), "Score:\n1234") << path;
    // The best score stays at 0 although the current score is 1234: it changes when it is
    // recorded, not while points come in.
    for (const char* path : {"ScorePanel/Highscore", "EndPanel/Highscore"})
        EXPECT_EQ(d.label(path), "High Score:\n0") << path;
}

TEST(DuelScore, TheBestScoreIsReadAtStartAndReplacedOnlyWhenBeaten) {
    struct Case {
        std::int32_t stored;
        std::int32_t score;
        std::int32_t kept;
    };
    for (const Case& c : {Case{500, 500, 500}, Case{500, 501, 501}, Case{500, 20, 500}}) {
        DuelWorld d;
        d.w->services().settings->setInt("Highscore", c.stored);
        // The stored value is read when the scene starts, so the scene is loaded again after the
        // setting was written.
        d.w->loadSceneNow("Duel");
        d.w.frames(1);
        // Loading replaced the scene's objects, so the pointer kept in the test world must not be
        // used from here on.
        GameManager* duel = d.w->findObjectOfType<GameManager>();
        EXPECT_EQ(duel->currentHighscore, c.stored);
        duel->currentScore = c.score;
        duel->recordHighscore();
        EXPECT_EQ(duel->getHighScore(), c.kept);
        EXPECT_EQ(duel->currentHighscore, c.kept);
    }
}

// No frame runs between the changes and the checks, so the labels have to be written by the purse
// calls themselves. A price equal to the purse can be paid: 18 yes, 19 no.
TEST(DuelPurse, GoldGoesInAndOutAndBothLabelsFollow) {
    DuelWorld d;
    EXPECT_EQ(d.label("GamePanel/MoneyArea/MoneyCount"), "0");
    EXPECT_EQ(d.label("MoneyPanel/MoneyCount"), "0");
    d.duel->addMoney(30);
    d.duel->decreaseMoney(12);
    EXPECT_EQ(d.duel->totalMoney, 18);
    EXPECT_EQ(d.label("GamePanel/MoneyArea/MoneyCount"), "18");
    EXPECT_EQ(d.label("MoneyPanel/MoneyCount"), "18");
    EXPECT_TRUE(d.duel->hasMoney(18));
    EXPECT_FALSE(d.duel->hasMoney(19));
}

TEST(DuelPurse, DrawingOrdersCycleFromFiveToTenThenFour) {
    DuelWorld d;
    std::vector<std::int32_t> orders;
    for (int i = 0; i < 9; ++i) orders.push_back(d.duel->getBodyLayerID());
    // The first round starts at 5, but after 10 the count goes back to 4, so later rounds have
    // seven values and not six.
    EXPECT_EQ(orders, (std::vector<std::int32_t>{5, 6, 7, 8, 9, 10, 4, 5, 6}));
}

}  // namespace
