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
    void SetUp() override { registerFixtureTypes(*world); }
};

struct BrokenScene {
    const char* scene;
    const char* expected;
};

class BrokenScenes : public SceneLoading, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, FailWithTheFileTheObjectPathAndTheReasonAndKeepTheOldScene) {
    world->loadSceneNow("First");
    world->loadSceneNow(GetParam().scene);
    const std::string& error = world->lastLoadError();
    EXPECT_THAT(error, HasSubstr(std::string(GetParam().scene) + ".json"));
    EXPECT_THAT(error, HasSubstr(GetParam().expected));
    EXPECT_EQ(world->sceneName(), "First");
    EXPECT_NE(world->findExact("A"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScenes,
    ::testing::Values(BrokenScene{"BadType", "object 'Top/Inner': unknown component type 'NoSuchThing'"},
                      BrokenScene{"BadField", "object 'Top': Recorder: unknown field 'lable'"},
                      BrokenScene{"BadRef", "no object at path 'Nowhere/At/All'"},
                      BrokenScene{"BadTemplate", "missing template 'templates/missing'"},
                      BrokenScene{"BadValue", "field 'label': expected a string"},
                      BrokenScene{"Truncated", "parse error"},
                      BrokenScene{"NoSuchScene", "no scene named 'NoSuchScene'"}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.scene); });

TEST_F(SceneLoading, ObjectKeysSetTransformTagLayerAndActivity) {
    world->loadSceneNow("First");
    GameObject* d = world->findExact("C/D");
    // C stands at (1, 2) turned by 90 degrees, so D's local (1, 0) lands at (1, 3).
    EXPECT_NEAR(d->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(d->transform().position().y, 3.0f, 1e-5f);
    EXPECT_FALSE(world->findExact("B")->activeSelf());
    EXPECT_EQ(world->layerIndex("Dead"), 1);
}

}  // namespace
