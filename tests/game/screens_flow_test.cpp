/*
 * Plays the real game scene through the same handlers the buttons call and checks what a player
 * would notice: which panels show, whether the clock runs, what the labels say and how much gold
 * is left. The fixture turns the panels, labels and log into plain values, so each test is a list
 * of actions with the state expected after each. Order matters within a test, since gold, language
 * and pause state carry over from one step to the next. The last two tests change the screen size
 * instead and check how the canvas and the camera follow it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/show_info.hpp"
#include "game/screens/user_interface.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "support/game_scene.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct GameScreen : RealGameScene {
    // The names of the panel groups shown, in the order of the game screen's fields.
    std::vector<std::string> shown() const {
        // The result follows the order of the list below, and ElementsAre compares in order, so
        // moving an entry here breaks the expectations of the tests.
        std::vector<std::string> names;
        for (PanelGroup* p : {ui->endPanel.get(), ui->pausePanel.get(), ui->adsPanel.get(), ui->moneyPanel.get(),
                              ui->languagePanel.get(), ui->gamePanel.get(), ui->audioPanel.get(), ui->scorePanel.get(),
                              ui->keyboardsPanel.get()}) {
            // A panel must be wholly on or wholly off; one that is half faded, or hidden but still
            // taking clicks, fails here. EXPECT is needed because the ASSERT macros cannot be used
            // in a function that returns a value.
            EXPECT_TRUE((p->alpha == 1 && p->blocksInput && p->interactable) ||
                        (p->alpha == 0 && !p->blocksInput && !p->interactable));
            if (p->alpha == 1) names.push_back(p->gameObject().name());
        }
        return names;
    }
    // A missing object or one without a Text gives a placeholder naming the path, so the
    // comparison fails with a readable message instead of going through a null pointer.
    std::string label(const char* path) const {
        GameObject* o = w->find(path);
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<no label at " + std::string(path) + ">";
    }
    // Takes a mark read earlier from log().written() and returns what was logged after it, so a
    // test can judge one click alone.
    std::vector<std::string> logSince(std::uint64_t from) const { return w->log().since(from); }
};

TEST_F(GameScreen, EachFlowShowsItsPanelsAndSetsTheClock) {
    EXPECT_THAT(shown(), ElementsAre("GamePanel", "Keyboards"));
    EXPECT_EQ(w->time().timeScale(), 1.0f);

    ui->clickPauseButton();
    EXPECT_THAT(shown(), ElementsAre("PausePanel", "MoneyPanel", "LanguagePanel", "AudioPanel", "ScorePanel"));
    EXPECT_EQ(w->time().timeScale(), 0.0f);
    EXPECT_TRUE(ui->gamePaused);

    // The mark is taken after the pause click, so the single line demanded below has to come from
    // Continue.
    const auto from = w->log().written();
    ui->clickContinueButton();
    EXPECT_THAT(logSince(from), ElementsAre("on lose ? False, money? False"));
    EXPECT_THAT(shown(), ElementsAre("GamePanel", "Keyboards"));
    EXPECT_EQ(w->time().timeScale(), 1.0f);
    EXPECT_FALSE(ui->gamePaused);
}

TEST_F(GameScreen, LosingStopsTheClockRecordsTheBestScoreAndWritesTheLoseLabels) {
    duel->currentScore = 250;
    // Far more damage than the castle can take: the hit points must stop at 0 and not go negative,
    // and the loss must follow within the call, as no frame is run before the checks.
    castle->damageCastle(10000);
    EXPECT_EQ(castle->currentHP, 0);
    EXPECT_TRUE(ui->onLoseScreen);
    EXPECT_EQ(w->time().timeScale(), 0.0f);
    // Unlike the pause screen, the lose screen leaves the score panel out.
    EXPECT_THAT(shown(), ElementsAre("EndPanel", "MoneyPanel", "LanguagePanel", "AudioPanel"));
    EXPECT_EQ(w->services().settings->getInt("Highscore"), 250);
    // The expected texts are built from the parser's own entries, so rewording a translation does
    // not break the test; only the numbers are fixed here.
    const Parser& p = *ui->parser;
    EXPECT_EQ(label("EndPanel/Score"), p.endPanelElements[0] + ":\n250");
    EXPECT_EQ(label("EndPanel/Highscore"), p.endPanelElements[1] + ":\n250");
    EXPECT_EQ(label("EndPanel/LastDefensePrice"), "180 " + p.endPanelElements[3]);
    EXPECT_EQ(label("EndPanel/AdsPayment"), "+150 " + p.endPanelElements[3]);
    // From the next frame the score refresh writes the end panel in its own words.
    w.frames(1);
    // Both wordings carry the same 250, but the caption now comes from gamePanelElements. This is
    // why the end panel's own caption has to be checked before any frame is run.
    EXPECT_EQ(label("EndPanel/Score"), p.gamePanelElements[4] + ":\n250");
}

// Tests both sides of the price: 179 gold is refused and leaves the total alone, and one more
// makes 180, which is taken down to 0.
TEST_F(GameScreen, TheLastDefenseCostsExactly180AndIsRefusedWith179) {
    castle->damageCastle(10000);
    duel->addMoney(179);
    auto from = w->log().written();
    // Continue must do nothing once the game is lost: it logs no line and the lose screen stays.
    // Otherwise it would be a free way past the loss.
    ui->clickContinueButton();
    EXPECT_TRUE(logSince(from).empty());
    EXPECT_TRUE(ui->onLoseScreen);
    // Too little gold is not a silent refusal: the ads panel takes the place of the end panel.
    ui->clickActivateLastDefenseButton();
    EXPECT_THAT(shown(), ElementsAre("AdsPanel", "MoneyPanel", "LanguagePanel", "AudioPanel", "ScorePanel"));
    EXPECT_EQ(duel->totalMoney, 179);

    duel->addMoney(1);
    from = w->log().written();
    ui->clickActivateLastDefenseButton();
    // Contains allows other lines beside this one, unlike the exact match in the pause test.
    EXPECT_THAT(logSince(from), ::testing::Contains("on lose ? True, money? True"));
    EXPECT_EQ(duel->totalMoney, 0);
    EXPECT_FALSE(ui->onLoseScreen);
    EXPECT_EQ(w->time().timeScale(), 1.0f);
    EXPECT_TRUE(castle->lastDefenseActivated);
    EXPECT_EQ(castle->currentHP, castle->getMaxHP() / 2);
    EXPECT_TRUE(castle->mortarFiring);
    w.frames(2);
    // Starting from 0 makes an achievement that is absent from the list fail the check as well.
    double progress = 0;
    for (const auto& a : w->services().gameService->achievements())
        if (a.id == "WORDHOLD_LAST_DEFENSE") progress = a.progress;
    EXPECT_EQ(progress, 101.0);
}

TEST_F(GameScreen, VideoButtonsStayDeafAndEscapeGoesBackToTheMenu) {
    for (Button* b : {ui->adButton1.get(), ui->adButton2.get(), ui->adButton3.get()}) {
        // Stops the test before a null button is used on the next line.
        ASSERT_NE(b, nullptr);
        // Switched on by hand so that the frame below has something to undo; buttons that were off
        // from the start would prove nothing.
        b->interactable = true;
    }
    w.frames(1);
    for (Button* b : {ui->adButton1.get(), ui->adButton2.get(), ui->adButton3.get()}) EXPECT_FALSE(b->interactable);
    ui->clickPauseButton();
    // The key is queued while the game is paused, so leaving for the menu must work with the time
    // scale at 0.
    w->pendingInput().addKey(KeyCode::Escape);
    w.frames(2);
    EXPECT_EQ(w->sceneName(), "Menu");
    w->loadScene("Game");
    w.frames(2);
    EXPECT_EQ(w->time().timeScale(), 1.0f);  // a game entered from a paused one runs
}

TEST_F(GameScreen, LanguageCyclingInTheGameRebindsTheLabelsAndReplacesEveryStar) {
    ui->clickChangeLanguage(true);  // English back to Turkish
    // The reference is kept across both language changes, so the parser has to be changed in place
    // and not replaced.
    const Parser& p = *ui->parser;
    EXPECT_EQ(p.currentLanguage, Language::TURKISH);
    EXPECT_EQ(label("LanguagePanel/Value"), "Türkçe");
    EXPECT_EQ(label("Keyboards/UpgradeButton/Title"), p.gamePanelElements[0]);
    // The star is the placeholder for a number in the translated text. None may be left over, and
    // the price has to stand in the text instead.
    EXPECT_THAT(label("PausePanel/Explanation_Gold"), ::testing::Not(HasSubstr("*")));
    EXPECT_THAT(label("PausePanel/Explanation_Gold"), HasSubstr("150"));
    // The on-screen keyboard has to change together with the texts: the Turkish one can be found
    // and the English one no longer can.
    EXPECT_TRUE(w->find("Keyboards/KeyboardTR"));
    EXPECT_FALSE(w->find("Keyboards/KeyboardENG"));
    // The opposite direction undoes the step, from Turkish back to English.
    ui->clickChangeLanguage(false);
    EXPECT_EQ(p.currentLanguage, Language::ENGLISH);
}

// The gold runs through the whole test: 0, then 200 added, 0 after the upgrade, 200 after the
// refund, 100 after the mortar and 50 after the slow-down. Each refusal must leave the total as it
// was.
TEST_F(GameScreen, CommandsRefuseOnTheMessageLineAndTakeGoldOnlyWhenTheyRun) {
    ShowInfo* line = w->findObjectOfType<ShowInfo>();
    const auto& errors = ui->parser->errors;
    ui->clickUpgradeButton();  // no gold
    EXPECT_EQ(line->infoText->text, errors[0]);
    duel->addMoney(200);
    ui->clickUpgradeButton();
    EXPECT_EQ(duel->totalMoney, 0);
    EXPECT_TRUE(castle->upgrading);
    // The errors table also holds the notice for an upgrade that has begun, so a text on this line
    // does not always mean a refusal.
    EXPECT_EQ(line->infoText->text, errors[5]);
    ui->clickUpgradeButton();  // cancels with a refund, silently
    EXPECT_FALSE(castle->upgrading);
    EXPECT_EQ(duel->totalMoney, 200);
    ui->clickRepairButton();  // full hit points
    EXPECT_EQ(line->infoText->text, errors[3]);
    ui->clickMortarButton();
    EXPECT_EQ(duel->totalMoney, 100);
    // The 100 gold left would pay for a second mortar, so this refusal is not about money, and its
    // message differs from errors[0]. The second slow-down below is the same case, with 50 left.
    ui->clickMortarButton();
    EXPECT_EQ(line->infoText->text, errors[4]);
    EXPECT_EQ(duel->totalMoney, 100);
    ui->clickSlowDownButton();
    EXPECT_EQ(duel->totalMoney, 50);
    ui->clickSlowDownButton();
    EXPECT_EQ(line->infoText->text, errors[4]);
}

TEST(GameScreenShape, AScreenWiderThanTwoToOneMatchesTheCanvasToItsHeight) {
    // 2400 by 1080 is about 2.22 to one and matches the height; 2160 by 1080 is exactly two to one
    // and does not, so the limit itself still counts as narrow.
    for (const auto& [width, match] : {std::pair{2400, 1.0f}, std::pair{2160, 0.0f}}) {
        GameWorld w;
        // The size is set before boot, so this covers the choice made at start-up; the resize test
        // below covers a change while the game runs.
        w->screen().set(width, 1080, 420);
        w.boot();
        w->loadScene("Game");
        w.frames(2);
        EXPECT_EQ(w->find("/Canvas")->getComponent<CanvasScaler>()->match, match) << width;
    }
}

}  // namespace

namespace {

TEST_F(GameScreen, AResizedWindowKeepsTheFieldsWidthAndTheWideScreenRule) {
    // One camera is followed through all three sizes, so each case also starts from the state the
    // last one left.
    Camera* camera = Camera::main(*w);
    struct Case {
        int width, height;
        float halfHeight, match;
    };
    // The visible half width is the half height times the aspect ratio and stays at about 8.889: 5
    // × 1920/1080, 4 × 2400/1080 and 6.666667 × 1440/1080 all give it.
    for (const Case& c :
         {Case{1920, 1080, 5.0f, 0.0f}, Case{2400, 1080, 4.0f, 1.0f}, Case{1440, 1080, 6.666667f, 0.0f}}) {
        w->screen().set(c.width, c.height, 420);
        w.frames(1);
        // The tolerance is for 6.666667, which is a rounded value.
        EXPECT_NEAR(camera->orthographicSize, c.halfHeight, 1e-4) << c.width;
        EXPECT_EQ(w->find("/Canvas")->getComponent<CanvasScaler>()->match, c.match) << c.width;
    }
}

}  // namespace
