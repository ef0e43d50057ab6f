/*
 * Loads the game's data files through the engine, so that a broken scene, template or animator
 * controller is caught by name. Scenes come from the build list, the other two from whatever lies
 * in their folders, so a new file there is tested without a change here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/animation/animator_controller.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// Gives the names without ".json", as the asset paths below need them. They are sorted because
// directory order is unspecified.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sourcePath("scenes/" + folder)))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every scene of the build loads: every type, field, reference, template and asset it names exists.
TEST(SceneFiles, EveryBuildSceneLoads) {
    GameWorld world;
    ASSERT_EQ(world->buildScenes(), (std::vector<std::string>{"Boot", "Menu", "Game"}));
    for (const std::string& scene : world->buildScenes()) {
        world->loadSceneNow(scene);
        // Load errors are read from the world after each load.
        EXPECT_EQ(world->lastLoadError(), "") << scene;
        EXPECT_EQ(world->sceneName(), scene);
    }
}

TEST(SceneFiles, EveryTemplateCanBeCopied) {
    GameWorld world;
    world.boot();
    world->loadSceneNow("Game");
    for (const std::string& name : filesIn("templates")) {
        SCOPED_TRACE(name);
        // Stays null if the copying throws, so both checks then fail.
        GameObject* copy = nullptr;
        EXPECT_NO_THROW(copy = world->instantiate(world->prefab("templates/" + name), {0, 0, 0}, 0));
        EXPECT_NE(copy, nullptr);
    }
}

TEST(SceneFiles, EveryAnimatorControllerParses) {
    GameWorld world;
    for (const std::string& name : filesIn("animations")) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(world->asset<AnimatorController>("animations/" + name));
    }
}

}  // namespace
