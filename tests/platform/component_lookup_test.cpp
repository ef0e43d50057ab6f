#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// A small family: lookups by a base class must find derived components, and by a sibling must not.
struct Shape : Component {};
struct Round : Shape {
    void update() override {}
};
struct Ball : Round {};
struct Label : Component {
    void fixedUpdate() override {}
};
// Not a component: asked for through a component, as an interface would be.
struct Listener {
    virtual ~Listener() = default;
};
struct Speaker : Component, Listener {};

template <class T>
bool castFinds(Component* c) {
    return componentCast<T>(c) != nullptr;
}

TEST(ComponentLookup, TheTableAnswersAsDynamicCastDoesForEveryPairTwice) {
    Shape shape;
    Round round;
    Ball ball;
    Label label;
    Speaker speaker;
    std::vector<Component*> all{&shape, &round, &ball, &label, &speaker};
    // Twice: the first answer is worked out, the second read from the table.
    for (int pass = 0; pass < 2; ++pass) {
        for (Component* c : all) {
            SCOPED_TRACE(std::string(typeid(*c).name()) + " pass " + std::to_string(pass));
            EXPECT_EQ(castFinds<Shape>(c), dynamic_cast<Shape*>(c) != nullptr);
            EXPECT_EQ(castFinds<Round>(c), dynamic_cast<Round*>(c) != nullptr);
            EXPECT_EQ(castFinds<Ball>(c), dynamic_cast<Ball*>(c) != nullptr);
            EXPECT_EQ(castFinds<Label>(c), dynamic_cast<Label*>(c) != nullptr);
            EXPECT_EQ(castFinds<const Round>(c), dynamic_cast<const Round*>(c) != nullptr);
            EXPECT_EQ(componentCast<Listener>(c), dynamic_cast<Listener*>(c));
            EXPECT_EQ(componentCast<Component>(c), c);
        }
    }
    // The pointer is the object itself, not merely non-null.
    EXPECT_EQ(componentCast<Round>(static_cast<Component*>(&ball)), static_cast<Round*>(&ball));
    EXPECT_EQ(componentCast<Ball>(static_cast<const Component*>(&ball)), &ball);
    EXPECT_EQ(componentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentLookup, RegisteredTypesKnowWhichHooksTheyHave) {
    ComponentRegistry registry;
    struct Case {
        const ComponentType& type;
        bool updates;
        bool fixedUpdates;
    };
    const Case cases[] = {
        {registry.add<Shape>("Shape"), false, false},
        {registry.add<Round>("Round"), true, false},
        {registry.add<Ball>("Ball"), true, false},  // inherits Round's update()
        {registry.add<Label>("Label"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name);
        EXPECT_EQ(c.type.updates, c.updates);
        EXPECT_EQ(c.type.fixedUpdates, c.fixedUpdates);
    }
}

// Counts its hooks, to see which the frame calls.
struct Counter : Component {
    int starts = 0;
    int updates = 0;
    void start() override { ++starts; }
    void update() override { ++updates; }
};

TEST(ComponentLookup, AComponentStartsOnceWhenItFirstTakesPartHoweverLateThatIs) {
    TestWorld world{"core"};
    world->registry().add<Counter>("Counter");
    GameObject* parent = world->createObject("Parent");
    GameObject* child = world->createObject("Child", &parent->transform());
    auto* disabled = world->createObject("Disabled")->addComponent<Counter>();
    disabled->setEnabled(false);
    auto* inactive = child->addComponent<Counter>();
    parent->setActive(false);
    world.frames(3);
    EXPECT_EQ(disabled->starts, 0);
    EXPECT_EQ(inactive->starts, 0);

    disabled->setEnabled(true);
    parent->setActive(true);
    world.frames(1);
    EXPECT_EQ(disabled->starts, 1);
    EXPECT_EQ(inactive->starts, 1);
    EXPECT_EQ(inactive->updates, 1);

    // Switched off and on again: no second start.
    parent->setActive(false);
    disabled->setEnabled(false);
    world.frames(1);
    parent->setActive(true);
    disabled->setEnabled(true);
    world.frames(2);
    EXPECT_EQ(disabled->starts, 1);
    EXPECT_EQ(inactive->starts, 1);
    EXPECT_EQ(inactive->updates, 3);
}

}  // namespace
