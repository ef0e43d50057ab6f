/*
 * Checks castle processes that run over time or can be repeated: slowing the units, cancelling and
 * restarting an upgrade, and replaying a sound. The slow-down and the upgrade each run on a timer
 * that a frame compares before adding to it, so an eight-second process ends in its 130th frame of
 * 0.0625 s. Frames run by helpers count as well, so adding one shifts the expected totals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "castle_field.hpp"

using namespace wh;
using namespace wh::test;

namespace {

TEST(CastleSlowDown, QuartersEveryUnitAlsoLateOnesAndRestoresExactSpeedsAfterEightSeconds) {
    CastleField f;
    const float dt = CastleField::EXACT;
    std::vector<UnitController*> units{f.unit({-8, 0, 0}, 1.3f, dt), f.unit({-8, 3, 0}, 0.7f, dt)};
    f.castle->startSlowingUnits();
    f.frames(1, dt);
    EXPECT_FLOAT_EQ(units[0]->walkSpeed, 1.3f * 0.25f);
    EXPECT_TRUE(units[1]->slowed);

    // Creating the unit also runs a frame, the second of the slow-down.
    units.push_back(f.unit({-8, 6, 0}, 2.9f, dt));  // arrives during the slow-down
    EXPECT_TRUE(units[2]->slowed);
    EXPECT_FLOAT_EQ(units[2]->walkSpeed, 2.9f * 0.25f);

    // The timer is compared before each frame adds to it: 129 frames take it past 8 s, the next one ends
    // the slow-down. Two have run.
    f.frames(127, dt);
    EXPECT_TRUE(f.castle->slowedDown);
    EXPECT_TRUE(units[0]->slowed);
    f.frames(1, dt);
    EXPECT_FALSE(f.castle->slowedDown);
    const float before[] = {1.3f, 0.7f, 2.9f};
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Compared exactly, not nearly: a speed must come back without any rounding error.
        EXPECT_EQ(units[i]->walkSpeed, before[i]) << i;
        EXPECT_FALSE(units[i]->slowed) << i;
    }
    // Further frames show that the speeds are restored just once; a second restoring by four would
    // make 1.3 into 5.2.
    f.frames(5, dt);
    EXPECT_EQ(units[0]->walkSpeed, 1.3f);
}

TEST(CastleUpgrade, CancellingRefundsThePriceAndLosesAllProgress) {
    CastleField f;
    // Exactly the price, so the purse is empty while the upgrade runs and full again after the
    // refund.
    f.duel->totalMoney = 200;
    f.screen->clickUpgradeButton();
    ASSERT_TRUE(f.castle->upgrading);
    EXPECT_EQ(f.duel->totalMoney, 0);
    EXPECT_EQ(f.label("UpgradeButton/Title"), "Stop");
    EXPECT_TRUE(f.constructionBool("Upgrading"));

    f.frames(80, CastleField::EXACT);  // 5 s: past half way
    EXPECT_TRUE(f.constructionBool("HalfDone"));
    EXPECT_GT(f.fill("UpgradeButton/Tint"), 0.5f);

    // The same button cancels while an upgrade is running.
    f.screen->clickUpgradeButton();
    EXPECT_FALSE(f.castle->upgrading);
    EXPECT_EQ(f.duel->totalMoney, 200);
    EXPECT_EQ(f.castle->currentLevel, 0);
    EXPECT_FLOAT_EQ(f.fill("UpgradeButton/Tint"), 0.0f);
    for (const char* flag : {"Constructing", "Upgrading", "HalfDone"}) EXPECT_FALSE(f.constructionBool(flag)) << flag;
    EXPECT_EQ(f.label("UpgradeButton/Title"), "Upgrade");
    EXPECT_EQ(f.label("UpgradeButton/Cost"), "200");

    // A new upgrade starts from nothing: after 5 s it is not half done, and it takes the full 8 s.
    f.screen->clickUpgradeButton();
    EXPECT_EQ(f.castle->upgradeTimer, 0.0f);
    // 64 × 0.0625 = 4 s, exactly half and not past it. Had the earlier 5 s been kept, the half-way
    // flag would be set by now.
    f.frames(64, CastleField::EXACT);
    EXPECT_FALSE(f.constructionBool("HalfDone"));
    // 64 + 65 = 129 frames bring the timer to 8.0625 s, but the upgrade ends only in the next
    // frame's comparison.
    f.frames(65, CastleField::EXACT);
    EXPECT_TRUE(f.castle->upgrading);
    f.frames(1, CastleField::EXACT);
    EXPECT_EQ(f.castle->currentLevel, 1);
}

TEST(CastleSound, AWrongLetterRestartsItsSoundInsteadOfLayeringIt) {
    CastleField f;
    f.castle->playWrongSound();
    f.castle->playWrongSound();
    EXPECT_EQ(f.audio().playCount("sounds/wrong_letter"), 2);
    int sounding = 0;
    // Counts the voices still holding this clip: two plays were asked for, and one may sound.
    for (const auto& v : f.audio().voices()) sounding += v.clip == "sounds/wrong_letter" ? 1 : 0;
    EXPECT_EQ(sounding, 1);
}

}  // namespace
