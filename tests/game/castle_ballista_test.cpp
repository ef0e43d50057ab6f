/*
 * Checks the ballista from aiming to the bolt's end. Each frame the head turns to the current
 * enemy; firing copies the head's place and angle to a new bolt and marks the unit as eliminated,
 * while its death waits for the hit. The bolt homes until it hits or loses its unit, then keeps a
 * straight course, and the ground ends its flight for good. A frame must pass between getting an
 * enemy and firing, so that the head has turned.
 */
#include <gtest/gtest.h>

#include "castle_field.hpp"
#include "game/screens/fade_body.hpp"
#include "platform/physics/rigidbody_2d.hpp"

using namespace wh;
using namespace wh::test;

namespace {

Transform& headOf(const CastleField& f) { return f.ballista->head->transform(); }

// The expected angle is the direction to the target plus 180: above is 90 + 180 = 270, below left
// is −135 + 180 = 45. A target on the pivot itself counts as direction 0 and gives 180, so the
// head does not keep the 45 of the case before.
TEST(BallistaAim, TheHeadTurnsItsBackToTheTarget) {
    const struct {
        const char* where;
        Vec3 offset;
        float angle;
    } cases[] = {{"left", {-3, 0, 0}, 0},  // 180 + 180 = 360, one full turn
                 {"right", {3, 0, 0}, 180},
                 {"above", {0, 3, 0}, 270},
                 {"below left", {-2, -2, 0}, 45},
                 {"too close", {0, 0, 0}, 180}};
    CastleField f;
    GameObject* target = f.w->createObject("Target");
    f.ballista->setEnemy(target);
    for (const auto& c : cases) {
        // Offsets are taken from the head, not from the ballista's own origin, since the head is
        // what turns.
        target->transform().setPosition(headOf(f).position() + c.offset);
        f.frames(1);
        EXPECT_LT(angleGap(headOf(f).rotationZ(), c.angle), 1e-3f) << c.where << ": " << headOf(f).rotationZ();
    }
}

TEST(BallistaAim, WithItsTargetGoneTheHeadKeepsItsLastTurn) {
    CastleField f;
    GameObject* target = f.w->createObject("Target");
    target->transform().setPosition(headOf(f).position() + Vec3{0, 3, 0});
    f.ballista->setEnemy(target);
    f.frames(1);
    f.w->destroy(target);
    // These frames run with no target left; the angle must neither reset nor change.
    f.frames(2);
    EXPECT_LT(angleGap(headOf(f).rotationZ(), 270), 1e-3f);
}

TEST(BallistaFire, LaunchesABoltFromTheHeadAndDoomsTheTargetAtOnce) {
    CastleField f;
    UnitController* unit = f.unit({-4, 0, 0});
    // No setEnemy call is needed: the unit joined the duel in the frame that f.unit runs, and that
    // made it the enemy.
    ASSERT_EQ(f.ballista->enemy.get(), &unit->gameObject());  // the duel's target
    f.frames(1);
    f.audio().clearPlayed();

    f.ballista->fire();
    // No frame has run since the shot, so this mark comes from firing and not from the bolt's
    // arrival.
    EXPECT_TRUE(unit->eliminated);
    auto bolts = f.w->findObjectsOfType<BallistaArrowMove>();
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->target.get(), &unit->gameObject());
    EXPECT_TRUE(bolts[0]->initialized);
    EXPECT_EQ(bolts[0]->transform().position(), headOf(f).position());
    EXPECT_FLOAT_EQ(bolts[0]->transform().rotationZ(), headOf(f).rotationZ());
    EXPECT_TRUE(f.ballista->getComponent<Animator>()->getBool("Fire"));
    EXPECT_EQ(f.audio().playCount("sounds/ballista_thunk"), 1);
}

TEST(BallistaBolt, FliesToItsUnitKillsItThenFliesStraightOnAlongItsLaunchLine) {
    CastleField f;
    UnitController* unit = f.unit({-4, 0, 0});
    f.frames(1);
    f.ballista->fire();
    auto* bolt = f.w->findObjectOfType<BallistaArrowMove>();
    // Saved before the flight, because the course after the hit is compared with the launch and
    // not with a later turn.
    const float launchAngle = bolt->transform().rotationZ();
    ASSERT_GT(f.framesUntil([&] { return unit->dead; }), 0);
    EXPECT_TRUE(bolt->targetHit);

    const Vec3 before = bolt->transform().position();
    f.frames(1);
    const Vec3 moved = bolt->transform().position() - before;
    EXPECT_NEAR(moved.length(), bolt->speed * CastleField::DT, 1e-4f);
    // Along its own −x axis, which the head pointed away from the unit.
    EXPECT_LT(angleGap(std::atan2(moved.y, moved.x) * RAD_TO_DEG, launchAngle + 180), 1e-2f);
    EXPECT_FLOAT_EQ(bolt->transform().rotationZ(), launchAngle);
}

TEST(BallistaBolt, WithItsUnitGoneBeforeAnyHitItFliesStraightOnAsAfterAHit) {
    CastleField f;
    UnitController* unit = f.unit({-4, 0, 0});
    f.frames(1);
    f.ballista->fire();
    auto* bolt = f.w->findObjectOfType<BallistaArrowMove>();
    // Removed before the bolt has flown a single frame, so no hit can have happened.
    f.w->destroy(&unit->gameObject());
    f.frames(1);
    // Measured from the second frame after the loss, when the bolt is already on its straight
    // course.
    const Vec3 before = bolt->transform().position();
    f.frames(1);
    const Vec3 moved = bolt->transform().position() - before;
    EXPECT_NEAR(moved.length(), bolt->speed * CastleField::DT, 1e-4f);
    EXPECT_LT(angleGap(std::atan2(moved.y, moved.x) * RAD_TO_DEG, bolt->transform().rotationZ() + 180), 1e-2f);
    EXPECT_FALSE(bolt->targetHit);
}

TEST(BallistaBolt, TouchingTheGroundStopsItAndRemovesItsTriggerAndItsFlight) {
    CastleField f;
    // Still homing on a unit far away when it meets the ground.
    UnitController* unit = f.unit({-8, 0, 0});
    // The bolt starts 0.05 above the ground's top, so it touches in the first frame, long before
    // it could reach the unit at x = −8.
    GameObject* bolt = f.create("bolt", {0, -1.95f, 0});
    bolt->getComponent<BallistaArrowMove>()->initialize(&unit->gameObject());
    f.frames(1);
    EXPECT_EQ(bolt->getComponent<BoxCollider2D>(), nullptr);
    // Only the components go; the bolt object stays to fade where it struck. With its flight gone
    // nothing moves it, so ten more frames must leave the position exactly equal.
    EXPECT_EQ(bolt->getComponent<BallistaArrowMove>(), nullptr);
    EXPECT_TRUE(bolt->getComponent<FadeBody>()->fading);
    const Vec3 struck = bolt->transform().position();
    f.frames(10);
    EXPECT_EQ(bolt->transform().position(), struck);
    EXPECT_FALSE(unit->dead);
}

}  // namespace
