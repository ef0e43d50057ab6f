/*
 * Checks an archer's shot from the bowstring to the arrow's end. A shot creates an arrow at the
 * archer with a random aim point near the unit; the arrow homes on that point, and once past it
 * flies on without turning. Contact is separate from aiming: the tag of what it touches decides
 * whether it stops, sticks or passes. Several cases set the arrow's flags by hand to start in a
 * later phase, and frames must run before flight or contact shows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "castle_field.hpp"
#include "game/screens/fade_body.hpp"

using namespace wh;
using namespace wh::test;

namespace {

TEST(ArcherShot, AimsWithinABoxOverTheUnitAndPlaysOnTheCastlesSource) {
    CastleField f;
    UnitController* unit = f.unit({-4, 0, 0});
    auto* archer = f.w->findObjectOfType<CommonArrowSpawner>();
    f.audio().clearPlayed();
    archer->fire(&unit->gameObject());
    auto* arrow = f.w->findObjectOfType<CommonArrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->initialized);
    EXPECT_EQ(arrow->transform().position(), archer->transform().position());
    EXPECT_EQ(f.audio().playCount("sounds/bow_twang_1"), 1);
    ASSERT_EQ(f.audio().played().size(), 1u);
    EXPECT_EQ(f.audio().played()[0].source, f.castle->gameObject().path());

    // The minimum starts above the box and the maximum below it, so the first sample replaces
    // both.
    float minX = 1, maxX = -1, minY = 1, maxY = -1;
    for (int i = 0; i < 400; ++i) {
        // Each call draws a new aim point for the same arrow. No frame runs in the loop, so the
        // unit stays put and the offsets compare directly.
        arrow->initialize(&unit->gameObject());
        const Vec3 d = arrow->target - unit->transform().position();
        ASSERT_GE(d.x, -0.4f);
        ASSERT_LE(d.x, 0.4f);
        ASSERT_GE(d.y, 0.0f);
        ASSERT_LE(d.y, 0.7f);
        ASSERT_EQ(d.z, 0.0f);
        minX = std::min(minX, d.x), maxX = std::max(maxX, d.x);
        minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
    }
    // The whole box is used, not a corner of it.
    EXPECT_LT(minX, -0.3f);
    EXPECT_GT(maxX, 0.3f);
    EXPECT_LT(minY, 0.1f);
    EXPECT_GT(maxY, 0.6f);
}

TEST(ArcherArrow, HomesOnItsAimPointTurnedTowardIt) {
    CastleField f;
    GameObject* o = f.create("arrow", {0, 2, 0});
    auto* arrow = o->getComponent<CommonArrow>();
    // Setting the fields by hand instead of calling initialize keeps the random offset out, so the
    // expected angle is exact.
    arrow->initialized = true;
    arrow->target = {-3, -1, 0};  // down and to the left, 45 degrees below −x
    f.frames(1);
    // At rotation 0 the arrow points along −x. The way from (0, 2) to (−3, −1) has the angle −135,
    // and −135 + 180 = 45.
    EXPECT_LT(angleGap(o->transform().rotationZ(), 45), 1e-3f);
    ASSERT_GT(f.framesUntil([&] { return arrow->targetHit; }), 0);
    EXPECT_LT((o->transform().position() - arrow->target).length(), 0.02f);
}

// The expected path is 180 + 2 × rotation: 10 gives 200, −30 gives 120, and 180 gives 540, which
// is 180 again.
TEST(ArcherArrow, PastItsAimPointItsPathTurnsToTwiceItsAngle) {
    const struct {
        float rotation;
        float pathAngle;
    } cases[] = {{0, 180},    // flying toward −x: straight on
                 {180, 180},  // flying toward +x: straight back
                 {10, 200},   // descending at 10 degrees toward −x: on at 20 degrees
                 {-30, 120}};
    CastleField f;
    for (const auto& c : cases) {
        GameObject* o = f.create("arrow", {0, 5, 0}, c.rotation);
        auto* arrow = o->getComponent<CommonArrow>();
        arrow->initialized = true;
        // Marks the aim point as passed, so the arrow skips homing and its created rotation alone
        // sets the path.
        arrow->targetHit = true;
        const Vec3 before = o->transform().position();
        f.frames(1);
        const Vec3 moved = o->transform().position() - before;
        EXPECT_NEAR(moved.length(), arrow->speed * CastleField::DT, 1e-4f) << c.rotation;
        EXPECT_LT(angleGap(std::atan2(moved.y, moved.x) * RAD_TO_DEG, c.pathAngle), 1e-2f) << c.rotation;
        EXPECT_FLOAT_EQ(o->transform().rotationZ(), c.rotation);  // no more turning
        f.w->destroy(o);
    }
}

TEST(ArcherArrow, SticksInEnemiesStopsInTheGroundAndPassesEverythingElse) {
    const struct {
        const char* tag;
        bool stops;
        bool sticks;
    } cases[] = {{"Enemy", true, true}, {"Land", true, false}, {"Dead", false, false}, {"Castle", false, false}};
    for (const auto& c : cases) {
        CastleField f;
        GameObject* post = f.create("post", {-5, 5, 0});
        post->setTag(c.tag);
        // Created overlapping the post, so the first frame reports the contact. It is never
        // initialized and does not fly, which is why the passing cases must also stay in place.
        GameObject* o = f.create("arrow", {-5.2f, 5.1f, 0}, 15);
        auto* arrow = o->getComponent<CommonArrow>();
        f.frames(1);
        EXPECT_EQ(arrow->landHit, c.stops) << c.tag;
        EXPECT_EQ(o->getComponent<FadeBody>()->fading, c.stops) << c.tag;
        EXPECT_EQ(o->transform().parent() == &post->transform(), c.sticks) << c.tag;
        // Stuck where it was hit, as it was turned.
        EXPECT_LT((o->transform().position() - Vec3{-5.2f, 5.1f, 0}).length(), 1e-5f) << c.tag;
        EXPECT_LT(angleGap(o->transform().rotationZ(), 15), 1e-3f) << c.tag;
    }
}

TEST(ArcherArrow, AnArrowInTheGroundStillSticksInAUnitThatWalksIntoIt) {
    CastleField f;
    // Only 0.02 above the ground's top at y = −2, so it lands in the first frame.
    GameObject* o = f.create("arrow", {-3, -1.98f, 0});
    f.frames(1);
    ASSERT_TRUE(o->getComponent<CommonArrow>()->landHit);
    UnitController* unit = f.unit({-3.6f, -1.2f, 0}, 2);  // its feet reach down to the arrow
    // The ground never becomes the parent, so a parent can only come from the unit.
    ASSERT_GT(f.framesUntil([&] { return o->transform().parent() != nullptr; }), 0);
    EXPECT_EQ(o->transform().parent(), &unit->transform());
    const Vec3 held = o->transform().position();
    f.frames(5);
    // The arrow rides along as the unit's child: 5 frames × speed 2 × 0.02 s = 0.2 to the right.
    EXPECT_NEAR(o->transform().position().x - held.x, 5 * 2 * CastleField::DT, 1e-4f);
}

}  // namespace
