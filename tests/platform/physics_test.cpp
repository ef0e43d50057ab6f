/*
 * Loads small scenes, advances them in fixed steps and checks what the physics did to the bodies
 * and which contacts their objects heard of. The fixture registers the physics types and a probe
 * component before a scene is loaded; the probe collects contact messages in arrival order, and
 * tests compare the whole list, so a repeated or missing message fails. Two parameterised fixtures
 * vary the force mode and the body's type and speed. The last test needs no world and checks the
 * parsing of the settings.
 */
#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/physics_settings.hpp"
#include "platform/physics/register_physics.hpp"
#include "platform/physics/rigidbody_2d.hpp"
#include "platform/services/errors.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Notes every contact its object hears of, as "kind:other".
class ContactProbe : public Component {
  public:
    std::vector<std::string> seen;
    void onCollisionEnter(GameObject& other) override { seen.push_back("collision:" + other.name()); }
    void onTriggerEnter(GameObject& other) override { seen.push_back("trigger:" + other.name()); }
};

constexpr float STEP = 0.02f;  // one fixed step per frame

struct Physics : ::testing::Test {
    TestWorld world{"physics"};
    void SetUp() override {
        registerPhysicsTypes(*world, true);
        // The probe is defined in these tests, so it must be registered here before a scene can
        // carry it.
        world->registry().add<ContactProbe>("ContactProbe");
    }
    GameObject& object(const char* path) {
        GameObject* o = world->findExact(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Refers to the live list in the component, so it is good only while that component exists.
    const std::vector<std::string>& seen(const char* path) { return object(path).getComponent<ContactProbe>()->seen; }
    Rigidbody2D& body(const char* path) { return *object(path).getComponent<Rigidbody2D>(); }
    void steps(int n) { world.frames(n, STEP); }
};

TEST_F(Physics, FallingBodyMeetsTriggerAndFloorOnceEachAndBothSidesHear) {
    world->loadSceneNow("Contacts");
    steps(100);  // falls through the gate and comes to rest on the floor
    // The collider sits on a child: the child and the body's object both hear, and the far side names the
    // object that carries the collider.
    EXPECT_THAT(seen("Ball"), ElementsAre("trigger:Gate", "collision:Floor"));
    EXPECT_THAT(seen("Ball/Shape"), ElementsAre("trigger:Gate", "collision:Floor"));
    EXPECT_THAT(seen("Gate"), ElementsAre("trigger:Shape"));
    EXPECT_THAT(seen("Floor"), ElementsAre("collision:Shape"));
}

TEST_F(Physics, IgnoredLayerPairGivesNoContacts) {
    world->loadSceneNow("Contacts");
    // Set before the first step, so the pair is filtered before any contact can begin.
    object("Ball/Shape").setLayer(world->layerIndex("Ghost"));
    steps(40);
    EXPECT_THAT(seen("Ball"), IsEmpty());
    EXPECT_THAT(seen("Gate"), IsEmpty());
    EXPECT_THAT(seen("Floor"), IsEmpty());
}

TEST_F(Physics, ChangingLayerRefiltersAContactInPlace) {
    world->loadSceneNow("Contacts");
    steps(100);
    const float resting = object("Ball").transform().position().y;
    EXPECT_NEAR(resting, 0.5f, 0.05f);
    // The ball is already at rest on the floor. The existing contact has to be dropped as well, or
    // the ball would stay near 0.5; 20 steps (0.4 s) let it sink by more than half a unit.
    object("Ball/Shape").setLayer(world->layerIndex("Ghost"));
    steps(20);
    EXPECT_LT(object("Ball").transform().position().y, resting - 0.5f);
}

struct PushCase {
    const char* name;
    ForceMode2D mode;
    float before;  // x velocity right after addForce
    float after;   // ... after one step, and after a second
};

class Push : public Physics, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, ForceActsForOneStepImpulseAtOnce) {
    world->loadSceneNow("Motion");
    steps(1);
    Rigidbody2D& rb = body("Body");  // mass 2
    rb.addForce({10, 0}, GetParam().mode);
    EXPECT_NEAR(rb.velocity().x, GetParam().before, 1e-5f);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().after, 1e-5f);
    // A second step without a new push shows that the force was used up: the speed stays the same
    // instead of growing again.
    steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().after, 1e-5f);
}

// For mass 2, a force of 10 over one step of 0.02 s adds 10 * 0.02 / 2 = 0.1, while an impulse of
// 10 adds 10 / 2 = 5 at once.
INSTANTIATE_TEST_SUITE_P(Physics, Push,
                         ::testing::Values(PushCase{"Force", ForceMode2D::Force, 0, 10 * STEP / 2},
                                           PushCase{"Impulse", ForceMode2D::Impulse, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, FreezingStopsMotionAndTurningAndReleasingLetsItFall) {
    world->loadSceneNow("Motion");
    Rigidbody2D& rb = body("Body");
    Transform& t = rb.transform();
    rb.gravityScale = 1;
    // gravityScale was written as a plain field, so this call follows to have the change taken up.
    rb.fieldsChanged();
    rb.setVelocity({3, 4});
    rb.setAngularVelocity(90);
    steps(5);
    rb.setFreezeAll(true);
    const Vec3 at = t.position();
    const float turned = t.rotationZ();
    // Speed and force given while frozen must have no effect, now or later.
    rb.setVelocity({3, 4});
    rb.addForce({100, 100});
    steps(25);
    // Compared exactly, without a tolerance: a frozen body may not drift at all in 25 steps.
    EXPECT_EQ(t.position(), at);
    EXPECT_EQ(t.rotationZ(), turned);
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));
    rb.setFreezeAll(false);
    steps(10);
    // Falling also shows that the upward speed of 4 set earlier was not kept for the release; it
    // would have lifted the body at first.
    EXPECT_LT(t.position().y, at.y - 0.1f);
}

