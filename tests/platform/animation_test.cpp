/*
 * Runs animators from the "Animated" fixture scene frame by frame and checks the states, clip
 * events and curve values that result. Each test starts in a newly built world, and table tests
 * call fresh() again for every case. Time moves only through frames() and scaledFrame(), so a
 * state's time can be worked out from the number and length of the frames. Many tests use 0.0625 s
 * frames, which binary floats hold exactly, so sums land right on the limits. The last test loads
 * damaged controllers and checks the error text.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/animation/register_animation.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"
#include "platform/services/errors.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// Receives clip events: each operation appends its letter.
class EventLog : public Component {
  public:
    std::string marks;
    // Clip events call by name, so an event reaches a() or b() only through the names registered
    // here. The order of letters in marks is then the order of firing.
    static void operations(Operations& o) {
        o.add("a", &EventLog::a);
        o.add("b", &EventLog::b);
    }
    void a() { marks += 'a'; }
    void b() { marks += 'b'; }
};

// Replacing the world in fresh() destroys the old one, so an Animator or GameObject reference
// taken earlier must be fetched again afterwards.
struct Animation : ::testing::Test {
    std::unique_ptr<TestWorld> scene;

    void SetUp() override { fresh(); }
    // A new world with the fixture scene loaded, for tables whose cases each need a clean start.
    void fresh() {
        scene = std::make_unique<TestWorld>("animation");
        // The component types are registered before the scene is loaded, since the scene's objects
        // are built from them.
        registerAnimationTypes(world(), true);
        world().registry().add<SpriteRenderer>("SpriteRenderer");
        world().registry().add<TextWorld>("TextWorld");
        world().registry().add<EventLog>("EventLog");
        world().loadSceneNow("Animated");
    }
    World& world() { return **scene; }
    void frames(int count, float dt = 1.0f / 60) { scene->frames(count, dt); }
    GameObject& object(const std::string& path) {
        GameObject* o = world().findExact(path);
        // Throwing makes a wrong path fail the test with its name, where a null would crash in the
        // callers that dereference the result.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    Animator& animator(const std::string& path) { return *object(path).getComponent<Animator>(); }
    // An object may carry several EventLogs; `which` picks one in component order, and at() throws
    // if there are too few.
    std::string marks(const std::string& path, std::size_t which = 0) {
        return object(path).getComponents<EventLog>().at(which)->marks;
    }
    // Runs one frame of `dt` scaled seconds, through the time scale as the game would.
    void scaledFrame(float dt) {
        // The frame stays 0.1 s long and the scale stretches it: for dt = 0.8 the scale is 8, and
        // 0.1 s times 8 gives 0.8 s of animation. The scale is put back to 1 so that later
        // frames() calls run at normal speed.
        world().time().setTimeScale(dt / 0.1f);
        frames(1, 0.1f);
        world().time().setTimeScale(1);
    }
};

TEST_F(Animation, EventsFireOnceEachInTimeOrderOnEveryComponentAlsoWhenAFrameJumpsOverThem) {
    struct Case {
        const char* name;
        // The second case moves the clip from 0.1 s to 0.9 s in one frame, so the events at 0.4
        // and 0.6 fall due together and must still fire in time order.
        std::vector<float> frames;
    };
    // Events at 0 (a), 0.4 (a) and 0.6 (b), written out of order in the file; the clip does not loop.
    for (const Case& c : {Case{"small steps past the end", std::vector<float>(15, 0.1f)},
                          Case{"one frame over two events", {0.1f, 0.8f, 0.5f}}}) {
        SCOPED_TRACE(c.name);
        fresh();
        for (float dt : c.frames) scaledFrame(dt);
        EXPECT_EQ(marks("Once", 0), "aab");
        EXPECT_EQ(marks("Once", 1), "aab");
    }
}

TEST_F(Animation, LoopingClipFiresEveryCycleAndAWrappingFrameFiresBothSides) {
    // Events at 0.02 (a) and 0.45 (b) of a 0.5 s loop.
    frames(120, 1.0f / 60);  // two seconds: four cycles
    EXPECT_EQ(marks("Loop"), "abababab");

    fresh();
    frames(4, 0.1f);     // t = 0.4
    // The clip goes from 0.4 s to 0.55 s, which wraps to 0.05 s: b at 0.45 fires first, then a at
    // 0.02 of the new cycle. With the a from the first cycle this makes "aba".
    scaledFrame(0.15f);  // past 0.45, wraps, past 0.02 of the next cycle
    EXPECT_EQ(marks("Loop"), "aba");
    EXPECT_NEAR(animator("Loop").stateTime(), 0.05f, 1e-4f);
}

TEST_F(Animation, TriggerIsConsumedByItsTransitionAndASecondOneWaitsForItsOwn) {
    Animator& a = animator("Machine");
    a.setTrigger("Attack");
    a.setTrigger("Hurt");
    frames(1);
    EXPECT_EQ(a.currentState(), "Attack");
    EXPECT_FALSE(a.getBool("Attack"));
    EXPECT_TRUE(a.getBool("Hurt"));  // not used by Idle -> Attack, so not lost
    // One more frame is enough to reach Hurt: the waiting trigger does not have to wait for
    // Attack's clip to end.
    frames(1);
    EXPECT_EQ(a.currentState(), "Hurt");
    EXPECT_FALSE(a.getBool("Hurt"));
}

TEST_F(Animation, BoolTransitionsFollowTheParameterAndAnUnknownOneIsLoggedOnce) {
    Animator& a = animator("Machine");
    a.setBool("Walk", true);
    frames(3, 0.0625f);
    EXPECT_EQ(a.currentState(), "Walk");
    // The frame that enters a state leaves its time at 0, so three frames give 2 × 0.0625 = 0.125
    // s. Re-entering Walk while the bool stays true would keep it at 0.
    EXPECT_FLOAT_EQ(a.stateTime(), 0.125f);  // entered on the first frame, not restarted since
    a.setBool("Walk", false);
    frames(1);
    EXPECT_EQ(a.currentState(), "Idle");

    // The count of lines written so far serves as the position from which since() returns only the
    // new ones.
    const auto before = world().log().written();
    a.setBool("Run", true);
    a.setBool("Run", false);
    const auto lines = world().log().since(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Run'"), std::string::npos);
    EXPECT_NE(lines[0].find("Machine"), std::string::npos);
}

// The entering frame adds no time. After 8 frames Attack stands at 7 × 0.0625 = 0.4375 s, and the
// ninth brings it to 0.5 s, the whole clip. Hurt stands at 0.1875 s after 4 frames and reaches
// 0.25 s, half its clip, on the fifth.
TEST_F(Animation, ExitTimeHoldsTheTransitionUntilThatFractionOfTheClipHasPlayed) {
    struct Case {
        const char* trigger;
        int framesInState;  // frames of 0.0625 s, counting the one that enters
    };
    // Attack (0.5 s) leaves at exit time 1, Hurt (0.5 s) at 0.5.
    for (const Case& c : {Case{"Attack", 8}, Case{"Hurt", 4}}) {
        SCOPED_TRACE(c.trigger);
        fresh();
        Animator& a = animator("Machine");
        a.setTrigger(c.trigger);
        frames(c.framesInState, 0.0625f);
        EXPECT_EQ(a.currentState(), c.trigger);
        frames(1, 0.0625f);
        EXPECT_EQ(a.currentState(), "Idle");
    }
}

TEST_F(Animation, NothingAdvancesAtTimeScaleZero) {
    world().time().setTimeScale(0);
    // The trigger is set while time stands still and must outlast the ten frozen frames, because
    // the single frame after them is expected to use it.
    animator("Machine").setTrigger("Attack");
    frames(10);
    EXPECT_EQ(animator("Machine").currentState(), "Idle");
    EXPECT_EQ(animator("Loop").stateTime(), 0);
    EXPECT_EQ(marks("Once"), "");  // not even the event at time 0
    EXPECT_EQ(object("Rig/Arm").transform().localPosition().y, 0);

    world().time().setTimeScale(1);
    frames(1);
    EXPECT_EQ(animator("Machine").currentState(), "Attack");
    EXPECT_EQ(marks("Once"), "a");
}

TEST_F(Animation, ReactivationRestartsInTheDefaultStateWithParametersCleared) {
    Animator& a = animator("Machine");
    a.setBool("Walk", true);
    frames(3);
    a.setTrigger("Attack");
    frames(15, 0.1f);
    ASSERT_EQ(a.currentState(), "Walk");
    ASSERT_EQ(marks("Once"), "aab");

    object("Machine").setActive(false);
    object("Once").setActive(false);
    frames(1);
    object("Machine").setActive(true);
    object("Once").setActive(true);
    // These checks come before the next frame: the reset belongs to the reactivation itself and
    // does not wait for an update.
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.stateTime(), 0);
    EXPECT_FALSE(a.getBool("Walk"));
    EXPECT_FALSE(a.getBool("Attack"));
    frames(1);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(marks("Once"), "aaba");  // the clip restarted at 0
}

// The two cases sample the same clip at 0.25 s and 0.5 s. The sword's x is 0.5 and then 1, while
// the arm's y is still 0 at the first sample and 1 at the second, as the flash object is first
// inactive and then active.
TEST_F(Animation, CurvesDriveTheObjectAndItsChildren) {
    struct Case {
        int frames;  // of 0.0625 s
        float swordX, swordRotation, swordAlpha, armY, armScaleX, labelAlpha, rigScaleY;
        bool flashActive;
    };
    for (const Case& c :
         {Case{4, 0.5f, 22.5f, 0.75f, 0, 1.25f, 0.875f, 1.5f, false}, Case{8, 1, 45, 0.5f, 1, 1.5f, 0.75f, 2, true}}) {
        SCOPED_TRACE(c.frames);
        fresh();
        frames(c.frames, 0.0625f);
        Transform& sword = object("Rig/Arm/Sword").transform();
        EXPECT_FLOAT_EQ(sword.localPosition().x, c.swordX);
        EXPECT_FLOAT_EQ(sword.localPosition().y, 3);  // only the keyed axis moves
        EXPECT_FLOAT_EQ(sword.localRotationZ(), c.swordRotation);
        EXPECT_FLOAT_EQ(object("Rig/Arm/Sword").getComponent<SpriteRenderer>()->color.a, c.swordAlpha);
        EXPECT_FLOAT_EQ(object("Rig/Arm").transform().localPosition().y, c.armY);
        EXPECT_FLOAT_EQ(object("Rig/Arm").transform().localScale().x, c.armScaleX);
        EXPECT_FLOAT_EQ(object("Rig/Label").getComponent<TextWorld>()->color.a, c.labelAlpha);
        EXPECT_FLOAT_EQ(object("Rig").transform().localScale().y, c.rigScaleY);
        EXPECT_EQ(object("Rig/Flash").activeSelf(), c.flashActive);
    }
}

TEST_F(Animation, FieldsShowAndMoveTheRunningAnimator) {
    Animator& a = animator("Machine");
    a.setBool("Walk", true);
    frames(2, 0.0625f);
    FieldContext context;
    context.world = &world();
    Json out = Json::object();
    Fields writer = Fields::writer(out, context);
    a.describe(writer);
    // The text is compared as a whole, so the order of the fields and of the parameters is part of
    // what is checked. stateTime is 0.0625 because the first of the two frames only enters Walk.
    EXPECT_EQ(out.dump(), R"({"controller":"animations/machine","currentState":"Walk","stateTime":0.0625,)"
                          R"("parameters":{"Walk":true,"Attack":false,"Hurt":false}})");

    const Json in = {{"parameters", {{"Hurt", true}}}};
    Fields reader = Fields::reader(in, context);
    a.describe(reader);
    EXPECT_TRUE(a.getBool("Hurt"));
    EXPECT_TRUE(a.getBool("Walk"));  // parameters left out keep their values
}

TEST_F(Animation, MalformedOrMissingControllerFailsWithTheFileAndTheFault) {
    struct Case {
        const char* path;
        const char* fault;
    };
    for (const Case& c :
         {Case{"animations/nothing", "missing animator controller"}, Case{"animations/bad_truncated", "parse error"},
          Case{"animations/bad_property", "unknown property 'colour'"},
          Case{"animations/bad_state", "transitions[0].to: no state named 'Run'"},
          Case{"animations/bad_condition", "'Walk' is a bool"}, Case{"animations/bad_event_time", "events[0].time"}}) {
        SCOPED_TRACE(c.path);
        try {
            world().asset<AnimatorController>(c.path);
            // Only a ResourceError is caught. A controller that loads is reported here, and an
            // exception of another type leaves the test body and fails it as well.
            ADD_FAILURE() << "loaded";
        } catch (const ResourceError& e) {
            EXPECT_TRUE(e.file().ends_with(std::string(c.path) + ".json")) << e.file();
            EXPECT_NE(e.message().find(c.fault), std::string::npos) << e.what();
        }
    }

    // A scene load does not throw for a bad controller but keeps the error text, which must name
    // both the controller file and the object that uses it.
    world().loadSceneNow("Broken");
    EXPECT_NE(world().lastLoadError().find("bad_property.json"), std::string::npos) << world().lastLoadError();
    EXPECT_NE(world().lastLoadError().find("Knight"), std::string::npos) << world().lastLoadError();
}

}  // namespace
