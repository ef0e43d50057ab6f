/*
 * Checks the mortar's barrage and its shells. Starting a barrage shows the mortar and triggers its
 * animation; each call of fire adds one shell and raises the castle's count, and that number sets
 * how hard the shell is pushed sideways. The shell then flies under gravity, turned along its
 * path, until it lands, leaves a blast, dooms the units and puts the duel into waiting. Ending the
 * barrage hides the mortar and clears the count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "castle_field.hpp"
#include "game/screens/fade_body.hpp"
#include "platform/physics/rigidbody_2d.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// A positive amount; the expectations subtract it, since up is positive y.
constexpr float GRAVITY = 9.81f;

// A field with a barrage already running. The base constructor has loaded the scene and run a
// frame before this body starts.
struct Barrage : CastleField {
    Barrage() {
        castle->startMortarFire();
        frames(1);
        mortar = castle->mortar->getComponent<Mortar>();
    }
    // One shot of the firing animation; the new shell.
    Cannonball* shot() {
        mortar->fire();
        // Takes the last entry as the new shell, so it depends on the search listing shells in
        // order of creation.
        return w->findObjectsOfType<Cannonball>().back();
    }
    Mortar* mortar = nullptr;
};

TEST(MortarBarrage, StartingShowsTheMortarAndFiresItsAnimation) {
    CastleField f;
    EXPECT_FALSE(f.castle->mortar->activeSelf());
    f.castle->startMortarFire();
    EXPECT_TRUE(f.castle->mortarFiring);
    EXPECT_TRUE(f.castle->mortar->activeSelf());
    EXPECT_TRUE(f.castle->mortar->getComponent<Animator>()->getBool("Fire"));
}

TEST(MortarBarrage, FiveShellsArePushedFartherEachAndASixthJustFalls) {
    Barrage b;
    std::vector<Cannonball*> shells;
    // No frame runs between the shots, so all six still sit at the spawn point and take their
    // first physics step together.
    for (int i = 0; i < 6; ++i) shells.push_back(b.shot());
    EXPECT_EQ(b.castle->cannonballNo, 6);
    EXPECT_TRUE(b.mortar->headAnimator->getBool("Fire"));

    const Transform* spawnPoint = b.castle->mortar->transform().find("Mortar_Head/SpawnPoint");
    for (Cannonball* s : shells) {
        EXPECT_LT((s->transform().position() - spawnPoint->position()).length(), 1e-5f);
        EXPECT_FLOAT_EQ(s->transform().rotationZ(), 25);  // the head's own angle
    }

    // One physics step of the push on a body of mass 1: velocity = (force − gravity) × step.
    b.frames(1);
    const float dt = Time::FIXED_DELTA_TIME;
    for (int n = 1; n <= 5; ++n) {
        // Shell n gets −60 × n sideways and 450 upward for one step. For the third, −180 × 0.02 =
        // −3.6, and each rises at (450 − 9.81) × 0.02, about 8.8.
        const Vec2 v = shells[static_cast<std::size_t>(n - 1)]->body->velocity();
        EXPECT_NEAR(v.x, -60.0f * static_cast<float>(n) * dt, 1e-4f) << n;
        EXPECT_NEAR(v.y, (450.0f - GRAVITY) * dt, 1e-3f) << n;
    }
    const Vec2 sixth = shells[5]->body->velocity();
    // Past the fifth there is no push at all, so the sideways speed is exactly zero and only
    // gravity acts.
    EXPECT_EQ(sixth.x, 0.0f);
    EXPECT_NEAR(sixth.y, -GRAVITY * dt, 1e-4f);

    // The push lasts one step only: from now on gravity alone changes the speed.
    const Vec2 first = shells[0]->body->velocity();
    b.frames(1);
    EXPECT_NEAR(shells[0]->body->velocity().x, first.x, 1e-5f);
    EXPECT_NEAR(shells[0]->body->velocity().y, first.y - GRAVITY * dt, 1e-3f);
}

TEST(MortarBarrage, AShellTurnsAlongItsPath) {
    Barrage b;
    Cannonball* shell = b.shot();
    for (int i = 0; i < 20; ++i) {
        b.frames(1);
        // The turn of a physics step follows the velocity the step starts with.
        const Vec2 v = shell->body->velocity();
        b.frames(1);
        // Rotation 0 points straight up, 90 to the left and 180 straight down, hence 90 −
        // elevation. The arcsine ignores the sign of x, so this holds only for shells that fly
        // left, as the push makes them.
        const float elevation = std::asin(v.y / v.length()) * RAD_TO_DEG;
        EXPECT_LT(angleGap(shell->transform().rotationZ(), 90 - elevation), 1e-3f) << i;
    }
}

TEST(MortarBarrage, ShellsAndTheirBlastsFollowTheCastlesSoundSwitch) {
    // Both settings are tried, because a fixed default would pass one of them by chance.
    for (bool muted : {true, false}) {
        Barrage b;
        // Set before the shot, so that the new shell can take it over.
        b.castle->audioSource->setMute(muted);
        Cannonball* shell = b.shot();
        EXPECT_EQ(shell->getComponent<AudioSource>()->mute, muted);
        ASSERT_GT(b.framesUntil([&] { return b.w->findObjectOfType<CannonballExplosion>() != nullptr; }), 0);
        EXPECT_EQ(b.w->findObjectOfType<CannonballExplosion>()->getComponent<AudioSource>()->mute, muted);
    }
}

TEST(MortarBarrage, TheEndHidesTheMortarAndResetsTheShellCount) {
    Barrage b;
    b.shot();
    b.shot();
    b.mortar->stopFiring();
    EXPECT_FALSE(b.castle->mortarFiring);
    EXPECT_FALSE(b.castle->mortar->activeSelf());
    EXPECT_EQ(b.castle->cannonballNo, 0);
}

TEST(MortarShell, LandingDoomsEveryUnitMakesTheDuelWaitAndRemovesTheShell) {
    CastleField f;
    std::vector<UnitController*> units{f.unit({-6, 0, 0}), f.unit({-2, 0, 0})};
    ASSERT_NE(f.duel->currentEnemy.get(), nullptr);
    GameObject* shell = f.create("shell", {-4, -1, 0});
    // Number 0 gives no sideways push: the blast below is expected at the same x = −4.
    shell->getComponent<Cannonball>()->initialize(0);
    // The reference turns empty once the shell is destroyed, which the plain pointer could not
    // show.
    const Ref<GameObject> alive = shell;

    ASSERT_GT(f.framesUntil([&] { return !alive; }), 0);
    auto blasts = f.w->findObjectsOfType<CannonballExplosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_TRUE(blasts[0]->getComponent<FadeBody>()->fading);
    EXPECT_NEAR(blasts[0]->transform().position().x, -4, 1e-4f);
    // The blast stands upright whatever angle the shell had on landing.
    EXPECT_EQ(blasts[0]->transform().rotationZ(), 0);
    // Both units stand 2 away from the landing point on either side, so doom does not need a
    // touch.
    for (UnitController* u : units) EXPECT_TRUE(u->eliminated);
    EXPECT_EQ(f.duel->currentEnemy.get(), nullptr);
    EXPECT_TRUE(f.duel->waitingForEnemy);

    // The next unit to arrive ends the wait.
    UnitController* next = f.unit({-8, 0, 0});
    EXPECT_EQ(f.duel->currentEnemy.get(), next);
}

TEST(MortarShell, LandingWithNoUnitStillMakesTheDuelWait) {
    CastleField f;
    // Cleared first, so that a true value at the end must come from the landing.
    f.duel->waitingForEnemy = false;
    GameObject* shell = f.create("shell", {-4, -1.5f, 0});
    shell->getComponent<Cannonball>()->initialize(7);
    const Ref<GameObject> alive = shell;
    ASSERT_GT(f.framesUntil([&] { return !alive; }), 0);
    EXPECT_TRUE(f.duel->waitingForEnemy);
}

}  // namespace
