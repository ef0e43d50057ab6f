#pragma once

#include "game/wordhold_application.hpp"
#include "platform/app/platform_types.hpp"
#include "support/test_world.hpp"

namespace wh::test {

// A headless world with the engine's and the game's types, over a fixture folder (tests/fixtures/NAME)
// or, with NAME "", over the game's own scenes; resources are always the shipped ones unless the fixture
// has its own resources/ folder.
struct GameWorld : TestWorld {
    explicit GameWorld(const std::string& fixture = "", WorldOptions extra = {})
        : TestWorld(fixture, options(fixture, std::move(extra))) {
        registerPlatformTypes(*world, true);
        registerGameTypes(*world);
    }
    // Boots as the game does: the boot scene, then frames until the menu has had its first frame.
    void boot() {
        world->loadSceneNow(world->buildScenes().front());
        for (int i = 0; i < 5 && world->sceneName() != "Menu"; ++i) frames(1);
        frames(1);
    }
    static WorldOptions options(const std::string& fixture, WorldOptions o) {
        o.sceneRoot = fixture.empty() ? sourcePath("scenes") : fixturePath(fixture);
        const auto own = fixturePath(fixture) / "resources";
        o.resourceRoots = {};
        if (!fixture.empty() && std::filesystem::exists(own)) o.resourceRoots.push_back(own);
        o.resourceRoots.push_back(sourcePath("resources"));
        o.achievementIds = wordholdApplication().achievementIds;
        return o;
    }
};

}  // namespace wh::test
