/*
 * Plays out the life of enemy units in a small battle: arrival, the walk to the castle, the
 * attack, slowing, and death with its payout. Battle supplies the world, castle, duel and gate,
 * and creates units and weapons. Tests either let frames run or call a unit's methods directly,
 * then read the outcome from the unit, the castle's hit points, the duel's money and the sounds
 * played. Anything a unit picks up on arrival, such as the prize or the sound switch, is set
 * before the unit is created.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/castle/ballista.hpp"
#include "game/screens/fade_body.hpp"
#include "game/waves_battle.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;

namespace {

// Joining the fixture with Battle lets tests use its members unqualified, with a new battle for
// each test. The UnitKinds tests build a Battle inside their loop instead, so money, damage and
// sounds don't carry over between cases.
struct Units : ::testing::Test, Battle {};

// Sums the three variants, so a check for one cry holds whichever of them was played.
int deathCries(const Battle& b) {
    return b.audio().playCount("sounds/death_grunt_1") + b.audio().playCount("sounds/death_grunt_2") +
           b.audio().playCount("sounds/death_grunt_3");
}

TEST_F(Units, NewUnitsAnnounceThemselvesAndTakeTheNextDrawingOrders) {
    std::vector<UnitController*> units;
    for (int i = 0; i < 8; ++i)
        units.push_back(create("swordsman", {-12, 3.0f * static_cast<float>(i), 0})->getComponent<UnitController>());
    frames(1);
    std::vector<int> orders;
    for (UnitController* u : units) orders.push_back(u->getComponent<SpriteRenderer>()->sortingOrder);
    // Eight units are enough to show the wrap: the orders climb from 5 to 10, go back to 4, and
    // the eighth unit shares 5 with the first.
    EXPECT_THAT(orders, ElementsAre(5, 6, 7, 8, 9, 10, 4, 5));
    EXPECT_TRUE(units[0]->moving);
    EXPECT_EQ(units[0]->castle.get(), castle);
    EXPECT_EQ(units[0]->gameManager.get(), duel);
    // The waiting duel woke up and took one of them as its target.
    EXPECT_NE(duel->currentEnemy.get(), nullptr);
    EXPECT_FALSE(duel->waitingForEnemy);
}

TEST_F(Units, AUnitWalksToTheCastleThenAttacksAtTheRhythmOfItsAnimation) {
    UnitController* u = unit("swordsman", {2, 0, 0});
    const float x = u->transform().position().x;
    frames(10);
    // A swordsman walks 2 units a second, so ten frames cover 10 * 2 * DT. The tolerance absorbs
    // float rounding from adding up the steps.
    EXPECT_NEAR(u->transform().position().x - x, 10 * 2 * DT, 1e-4);

    ASSERT_GT(framesUntil([&] { return !u->moving; }), 0);
    EXPECT_TRUE(u->getComponent<Animator>()->getBool("Attacking"));
    EXPECT_NEAR(u->transform().position().x, 4.5f, 0.05f);  // stopped at the wall
    ASSERT_GT(framesUntil([&] { return castle->currentHP < 200; }), 0);
    // Exactly one blow of 5 has landed when the hit points first drop below 200.
    EXPECT_EQ(castle->currentHP, 195);
    frames(20);
    EXPECT_NEAR(u->transform().position().x, 4.5f, 0.05f);  // it never walks again
}

TEST(UnitKinds, MeleeUnitsHurtTheCastleAtTheBlowRangedOnesWhenTheirShotArrives) {
    struct Case {
        const char* unit;
        int damage;
        bool ranged;
    };
    for (const Case& c : {Case{"swordsman", 5, false}, Case{"archer", 3, true}, Case{"catapult", 12, true}}) {
        SCOPED_TRACE(c.unit);
        Battle b;
        UnitController* u = b.unit(c.unit, {3.5f, 0, 0});
        u->getComponent<Animator>()->setEnabled(false);  // blows only when the test strikes them
        ASSERT_GT(b.framesUntil([&] { return !u->moving; }), 0);

        u->attackCastle();
        // Looked up straight after the blow, while a ranged unit's shot is still in flight. For a
        // melee unit the search has to come back null.
        auto* shot = b.w->findObjectOfType<EnemyProjectile>();
        if (!c.ranged) {
            EXPECT_EQ(b.castle->currentHP, 200 - c.damage);
            EXPECT_EQ(shot, nullptr);
            continue;
        }
        // The shot carries the damage, so the castle is still at 200 here. Once castleHit is set,
        // an archer's shot leaves 197 and a catapult's 188.
        EXPECT_EQ(b.castle->currentHP, 200);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->damage, c.damage);
        EXPECT_EQ(shot->castle.get(), b.castle);
        const Transform* spawnPoint = u->transform().find("ProjectileSpawner");
        EXPECT_EQ(shot->transform().rotationZ(), spawnPoint->localRotationZ());
        ASSERT_GT(b.framesUntil([&] { return shot->castleHit; }), 0);
        EXPECT_EQ(b.castle->currentHP, 200 - c.damage);
    }
}

TEST(UnitKinds, AKillPaysFourTimesThePrizeOnceAndShowsIt) {
    struct Case {
        int prize;  // wave 1, and every endless wave
        const char* shown;
    };
    for (const Case& c : {Case{1, "+4"}, Case{5, "+20"}}) {
        SCOPED_TRACE(c.shown);
        Battle b;
        // The prize goes to the gate before the unit exists, because the unit already holds it
        // right after creation.
        b.gate->goldPerEnemy = c.prize;
        UnitController* u = b.unit("swordsman", {-5, 0, 0});
        EXPECT_EQ(u->prize, c.prize);
        auto* stuck = b.create("stuck_arrow", u->transform().position(), &u->transform())->getComponent<FadeBody>();
        stuck->fading = true;
        GameObject* bolt = b.create("bolt", {-10, 15, 0});
        // Drops whatever was played during setup, so the counts below belong to the death alone.
        b.audio().clearPlayed();

        // Being eliminated only dooms the unit; the contact that follows kills it. With prize 5
        // the first contact pays 20, and a second payment would show as 40.
        u->eliminate();
        u->onTriggerEnter(*bolt);
        u->onTriggerEnter(*bolt);  // a second deadly contact after death

        EXPECT_EQ(b.duel->totalMoney, 4 * c.prize);
        EXPECT_TRUE(u->dead);
        EXPECT_FALSE(u->moving);
        EXPECT_EQ(u->gameObject().tag(), "Dead");
        EXPECT_EQ(u->gameObject().layer(), b.w->layerIndex("Dead"));
        EXPECT_TRUE(u->getComponent<FadeBody>()->fading);
        // An arrow stuck in the body has its timer moved to half a second before the end of its
        // fade.
        EXPECT_EQ(stuck->fadeTimer, stuck->fadeTime - 0.5f);
        EXPECT_EQ(deathCries(b), 1);
        EXPECT_EQ(b.audio().playCount("sounds/coin"), 1);
        const auto texts = b.roots("GoldText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->getComponent<TextWorld>()->text, c.shown);
        EXPECT_EQ(texts[0]->transform().position(), u->transform().find("FloatingGoldPoint")->position());
        // The other effects are there at once, but the animator gets a frame to reach its new
        // state.
        b.frames(1);
        EXPECT_EQ(u->getComponent<Animator>()->currentState(), "Death");
    }
}

TEST_F(Units, AWeaponLeavesAUnitThatIsNotEliminatedUnharmed) {
    UnitController* u = unit("swordsman", {-5, 0, 0});
    auto* bolt = create("bolt", {-10, 15, 0});
    u->onTriggerEnter(*bolt);
    frames(1);
    EXPECT_FALSE(u->dead);
    EXPECT_TRUE(u->moving);
    EXPECT_EQ(u->gameObject().tag(), "Enemy");
    EXPECT_EQ(duel->totalMoney, 0);
    // The bolt must not count this contact as its hit either.
    EXPECT_FALSE(bolt->getComponent<BallistaArrowMove>()->targetHit);
    EXPECT_TRUE(roots("GoldText").empty());
}

TEST_F(Units, ABoltThatMeetsAnotherDoomedUnitKillsItAndFliesOn) {
    UnitController* target = unit("swordsman", {-12, 0, 0});
    UnitController* doomed = unit("swordsman", {-4, 6, 0});
    doomed->eliminated = true;  // as a mortar shell marks every unit
    ASSERT_EQ(duel->currentEnemy.get(), target);

    // Created right on the doomed unit while aimed at the other one, so the contact is due within
    // the five frames allowed below, long before the bolt could reach its target.
    GameObject* bolt = create("bolt", doomed->transform().position());
    auto* move = bolt->getComponent<BallistaArrowMove>();
    move->target = &target->gameObject();
    ASSERT_GT(framesUntil([&] { return doomed->dead; }, 5), 0);  // the physics contact
    EXPECT_TRUE(move->targetHit);
    EXPECT_FALSE(target->dead);
    // One kill at prize 1 pays 4; had the target died too, this would be 8.
    EXPECT_EQ(duel->totalMoney, 4);
}

TEST_F(Units, SlowingDownDividesTheSpeedOnceAndRestoresItOnce) {
    UnitController* u = unit("swordsman", {-12, 0, 0});
    struct Step {
        bool slow;
        float speed;
        bool slowed;
    };
    // Repeated calls must not stack. Slowing divides 2 by 4, so a second division would give 0.125
    // instead of 0.5, and a second restore 8 instead of 2.
    for (const Step& s : {Step{false, 2, false}, Step{true, 0.5f, true}, Step{true, 0.5f, true}, Step{false, 2, false},
                          Step{false, 2, false}}) {
        u->slowUnit(s.slow);
        EXPECT_EQ(u->walkSpeed, s.speed);
        EXPECT_EQ(u->slowed, s.slowed);
    }
    // The steps above only read the field; this walk shows that movement follows the reduced
    // speed.
    u->slowUnit(true);
    const float x = u->transform().position().x;
    frames(10);
    EXPECT_NEAR(u->transform().position().x - x, 10 * 0.5f * DT, 1e-4);
}

TEST(UnitKinds, AUnitFollowsTheSoundSwitchOfTheCastleAndPassesItToItsShots) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "sound off" : "sound on");
        Battle b;
        // Muted before the unit is created, so the unit and then its shot can be compared with the
        // castle's setting.
        b.castle->audioSource->mute = muted;
        UnitController* u = b.unit("archer", {3.5f, 0, 0});
        EXPECT_EQ(u->soundPlayer.get(), u->getComponent<AudioSource>());
        EXPECT_EQ(u->soundPlayer->mute, muted);
        u->attackCastle();
        EXPECT_EQ(b.w->findObjectOfType<EnemyProjectile>()->getComponent<AudioSource>()->mute, muted);
    }
}

}  // namespace
