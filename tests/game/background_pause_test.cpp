/*
 * Checks what window events do to a running game: going to the background brings up the pause
 * screen and stops time until the player continues, while the lose screen and the menu are left as
 * they are. The fixture boots a world and loads the Game scene, and its events go straight to
 * handleWindowFocus instead of through SDL's queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/screens/user_interface.hpp"
#include "game/wordhold_application.hpp"
#include "platform/app/window_desktop.hpp"
#include "platform/ui/panel_group.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

SDL_WindowEvent windowEvent(SDL_WindowEventID id) {
    SDL_WindowEvent e{};
    e.type = SDL_WINDOWEVENT;
    e.event = static_cast<Uint8>(id);
    return e;
}

// All three values must agree, so a panel that is still fading or lets presses through does not
// count as shown.
bool shown(const Ref<PanelGroup>& p) { return p && p->alpha == 1 && p->blocksInput && p->interactable; }

// The real game scene, reached from the menu, with the game's own application hooks; the window's events
// are made up as SDL would deliver them.
struct BackgroundPause : ::testing::Test {
    GameWorld w;
    Application app = wordholdApplication();
    UserInterface* ui = nullptr;

    void SetUp() override {
        w.boot();
        w->loadScene("Game");
        // The interface belongs to the loaded scene, so the frames have to run before it is looked
        // up.
        w.frames(2);
        ui = w->findObjectOfType<UserInterface>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_TRUE(ui);
    }
    void send(SDL_WindowEventID id) { handleWindowFocus(windowEvent(id), *w.world, app); }
    bool onPauseScreen() const {
        return ui->gamePaused && w->time().timeScale() == 0 && shown(ui->pausePanel) && !shown(ui->gamePanel) &&
               !shown(ui->keyboardsPanel);
    }
};

TEST_F(BackgroundPause, FocusLostShowsThePauseScreenAndFocusRegainedLeavesItUntilContinue) {
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(onPauseScreen());
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    send(SDL_WINDOWEVENT_RESTORED);
    // Gives a resume that comes some frames late the time to show itself.
    w.frames(30);
    EXPECT_TRUE(onPauseScreen()) << "coming back must not resume by itself";
    ui->clickContinueButton();
    w.frames(1);
    EXPECT_FALSE(ui->gamePaused);
    EXPECT_EQ(w->time().timeScale(), 1.0f);
    EXPECT_TRUE(shown(ui->gamePanel));
    EXPECT_TRUE(shown(ui->keyboardsPanel));
}

TEST_F(BackgroundPause, OnlyGoingAwayPauses) {
    struct Case {
        SDL_WindowEventID id;
        bool pauses;
    };
    // The first three events take the window away from the player; the others bring it back or
    // leave it in view.
    for (const Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, true}, Case{SDL_WINDOWEVENT_MINIMIZED, true},
                         Case{SDL_WINDOWEVENT_HIDDEN, true}, Case{SDL_WINDOWEVENT_FOCUS_GAINED, false},
                         Case{SDL_WINDOWEVENT_RESTORED, false}, Case{SDL_WINDOWEVENT_SHOWN, false},
                         Case{SDL_WINDOWEVENT_MOVED, false}, Case{SDL_WINDOWEVENT_SIZE_CHANGED, false},
                         Case{SDL_WINDOWEVENT_LEAVE, false}, Case{SDL_WINDOWEVENT_EXPOSED, false}}) {
        send(c.id);
        // Checked before a frame runs, so the pause has to take effect within the event call
        // itself.
        EXPECT_EQ(onPauseScreen(), c.pauses) << "window event " << static_cast<int>(c.id);
        // Each case has to start from a running game: a pause left over would fail the next case
        // that expects none and hide a missing one.
        if (ui->gamePaused) ui->clickContinueButton();
        w.frames(1);
    }
}

TEST_F(BackgroundPause, TheLoseScreenStaysAsItIs) {
    ui->lose();
    w.frames(1);
    // Makes sure that the lose screen is up before the event; otherwise the checks below would say
    // nothing.
    ASSERT_TRUE(shown(ui->endPanel));
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    w.frames(1);
    EXPECT_TRUE(ui->onLoseScreen);
    EXPECT_TRUE(shown(ui->endPanel));
    EXPECT_FALSE(shown(ui->pausePanel));
}

// Does without the fixture, whose set-up leaves the menu for the Game scene.
TEST(BackgroundPauseInTheMenu, LeavesTheMenuRunning) {
    GameWorld w;
    w.boot();
    handleWindowFocus(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *w.world, wordholdApplication());
    w.frames(1);
    EXPECT_EQ(w->sceneName(), "Menu");
    EXPECT_EQ(w->time().timeScale(), 1.0f);
}

}  // namespace