TEST_F(Physics, RemovedColliderReportsNothingMore) {
    world->loadSceneNow("Gates");
    steps(30);  // through the first gate
    ASSERT_THAT(seen("Runner"), ElementsAre("trigger:GateA"));
    // Only the collider goes. The object, its probe and its body stay, so the probe could still
    // hear a contact.
    world->destroy(object("Runner").getComponent<CircleCollider2D>());
    steps(60);  // on past the second
    EXPECT_THAT(seen("Runner"), ElementsAre("trigger:GateA"));
    EXPECT_THAT(seen("GateB"), IsEmpty());
    // body() gives an untyped handle; behind it the Box2D body must have no fixture left.
    EXPECT_EQ(static_cast<b2Body*>(body("Runner").body())->GetFixtureList(), nullptr);
    // Proves that the runner kept moving, so the silence is not just a body that stopped short.
    EXPECT_GT(object("Runner").transform().position().x, 6.0f);
}

TEST_F(Physics, DynamicBodyLeavingBoundsIsDestroyedObjectsWithoutBodyStay) {
    world->loadSceneNow("Bounds");
    steps(50);
    // Still there after 50 steps (1 s), so it is leaving the bounds that removes it and not the
    // loading of the scene.
    EXPECT_NE(world->findExact("Faller"), nullptr);
    steps(50);  // past y = -10
    EXPECT_EQ(world->findExact("Faller"), nullptr);
    EXPECT_NE(world->findExact("Parked"), nullptr);
    EXPECT_NE(world->findExact("ParkedTrigger"), nullptr);
}

struct PassCase {
    const char* name;
    BodyType type;
    float speed;  // world units per second
    int frames;
};

class Pass : public Physics, public ::testing::WithParamInterface<PassCase> {};

// The gate is 0.1 wide; at 80 units/s a 0.1-wide body moves 1.6 per step and is never inside it at a step's
// end. Kinematic bodies get no contacts from Box2D with static ones at any speed.
TEST_P(Pass, SmallBodyCrossingThinTriggerIsReportedOnceOnBothSides) {
    world->loadSceneNow("Passes");
    Rigidbody2D& rb = body("Mover");
    rb.setBodyType(GetParam().type);
    rb.setVelocity({GetParam().speed, 0});
    steps(GetParam().frames);
    EXPECT_GT(rb.transform().position().x, 5.5f);
    EXPECT_THAT(seen("Mover"), ElementsAre("trigger:Gate"));
    EXPECT_THAT(seen("Gate"), ElementsAre("trigger:Mover"));
}

// The fast cases travel 80 * 0.02 * 10 = 16 units and the slow one 5 * 0.02 * 100 = 10. The slow
// body moves only 0.1 per step, so it can overlap the gate at the end of more than one step and
// must still be reported once.
INSTANTIATE_TEST_SUITE_P(Physics, Pass,
                         ::testing::Values(PassCase{"FastDynamic", BodyType::Dynamic, 80, 10},
                                           PassCase{"FastKinematic", BodyType::Kinematic, 80, 10},
                                           PassCase{"SlowKinematic", BodyType::Kinematic, 5, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSettings, MalformedSectionFailsNamingTheFile) {
    // Stands in for the project's layer table: two known names, and -1 for any other.
    const auto layers = [](std::string_view name) { return name == "Default" ? 0 : name == "Dead" ? 1 : -1; };
    // In turn: gravity with one number, bounds whose first corner lies above the second, a layer
    // name the lookup does not know, and a bare name where a pair belongs.
    for (const char* text :
         {R"({"physics": {"gravity": [0]}})", R"({"physics": {"bounds": [[1, 1], [0, 0]]}})",
          R"({"physics": {"ignore": [["Dead", "Deda"]]}})", R"({"physics": {"ignore": ["Dead"]}})"}) {
        try {
            PhysicsSettings::fromProject(nlohmann::ordered_json::parse(text), layers, "project.json");
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test too.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.file(), "project.json") << text;
        }
    }
    const PhysicsSettings s = PhysicsSettings::fromProject(
        nlohmann::ordered_json::parse(R"({"physics": {"ignore": [["Dead", "Default"]]}})"), layers, "project.json");
    // One listed pair blocks both orders, and a layer not paired with itself still collides with
    // itself.
    EXPECT_FALSE(s.layersCollide(0, 1));
    EXPECT_FALSE(s.layersCollide(1, 0));
    EXPECT_TRUE(s.layersCollide(1, 1));
}

}  // namespace
