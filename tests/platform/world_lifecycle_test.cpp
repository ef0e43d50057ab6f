#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recorder.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;

namespace {

struct Lifecycle : ::testing::Test {
    TestWorld world{"core"};
    void SetUp() override {
        Recorder::journal().clear();
        registerFixtureTypes(*world);
    }
};

TEST_F(Lifecycle, AwakeRunsAfterTheWholeSceneIsBuiltInFileOrder) {
    world->loadSceneNow("First");
    // A's reference to a later object is already filled when A awakens; B is inactive and gets nothing.
    EXPECT_THAT(hooks("awake"), ElementsAre("A peer=D", "D", "E", "K"));
    EXPECT_THAT(hooks("start"), ElementsAre());
}

TEST_F(Lifecycle, StartPrecedesFirstFixedUpdateAndUpdateAndRanksComeBeforeSceneOrder) {
    world->loadSceneNow("First");
    Recorder::journal().clear();
    world.frames(1, 0.02f);
    // E has the lower rank, so it runs first in every pass although it stands later in the file.
    EXPECT_THAT(Recorder::journal(), ElementsAre("E:start", "A:start", "D:start", "K:start", "E:fixed", "A:fixed",
                                                 "D:fixed", "K:fixed", "E:update", "A:update", "D:update", "K:update"));
}

TEST_F(Lifecycle, InactiveObjectIsAwakenedWhenFirstActivated) {
    world->loadSceneNow("First");
    world.frames(1);
    GameObject* b = world->findExact("B");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(hooks("update").size() == 4);
    Recorder::journal().clear();
    b->setActive(true);
    EXPECT_THAT(Recorder::journal(), ElementsAre("B:awake", "B:enable"));
    world.frames(1);
    EXPECT_THAT(hooks("start"), ElementsAre("B"));
    b->setActive(false);
    EXPECT_THAT(hooks("disable"), ElementsAre("B"));
}

TEST_F(Lifecycle, HandleReadsPresentUntilTheFlushThenAbsent) {
    world->loadSceneNow("First");
    GameObject* c = world->findExact("C");
    Ref<GameObject> parent(c);
    Ref<Recorder> child(world->findExact("C/D")->getComponent<Recorder>());
    world->destroy(c);
    // Until the end of the frame a doomed object behaves as before, but finds by type skip it.
    EXPECT_TRUE(parent);
    EXPECT_TRUE(child);
    EXPECT_EQ(world->findObjectsOfType<Recorder>().size(), 3u);  // A, E, K
    world.frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);  // children go with their parent
    EXPECT_EQ(world->findExact("C/D"), nullptr);
    EXPECT_THAT(hooks("destroy"), ElementsAre("D"));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    world->loadSceneNow("First");
    GameObject* a = world->findExact("A");
    Ref<Recorder> recorder(a->getComponent<Recorder>());
    world->destroy(recorder.get());
    world.frames(1);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(world->findExact("A"), a);
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
    world->loadSceneNow("First");
    world.frames(1);
    Ref<GameObject> keeper(world->findExact("Keeper"));
    Ref<GameObject> a(world->findExact("A"));
    Recorder::journal().clear();
    world->loadScene(1);
    EXPECT_EQ(world->sceneName(), "First");  // takes effect at the end of the frame
    world.frames(1);
    EXPECT_EQ(world->sceneName(), "Second");
    EXPECT_EQ(world->sceneBuildIndex(), 1);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(a);
    // Old objects are destroyed before new ones awaken; the new scene may reference the persistent one.
    EXPECT_THAT(Recorder::journal(), ::testing::IsSupersetOf({"A:destroy", "D:destroy", "S:awake peer=K"}));
    EXPECT_LT(std::find(Recorder::journal().begin(), Recorder::journal().end(), "A:destroy"),
              std::find(Recorder::journal().begin(), Recorder::journal().end(), "S:awake peer=K"));
    EXPECT_THAT(hooks("destroy"), ::testing::Not(::testing::Contains("K")));
}

TEST_F(Lifecycle, InstantiateBuildsTheWholeTemplateBeforeAwakeAndPointsReferencesIntoTheCopy) {
    world->loadSceneNow("Spawning");
    Prefab pair = world->findExact("Spawner")->getComponent<Spawner>()->copy;
    GameObject* first = world->instantiate(pair, {3, 4, 0}, 0);
    GameObject* second = world->instantiate(pair, {-3, 0, 0}, 90);
    EXPECT_THAT(hooks("awake"), ElementsAre("P peer=I", "I", "P peer=I", "I"));
    auto* firstRecorder = first->getComponent<Recorder>();
    auto* secondRecorder = second->getComponent<Recorder>();
    EXPECT_EQ(&firstRecorder->peer->gameObject(), &first->transform().child(0)->gameObject());
    EXPECT_EQ(&secondRecorder->peer->gameObject(), &second->transform().child(0)->gameObject());
    // The child keeps its local offset, turned with the copy.
    const Vec3 inner = second->transform().child(0)->position();
    EXPECT_NEAR(inner.x, -4.0f, 1e-5f);
    EXPECT_NEAR(inner.y, 0.0f, 1e-5f);
}

TEST_F(Lifecycle, DestroyRequestedDuringTheFlushIsFlushedToo) {
    struct Chain : Component {
        Ref<GameObject> next;
        void onDestroy() override {
            if (next) world().destroy(next.get());
        }
    };
    world->loadSceneNow("First");
    GameObject* first = world->createObject("first");
    GameObject* second = world->createObject("second");
    first->addComponent<Chain>()->next = second;
    Ref<GameObject> secondRef(second);
    world->destroy(first);
    world.frames(1);
    EXPECT_FALSE(secondRef);
}

TEST_F(Lifecycle, TimeScaleZeroFreezesDeltaTimeAndFixedSteps) {
    world->loadSceneNow("First");
    world.frames(1, 0.1f);
    EXPECT_EQ(hooks("fixed").size(), 4u * 5);  // 0.1 s is five fixed steps for each of four recorders
    world->time().setTimeScale(0);
    Recorder::journal().clear();
    world.frames(10, 0.1f);
    EXPECT_EQ(world->time().deltaTime(), 0.0f);
    EXPECT_TRUE(hooks("fixed").empty());
    EXPECT_EQ(hooks("update").size(), 40u);  // updates go on
    world->time().setTimeScale(2);
    Recorder::journal().clear();
    world.frames(1, 0.1f);
    EXPECT_FLOAT_EQ(world->time().deltaTime(), 0.2f);
    // At most five steps a frame: a stall does not snowball.
    EXPECT_EQ(hooks("fixed").size(), 4u * 5);
}

TEST_F(Lifecycle, LongFrameIsClampedAfterAStall) {
    world->loadSceneNow("First");
    world.frames(1, 3.0f);
    EXPECT_FLOAT_EQ(world->time().deltaTime(), Time::MAX_FRAME_TIME);
}

}  // namespace
