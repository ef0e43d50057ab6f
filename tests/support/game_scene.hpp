#pragma once

#include <gtest/gtest.h>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/screens/user_interface.hpp"
#include "support/game_world.hpp"

namespace wh::test {

// The real game scene, booted as a player reaches it, with the three components most tests look at.
struct RealGameScene : ::testing::Test {
    GameWorld w;
    UserInterface* ui = nullptr;
    GameManager* duel = nullptr;
    Castle* castle = nullptr;

    void SetUp() override {
        w.boot();
        w->loadScene("Game");
        w.frames(2);
        ui = w->findObjectOfType<UserInterface>();
        duel = w->findObjectOfType<GameManager>();
        castle = w->findObjectOfType<Castle>();
        ASSERT_TRUE(ui && duel && castle);
    }
};

}  // namespace wh::test
