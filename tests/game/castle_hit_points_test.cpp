/*
 * Checks the castle's hit points and what depends on them: the bar, the labels, upgrades, damage,
 * repair and the last defense. Most cases write level and hit points straight into the castle,
 * call one action and then compare its fields with the screen. The maximum follows the level, 200,
 * 400 and 600 for levels 0 to 2, so a level must be set along with matching hit points. Timed
 * cases step by 0.0625 s, which adds up without rounding and lets them name the exact frame of a
 * change.
 */
#include <gtest/gtest.h>

#include "castle_field.hpp"

using namespace wh;
using namespace wh::test;

namespace {

TEST(CastleStart, ShowsAFullBarAndThePricesAndSetsTheUpgradeTitle) {
    CastleField f;
    EXPECT_EQ(f.castle->currentHP, 200);
    EXPECT_EQ(f.label("Health"), "200/200");
    // The red bar shows the missing share, so it is empty at full health and full at zero.
    EXPECT_FLOAT_EQ(f.fill("RedBar"), 0.0f);
    EXPECT_EQ(f.label("UpgradeButton/Title"), "Upgrade");
    EXPECT_EQ(f.label("UpgradeButton/Cost"), "200");
    EXPECT_EQ(f.label("MortarButton/Cost"), "100");
    EXPECT_EQ(f.label("SlowButton/Cost"), "50");
    EXPECT_EQ(f.label("RepairButton/Cost"), "0");  // full health: nothing to mend, nothing to pay
    EXPECT_FLOAT_EQ(f.fill("UpgradeButton/Tint"), 0.0f);
}

TEST(CastleStart, TheTurkishFlagFliesOnlyInTurkish) {
    const struct {
        Language language;
        bool flag;
    } cases[] = {{Language::ENGLISH, false}, {Language::GERMAN, false}, {Language::TURKISH, true}};
    for (const auto& c : cases) {
        // A new field for each language, because the language is set in the constructor, before
        // the first frame runs.
        CastleField f{c.language};
        EXPECT_EQ(f.castle->transform().find("TurkishFlag")->gameObject().activeSelf(), c.flag)
            << static_cast<int>(c.language);
    }
}

// Runs one whole upgrade from the given level and hit points.
void upgradeFrom(CastleField& f, std::int32_t level, std::int32_t hp) {
    // Starts the upgrade on the castle itself, without the screen's button, so the callers need no
    // money.
    f.castle->currentLevel = level;
    f.castle->currentHP = hp;
    f.castle->startUpgrading();
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_GT(f.framesUntil([&] { return !f.castle->upgrading; }, CastleField::EXACT), 0);
}

// The results fit dividing by the old maximum first and multiplying by the new one after. In
// single precision 53 / 200 is a little under 0.265, times 400 gives 105.99999, and truncation
// leaves 105 where exact arithmetic gives 106. Likewise 42 / 400 × 600 ends just below 63 and
// becomes 62. Reordering the calculation or rounding it would change these rows.
TEST(CastleUpgrade, RescalesHitPointsInSinglePrecisionAndTruncates) {
    const struct {
        std::int32_t level, hp, expected;
        const char* label;
    } cases[] = {{0, 150, 300, "300/400"},
                 {0, 200, 400, "400/400"},
                 {0, 53, 105, "105/400"},
                 {1, 400, 600, "600/600"},
                 {1, 42, 62, "62/600"}};
    for (const auto& c : cases) {
        CastleField f;
        upgradeFrom(f, c.level, c.hp);
        EXPECT_EQ(f.castle->currentLevel, c.level + 1);
        EXPECT_EQ(f.castle->currentHP, c.expected) << c.hp;
        EXPECT_EQ(f.label("Health"), c.label);
    }
}

TEST(CastleUpgrade, TwoUpgradesSwitchTheBuildingsAndTheTopLevelKeepsTheLastPrice) {
    CastleField f;
    auto shown = [&] {
        std::string s;
        // One digit per building in list order, so "010" means that only the second one is shown.
        for (auto& b : f.castle->castleBuildings) s += b->activeSelf() ? "1" : "0";
        return s;
    };
    upgradeFrom(f, 0, 200);
    EXPECT_EQ(shown(), "010");
    EXPECT_EQ(f.label("UpgradeButton/Cost"), "400");
    upgradeFrom(f, 1, f.castle->currentHP);
    EXPECT_EQ(shown(), "001");
    // No further upgrade exists at level 2, so the label keeps the 400 that level 1 showed.
    EXPECT_EQ(f.label("UpgradeButton/Cost"), "400");
    EXPECT_EQ(f.label("UpgradeButton/Title"), "Upgrade");
    EXPECT_FLOAT_EQ(f.fill("UpgradeButton/Tint"), 0.0f);
}

TEST(CastleDamage, ShowsTheLossOnTheBarAndTheLabel) {
    CastleField f;
    f.castle->currentLevel = 1;
    f.castle->currentHP = 400;
    f.castle->damageCastle(263);
    EXPECT_EQ(f.label("Health"), "137/400");
    // 400 − 263 leaves 137, so the bar fills to 1 − 137 / 400 = 0.6575.
    EXPECT_FLOAT_EQ(f.fill("RedBar"), 1.0f - 137.0f / 400.0f);
    EXPECT_FALSE(f.screen->onLoseScreen);
}

TEST(CastleDamage, ADamagePastZeroStopsAtZeroAndLosesTheGameEveryTime) {
    CastleField f;
    f.castle->damageCastle(250);
    EXPECT_EQ(f.castle->currentHP, 0);
    EXPECT_EQ(f.label("Health"), "0/200");
    EXPECT_FLOAT_EQ(f.fill("RedBar"), 1.0f);
    EXPECT_TRUE(f.screen->onLoseScreen);
    EXPECT_EQ(f.w->time().timeScale(), 0.0f);

    // Cleared by hand to show that damage at zero hit points raises the lose screen again, not
    // just the blow that first reached zero.
    f.screen->onLoseScreen = false;
    f.castle->damageCastle(1);
    EXPECT_TRUE(f.screen->onLoseScreen);
}

TEST(CastleRepair, OneGoldIsTakenAfterAFullPeriodThenTheEmptyPurseEndsTheRepair) {
    CastleField f;
    f.duel->totalMoney = 1;
    f.castle->currentHP = 190;
    f.castle->startRepairing();
    EXPECT_EQ(f.label("RepairButton/Title"), "Stop");
    EXPECT_TRUE(f.constructionBool("Constructing"));

    // Sixteen frames bring the timer to exactly 1.0, which is not yet past the period; the seventeenth
    // passes it and the eighteenth takes the gold.
    f.frames(17, CastleField::EXACT);
    EXPECT_EQ(f.duel->totalMoney, 1);
    EXPECT_EQ(f.castle->currentHP, 190);
    f.frames(1, CastleField::EXACT);
    EXPECT_EQ(f.duel->totalMoney, 0);
    // One gold buys two hit points.
    EXPECT_EQ(f.castle->currentHP, 192);
    EXPECT_TRUE(f.castle->repairing);
    // The empty purse is noticed one frame after the last gold was taken, which is why the repair
    // was still running above.
    f.frames(1, CastleField::EXACT);
    EXPECT_FALSE(f.castle->repairing);
    EXPECT_EQ(f.castle->currentHP, 192);
    EXPECT_EQ(f.label("RepairButton/Title"), "Repair");
    EXPECT_FALSE(f.constructionBool("Constructing"));
}

TEST(CastleRepair, ReachingTheMaximumStopsInTheSameFrameAndCutsTheExcess) {
    CastleField f;
    f.duel->totalMoney = 10;
    f.castle->currentHP = 199;
    f.castle->startRepairing();
    // Stops at the very frame in which the hit points change, so the checks below see that frame's
    // state.
    ASSERT_GT(f.framesUntil([&] { return f.castle->currentHP != 199; }, CastleField::EXACT), 0);
    // 199 + 2 would be 201; the excess is cut, yet the whole gold piece is still charged.
    EXPECT_EQ(f.castle->currentHP, 200);
    EXPECT_FALSE(f.castle->repairing);
    EXPECT_EQ(f.duel->totalMoney, 9);
    EXPECT_EQ(f.label("Health"), "200/200");
}

TEST(CastleLastDefense, HealsHalfIgnoresDamageForALittleOverFiveSecondsAndStartsABarrage) {
    CastleField f;
    f.castle->currentLevel = 1;
    f.castle->currentHP = 0;
    f.castle->activateLastDefense();
    // Half of level 1's maximum of 400, added to zero.
    EXPECT_EQ(f.castle->currentHP, 200);
    EXPECT_TRUE(f.castle->mortarFiring);
    EXPECT_TRUE(f.castle->mortar->activeSelf());

    f.frames(80, CastleField::EXACT);  // exactly 5 s: not yet past
    f.castle->damageCastle(50);
    EXPECT_EQ(f.castle->currentHP, 200);
    // 81 × 0.0625 = 5.0625 s, and this same frame ends the protection. The timer therefore adds
    // before it compares, while the repair timer needs one frame more after passing its period.
    f.frames(1, CastleField::EXACT);
    EXPECT_FALSE(f.castle->lastDefenseActivated);
    EXPECT_EQ(f.castle->lastDefenseTimer, 0.0f);
    f.castle->damageCastle(50);
    EXPECT_EQ(f.castle->currentHP, 150);
}

TEST(CastleLastDefense, DuringABarrageItFiresTheMortarAgainAndTheShellCountGoesOn) {
    CastleField f;
    f.castle->startMortarFire();
    f.frames(1);
    auto* mortar = f.castle->mortar->getComponent<Mortar>();
    mortar->fire();
    mortar->fire();
    auto* mortarAnimator = f.castle->mortar->getComponent<Animator>();
    // Clears the trigger left by the start of the barrage, so that finding it set below can only
    // come from the last defense.
    mortarAnimator->resetTrigger("Fire");

    f.castle->activateLastDefense();
    EXPECT_TRUE(mortarAnimator->getBool("Fire"));
    // Still 2 from the two shots above: a restart must not reset the count, or the pushes would
    // begin again with the first shell's.
    EXPECT_EQ(f.castle->cannonballNo, 2);
    mortar->fire();
    EXPECT_EQ(f.castle->cannonballNo, 3);
}

}  // namespace
