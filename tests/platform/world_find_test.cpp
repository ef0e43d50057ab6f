/*
 * Checks how a loaded world finds objects by trailing path, by exact path, below one object and by
 * component type. The fixture registers its types and loads the scene "Paths" anew for each test,
 * so a test may add or reparent objects without disturbing the next. The searches differ in
 * whether they see inactive objects, and several expectations turn on that.
 */
#include <gtest/gtest.h>

#include "support/recorder.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

struct Finding : ::testing::Test {
    TestWorld world{"core"};
    void SetUp() override {
        registerFixtureTypes(*world);
        world->loadSceneNow("Paths");
    }
};

// A leading slash ties the first name to a root; without it the path may match further down. So
// "Count" gives the object tagged "second", "/Count" the root one, and "/Money/Count" nothing.
TEST_F(Finding, TrailingPathFindsTheFirstActiveMatchInSceneOrder) {
    struct Case {
        const char* path;
        const char* expectedTag;  // nullptr: nothing found
    };
    // GamePanel is inactive, so its Money/Count is skipped in favour of PausePanel's.
    const Case cases[] = {{"Money/Count", "second"},
                          {"PausePanel/Money/Count", "second"},
                          {"Canvas/PausePanel/Money/Count", "second"},
                          {"Count", "second"},
                          {"/Count", "root"},
                          {"/Money/Count", nullptr},
                          {"GamePanel/Money/Count", nullptr},
                          {"Nothing", nullptr}};
    for (const Case& c : cases) {
        GameObject* found = world->find(c.path);
        if (!c.expectedTag) {
            EXPECT_EQ(found, nullptr) << c.path;
        } else {
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->tag(), c.expectedTag) << c.path;
        }
    }
}

TEST_F(Finding, BelowAnObjectIncludesInactiveChildren) {
    GameObject* canvas = world->findExact("Canvas");
    Transform* hidden = canvas->transform().find("GamePanel/Money/Count");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->gameObject().activeInHierarchy());
    // findExact reaches the inactive GamePanel, which the trailing-path find skips.
    EXPECT_EQ(&hidden->parent()->parent()->gameObject(), world->findExact("Canvas/GamePanel"));
    EXPECT_EQ(canvas->transform().find("GamePanel/Nope"), nullptr);
}

TEST_F(Finding, ByTypeSkipsInactiveUnlessAsked) {
    GameObject* panel = world->findExact("Canvas/GamePanel");
    auto* hidden = world->createObject("Hidden", &panel->transform())->addComponent<Recorder>();
    // The new Recorder is active itself but sits under an inactive panel, and that is enough to
    // hide it.
    EXPECT_EQ(world->findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world->findObjectOfType<Recorder>(true), hidden);
    EXPECT_EQ(panel->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(panel->getComponentInChildren<Recorder>(true), hidden);
}

}  // namespace

namespace {

TEST_F(Finding, ReparentingMovesAnObjectInAndOutOfTheRootsSoEveryObjectIsVisitedOnce) {
    GameObject* arrow = world->createObject("Arrow");
    GameObject* unit = world->findExact("Canvas/PausePanel");
    arrow->transform().setParent(&unit->transform());
    int visits = 0;
    // Adds 1 for arrow and 0 for other objects; 2 would mean it is still walked as a root as well
    // as under its parent.
    world->forEachObject([&](GameObject& o) { visits += &o == arrow; });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(world->findExact("Canvas/PausePanel/Arrow"), arrow);
    arrow->transform().setParent(nullptr);
    visits = 0;
    world->forEachObject([&](GameObject& o) { visits += &o == arrow; });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(world->findExact("Arrow"), arrow);
}

}  // namespace
