/*
 * Loads scenes by name into a fresh test world and checks what results: objects, transforms and
 * resolved references on success, an error text and the untouched previous scene on failure. Load
 * failures are read from lastLoadError(), while setting a single field through Fields reports by
 * throwing FieldError. The reference tests cover both routes, since a required reference has to
 * hold in either.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recorder.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

struct SceneLoading : ::testing::Test {
    TestWorld world{"core"};
    // Runs before each test body, so the types are registered before any scene is loaded.
    void SetUp() override { registerFixtureTypes(*world); }
};

// One failing load: the scene's name, which also serves as the test's name, and a fragment the
// error must contain.
struct BrokenScene {
    const char* scene;
    const char* expected;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from SceneLoading.
class BrokenScenes : public SceneLoading, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, FailWithTheFileTheObjectPathAndTheReasonAndKeepTheOldScene) {
    // A good scene goes first, so that the failed load has something to leave in place.
    world->loadSceneNow("First");
    world->loadSceneNow(GetParam().scene);
    const std::string& error = world->lastLoadError();
    // The file name is required in every case, even for NoSuchScene, where the reason is that no
    // such scene exists.
    EXPECT_THAT(error, HasSubstr(std::string(GetParam().scene) + ".json"));
    EXPECT_THAT(error, HasSubstr(GetParam().expected));
    EXPECT_EQ(world->sceneName(), "First");
    // The scene's name alone could survive a half-done load, so one of its objects is looked up
    // too.
    EXPECT_NE(world->findExact("A"), nullptr);
}

// Each scene name becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScenes,
    ::testing::Values(BrokenScene{"BadType", "object 'Top/Inner': unknown component type 'NoSuchThing'"},
                      BrokenScene{"BadField", "object 'Top': Recorder: unknown field 'lable'"},
                      BrokenScene{"BadRef", "no object at path 'Nowhere/At/All'"},
                      BrokenScene{"BadTemplate", "missing template 'templates/missing'"},
                      BrokenScene{"BadValue", "field 'label': expected a string"},
                      BrokenScene{"Truncated", "parse error"},
                      BrokenScene{"NeedyWithoutPartner",
                                  "object 'Top': Needy: field 'partner': a required reference names no object"},
                      BrokenScene{"NeedyPartnerNull",
                                  "object 'Top/Inner': Needy: field 'partner': a required reference names no object"},
                      BrokenScene{"NeedyCrewGap", "object 'Top': Needy: field 'crew': a required list of references"},
                      BrokenScene{"NeedyInTemplate", "object 'NeedyAlone/Inside': Needy: field 'partner'"},
                      BrokenScene{"NoSuchScene", "no scene named 'NoSuchScene'"}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.scene); });

TEST_F(SceneLoading, ObjectKeysSetTransformTagLayerAndActivity) {
    world->loadSceneNow("First");
    GameObject* d = world->findExact("C/D");
    // C stands at (1, 2) turned by 90 degrees, so D's local (1, 0) lands at (1, 3).
    EXPECT_NEAR(d->transform().position().x, 1.0f, 1e-5f);
    // Compared with a tolerance because a quarter turn in floating point need not give exact zeros
    // and ones.
    EXPECT_NEAR(d->transform().position().y, 3.0f, 1e-5f);
    EXPECT_FALSE(world->findExact("B")->activeSelf());
    EXPECT_EQ(world->layerIndex("Dead"), 1);
}

// Required references resolve as any other, in a scene from the root and in a template inside the copy.
TEST_F(SceneLoading, RequiredReferencesResolveInScenesAndTemplates) {
    world->loadSceneNow("Needy");
    // Stops here if the load failed, as the lookups below are dereferenced unchecked.
    ASSERT_EQ(world->lastLoadError(), "");
    const auto* top = world->findExact("Top")->getComponent<Needy>();
    ASSERT_NE(top->partner.get(), nullptr);
    EXPECT_EQ(top->partner->label, "mate");
    ASSERT_EQ(top->crew.size(), 2u);
    // A reference may name the object that holds it: Top is in its own crew.
    EXPECT_EQ(top->crew[1].get(), world->findExact("Top"));
    EXPECT_FALSE(top->friendly);
    const auto* copy = world->findExact("NeedyPair")->getComponent<Needy>();
    EXPECT_EQ(copy->partner->label, "copy mate");
    // Inside the template's copy the reference leads to the copy's own root.
    EXPECT_EQ(copy->crew.at(0).get(), world->findExact("NeedyPair"));
}

// A script's `set` names one field: the others stay as they are, but a required one cannot be emptied.
TEST_F(SceneLoading, SettingOneFieldLeavesRequiredReferencesAloneButCannotClearThem) {
    world->loadSceneNow("Needy");
    auto* needy = world->findExact("Top")->getComponent<Needy>();
    FieldContext context;
    context.world = &*world;
    const Json mood = {{"mood", 3}};
    Fields setMood = Fields::reader(mood, context);
    // The partner key is absent here, which leaves the field alone. In a scene load a required
    // reference that names no object is an error.
    EXPECT_NO_THROW(needy->describe(setMood));
    EXPECT_EQ(needy->mood, 3);
    EXPECT_NE(needy->partner.get(), nullptr);
    const Json clear = {{"partner", nullptr}};
    Fields setPartner = Fields::reader(clear, context);
    // An explicit null, unlike an absent key, asks for the reference to be emptied and is refused.
    EXPECT_THROW(needy->describe(setPartner), FieldError);
    // The refused change must also leave the old reference in place, not merely throw after
    // clearing it.
    EXPECT_NE(needy->partner.get(), nullptr);
}

}  // namespace
