/*
 * Checks enemy projectiles from launch to castle hit or disappearance, in the real battle scene
 * with one physics step per frame. A projectile is created from a template and launched during its
 * first frame; tests then set its velocity or angle, or call its trigger handler directly instead
 * of waiting for a collision. The outcome is read from the body, the castle's hit points, the
 * sounds played and the spark objects left at the root of the world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/screens/fade_body.hpp"
#include "game/waves_battle.hpp"
#include "platform/physics/rigidbody_2d.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// High over the left of the field, far from the castle.
constexpr Vec3 SKY{-12, 12, 0};

// Deriving from Battle gives each test a fresh world, with the castle at its full 200 hit points.
struct Projectiles : ::testing::Test, Battle {
    // A projectile of the template `name`, launched (its first frame has run).
    EnemyProjectile* launch(const std::string& name, Vec3 at = SKY) {
        auto* p = create(name, at)->getComponent<EnemyProjectile>();
        frames(1);
        return p;
    }
};

TEST_F(Projectiles, TheLaunchIsOnePlainForceStepAtFortyFiveDegrees) {
    std::vector<Vec2> velocities;
    for (int i = 0; i < 2; ++i) {
        auto* p = create("enemy_arrow", SKY)->getComponent<EnemyProjectile>();
        // Equal bounds leave one possible force, so both launches must match. They are set before
        // the first frame because that frame performs the launch.
        p->forceMin = p->forceMax = 25;
        frames(1);
        EXPECT_EQ(p->body.get(), p->getComponent<Rigidbody2D>());
        velocities.push_back(p->body->velocity());
    }
    EXPECT_EQ(velocities[0], velocities[1]);
    // A force acts for one step: 25 × 0.02 s ÷ 0.1 kg, not the 250 an impulse would give.
    EXPECT_NEAR(velocities[0].x, 5.0f, 1e-3);
    // Gravity acts in the same step as the launch, so the upward speed is 5 - 0.196, about 4.804.
    EXPECT_NEAR(velocities[0].y, 5.0f - 9.81f * DT, 1e-3);
}

TEST_F(Projectiles, AProjectileTurnsToTheElevationOfItsFlight) {
    struct Case {
        const char* flight;
        Vec2 velocity;
        float degrees;
    };
    // The angle is the elevation above the horizontal whichever way the projectile flies: {1, 3}
    // gives atan(3) = 71.565, and {-3, 3} gives 45, not 135. At rest there is no direction, so the
    // 30 degrees set beforehand must remain.
    const Case cases[] = {{"rising", {3, 3}, 45},    {"rising steeply", {1, 3}, 71.565f}, {"level", {4, 0}, 0},
                          {"falling", {3, -3}, -45}, {"rising backwards", {-3, 3}, 45},   {"at rest", {0, 0}, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flight);
        EnemyProjectile* p = launch("enemy_arrow");
        p->transform().setLocalEulerAngles({0, 0, 30});
        p->body->setVelocity(c.velocity);
        frames(1);  // one physics step reads the velocity before gravity changes it
        EXPECT_NEAR(p->transform().localEulerAngles().z, c.degrees, 1e-3);
        EXPECT_EQ(p->transform().localEulerAngles().x, 0);
        EXPECT_EQ(p->transform().localEulerAngles().y, 0);
    }
}

TEST_F(Projectiles, AStuckProjectileTurnsNoMore) {
    EnemyProjectile* p = launch("enemy_arrow");
    p->setDamage(1, castle);
    p->transform().setLocalEulerAngles({0, 0, -20});
    p->onTriggerEnter(castle->gameObject());
    const Vec3 at = p->transform().position();
    // Gravity would move a body that was still free within these five steps.
    frames(5);
    EXPECT_TRUE(p->castleHit);
    EXPECT_TRUE(p->body->freezeAll);
    EXPECT_NEAR(p->transform().rotationZ(), -20, 1e-4);
    EXPECT_NEAR(p->transform().position().x, at.x, 1e-4);
    EXPECT_NEAR(p->transform().position().y, at.y, 1e-4);
}

TEST_F(Projectiles, TheHitEffectAppearsAtTheTipOfAnArrowAndAtTheCentreOfARock) {
    struct Case {
        const char* projectile;
        bool atEffectPoint;
        const char* sound;
    };
    for (const Case& c : {Case{"enemy_arrow", true, "sounds/arrow_hit"}, Case{"rock", false, "sounds/rock_hit"}}) {
        SCOPED_TRACE(c.projectile);
        // A separate battle for each case, so hit points, sparks and sounds from the arrow do not
        // count towards the rock.
        Battle b;
        auto* p = b.create(c.projectile, SKY)->getComponent<EnemyProjectile>();
        b.frames(1);
        p->setDamage(7, b.castle);
        p->transform().setLocalEulerAngles({0, 0, 30});
        // Taken after the turn to 30 degrees and before the hit, because the turn moves the tip in
        // world space.
        const Vec3 expected =
            c.atEffectPoint ? p->transform().find("EffectPoint")->position() : p->transform().position();
        b.audio().clearPlayed();

        p->onTriggerEnter(b.castle->gameObject());

        // 200 hit points less the 7 of damage.
        EXPECT_EQ(b.castle->currentHP, 193);
        EXPECT_TRUE(p->castleHit);
        EXPECT_TRUE(p->getComponent<FadeBody>()->fading);
        EXPECT_EQ(b.audio().playCount(c.sound), 1);
        const auto effects = b.roots("Spark");
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_NEAR(effects[0]->transform().position().x, expected.x, 1e-5);
        EXPECT_NEAR(effects[0]->transform().position().y, expected.y, 1e-5);
        EXPECT_NEAR(effects[0]->transform().rotationZ(), 30, 1e-4);
    }
}

TEST_F(Projectiles, OnlyTheCastleStopsAProjectile) {
    EnemyProjectile* p = launch("rock");
    p->setDamage(7, castle);
    // The unit is only an object to hand to the handler; it stands well below the projectile.
    UnitController* bystander = unit("swordsman", {-12, -5, 0});
    p->onTriggerEnter(bystander->gameObject());
    EXPECT_FALSE(p->castleHit);
    EXPECT_EQ(castle->currentHP, 200);
    EXPECT_TRUE(roots("Spark").empty());
}

TEST_F(Projectiles, AProjectileThatMissesLeavesTheWorldWhateverBodyItsTemplateGave) {
    for (const char* name : {"enemy_arrow", "stray_kinematic", "stray_bodiless"}) {
        SCOPED_TRACE(name);
        EnemyProjectile* p = launch(name, {-20, 0, 0});
        ASSERT_NE(p->body.get(), nullptr);
        // One template starts kinematic and one has no body, yet after the first frame each must
        // have a dynamic one, or gravity would never carry it out of bounds.
        EXPECT_EQ(p->body->bodyType, BodyType::Dynamic);
        // The reference turns false once the object is destroyed, whereas the plain pointer p
        // could not be tested by then.
        const Ref<GameObject> object = &p->gameObject();
        frames(10);
        EXPECT_TRUE(object);  // still flying inside the bounds
        // framesUntil returns -1 if the object is still there after 1000 frames, which is 20
        // seconds of flight.
        EXPECT_GT(framesUntil([&] { return !object; }, 1000), 0);
    }
}

}  // namespace
