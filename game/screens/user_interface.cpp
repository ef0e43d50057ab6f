/*
 * Runs the game screen: it moves between play, pause and loss, shows the panels that belong to
 * each and writes their labels. The states rest on the time scale, `gamePaused` and
 * `onLoseScreen`: pausing and losing stop the time, and `clickContinueButton` starts it again.
 * Each change of view hides all the panels and then shows its own set. `awake` finds the castle,
 * the game manager and the parser before it calls `setLanguage`, which reads all three. The audio
 * and language settings go through `audio_switches`, as in the menu.
 */
#include "game/screens/user_interface.hpp"

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/duel/word_bank.hpp"
#include "game/helper.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/main_menu.hpp"
#include "game/screens/show_info.hpp"
#include "game/services/canvas_rate.hpp"
#include "game/services/leaderboard.hpp"
#include "game/typist/local_board_view.hpp"
#include "game/typist/typing_report.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace wh {

namespace {

// Copies the text character by character and puts `by` in place of each star: with "50", "Get *
// gold" becomes "Get 50 gold". A text without a star comes back unchanged, and a star inside `by`
// is not expanded again.
std::string replaceStars(const std::string& text, const std::string& by) {
    std::string out;
    for (char c : text) {
        if (c == '*')
            out += by;
        else
            out += c;
    }
    return out;
}

const char* trueFalse(bool v) { return v ? "True" : "False"; }

}  // namespace

void UserInterface::describe(Fields& f) {
    f.ref("castle", castle);
    f.ref("gameManager", gameManager);
    f.asset("spendMoneySound", spendMoneySound);
    f.asset("repairSound", repairSound);
    f.asset("soundIconOn", soundIconOn);
    f.asset("soundIconOff", soundIconOff);
    f.asset("musicIconOn", musicIconOn);
    f.asset("musicIconOff", musicIconOff);
    f.ref("soundPlayer", soundPlayer);
    f.value("gamePaused", gamePaused);
    f.requiredRef("endPanel", endPanel);
    f.requiredRef("pausePanel", pausePanel);
    f.requiredRef("adsPanel", adsPanel);
    f.requiredRef("moneyPanel", moneyPanel);
    f.requiredRef("languagePanel", languagePanel);
    f.requiredRef("gamePanel", gamePanel);
    f.requiredRef("audioPanel", audioPanel);
    f.requiredRef("scorePanel", scorePanel);
    f.requiredRef("keyboardsPanel", keyboardsPanel);
    f.ref("parser", parser);
    f.ref("showInfo", showInfo);
    f.requiredRef("adButton1", adButton1);
    f.requiredRef("adButton2", adButton2);
    f.requiredRef("adButton3", adButton3);
    f.value("onLoseScreen", onLoseScreen);
    f.ref("keyboards", keyboards);
    f.requiredRef("upgradeTitle", upgradeTitle);
    f.requiredRef("repairTitle", repairTitle);
    f.requiredRef("slowTitle", slowTitle);
    f.requiredRef("mortarTitle", mortarTitle);
    f.requiredRef("scoreTitle", scoreTitle);
    f.requiredRef("waveNoTitle", waveNoTitle);
    f.requiredRef("lifeBarTitle", lifeBarTitle);
    f.requiredRef("pauseGoldText", pauseGoldText);
    f.requiredRef("adsErrorText", adsErrorText);
    f.requiredRef("adsGoldText", adsGoldText);
    f.requiredRef("endTitle", endTitle);
    f.requiredRef("endExplanation", endExplanation);
    f.requiredRef("languageTitle", languageTitle);
    f.requiredRef("languageValue", languageValue);
    f.requiredRef("leaderboardTitle", leaderboardTitle);
    f.requiredRef("achievementsTitle", achievementsTitle);
    f.requiredRef("moneyTitle", moneyTitle);
    f.requiredRef("endScoreText", endScoreText);
    f.requiredRef("endHighscoreText", endHighscoreText);
    f.requiredRef("lastDefensePriceText", lastDefensePriceText);
    f.requiredRef("adsPaymentText", adsPaymentText);
    f.requiredRef("musicButtonImage", musicButtonImage);
    f.requiredRef("soundButtonImage", soundButtonImage);
}

// Each operation name is a string of its own, so renaming a method in the code does not rename its
// operation.
void UserInterface::operations(Operations& o) {
    o.add("lose", &UserInterface::lose);
    o.add("clickPauseButton", &UserInterface::clickPauseButton);
    o.add("clickContinueButton", &UserInterface::clickContinueButton);
    o.add("clickActivateLastDefenseButton", &UserInterface::clickActivateLastDefenseButton);
    o.add("clickRestartButton", &UserInterface::clickRestartButton);
    o.add("clickBackButton", &UserInterface::clickBackButton);
    o.add("clickMusicButton", &UserInterface::clickMusicButton);
    o.add("clickSoundButton", &UserInterface::clickSoundButton);
    o.add("changeMusic", &UserInterface::changeMusic);
    o.add("changeSound", &UserInterface::changeSound);
    o.add("clickChangeLanguage", &UserInterface::clickChangeLanguage);
    o.add("setLanguage", &UserInterface::setLanguage);
    o.add("hidePanels", &UserInterface::hidePanels);
    o.add("manageAdButtons", &UserInterface::manageAdButtons);
    o.add("clickWatchAdsButton", &UserInterface::clickWatchAdsButton);
    o.add("playMoneySound", &UserInterface::playMoneySound);
    o.add("clickAchievementButton", &UserInterface::clickAchievementButton);
    o.add("ClickLeaderboardButton", &UserInterface::ClickLeaderboardButton);
    // The four castle commands registered from here on have their bodies in castle_commands.cpp.
    o.add("clickUpgradeButton", &UserInterface::clickUpgradeButton);
    o.add("clickRepairButton", &UserInterface::clickRepairButton);
    o.add("clickMortarButton", &UserInterface::clickMortarButton);
    o.add("clickSlowDownButton", &UserInterface::clickSlowDownButton);
    o.add("activateKeyboard", &UserInterface::activateKeyboard);
}

void UserInterface::awake() {
    // Pause and loss set the scale to 0, and neither the restart nor the back button resets it
    // before loading a scene, so the game screen begins by setting it to 1.
    world().time().setTimeScale(1);
    castle = world().findObjectOfType<Castle>();
    gameManager = world().findObjectOfType<GameManager>();
    soundPlayer = getComponent<AudioSource>();

    SettingsStore& settings = *world().services().settings;
    changeMusic(settings.getInt("MusicEnabled"));
    changeSound(settings.getInt("SoundEnabled"));

    // The parser has to be in place before setLanguage, which dereferences it at once. The castle
    // and the game manager were looked up above, so the titles can already follow their state.
    parser = world().findObjectOfType<Parser>(true);
    showInfo = world().findObjectOfType<ShowInfo>();
    setLanguage();

    const Screen& screen = world().screen();
    // Exactly 2:1 does not count as wide: 2160 by 1080 keeps the scene's match, while 2340 by 1080
    // is 2.17 and gets 1.
    if (static_cast<float>(screen.width()) / static_cast<float>(screen.height()) > 2.0f)
        if (auto* scaler = getComponent<CanvasScaler>()) scaler->match = 1.0f;

    // Hiding everything first means that play opens with just these two panels, whatever the scene
    // had visible.
    hidePanels();
    showPanel(gamePanel.get());
    showPanel(keyboardsPanel.get());
}

void UserInterface::update() {
    manageAdButtons();
    // No state is tested here, so Escape leads to the menu from play, pause and the loss screen
    // alike.
    if (world().input().getKeyDown(KeyCode::Escape)) world().loadScene("Menu");
}

// Names all nine panels, so a view only has to list the ones it wants. A new panel must be added
// here too, or it would stay up when the view changes.
void UserInterface::hidePanels() {
    for (PanelGroup* p : {endPanel.get(), pausePanel.get(), adsPanel.get(), moneyPanel.get(), languagePanel.get(),
                          gamePanel.get(), audioPanel.get(), scorePanel.get(), keyboardsPanel.get()})
        if (p) p->set(0, false, false);
}

void UserInterface::showPanel(PanelGroup* panel) {
    if (panel) panel->set(1, true, true);
}

// Called from update on each frame, so the three ad buttons go back to disabled even if something
// enables one in between.
void UserInterface::manageAdButtons() {
    for (Button* b : {adButton1.get(), adButton2.get(), adButton3.get()})
        if (b) b->interactable = false;
}

void UserInterface::lose() {
    world().time().setTimeScale(0);
    gamePaused = true;
    // While this is set, clickContinueButton charges for the last defence instead of simply
    // resuming.
    onLoseScreen = true;
    // The score is recorded before getHighScore is read for the end panel below, so the panel
    // shows the best score as it stands after this game.
    gameManager->recordHighscore();
    if (TypingReport* report = world().findObjectOfType<TypingReport>()) report->gameOver();
    hidePanels();
    for (PanelGroup* p : {languagePanel.get(), audioPanel.get(), endPanel.get(), moneyPanel.get()}) showPanel(p);
    if (CanvasRate* rate = world().findObjectOfType<CanvasRate>()) rate->Show();

    const auto& end = parser->endPanelElements;
    endScoreText->text = end[0] + ":\n" + std::to_string(gameManager->currentScore);
    endHighscoreText->text = end[1] + ":\n" + std::to_string(gameManager->getHighScore());
    // Entry 3 follows both amounts as their unit; setLanguage uses the same entry as the money
    // title.
    lastDefensePriceText->text = std::to_string(Helper::LAST_DEFENSE_COST) + " " + end[3];
    adsPaymentText->text = "+" + std::to_string(Helper::NORMAL_ADS_PAY) + " " + end[3];
}

// Leaves `onLoseScreen` alone, so continuing after a pause during play costs nothing.
void UserInterface::clickPauseButton() {
    world().time().setTimeScale(0);
    gamePaused = true;
    hidePanels();
    for (PanelGroup* p : {moneyPanel.get(), pausePanel.get(), languagePanel.get(), audioPanel.get(), scorePanel.get()})
        showPanel(p);
}

// Serves both the pause and the loss screen. From a pause it just resumes; after a loss it resumes
// only if the last defence can be paid for, and then buys it.
void UserInterface::clickContinueButton() {
    const bool enoughGold = gameManager->hasMoney(Helper::LAST_DEFENSE_COST);
    // Leaves before anything has changed: the time stays stopped and the loss panels stay up.
    if (onLoseScreen && !enoughGold) return;
    world().log().write(std::string("on lose ? ") + trueFalse(onLoseScreen) + ", money? " + trueFalse(enoughGold));
    world().time().setTimeScale(1);
    gamePaused = false;
    hidePanels();
    showPanel(gamePanel.get());
    showPanel(keyboardsPanel.get());
    // The early return has already ruled out a loss without enough gold, so on the loss screen
    // this branch is certain to run, and after a pause it is skipped.
    if (onLoseScreen && enoughGold) {
        if (soundPlayer) soundPlayer->playOneShot(repairSound);
        castle->activateLastDefense();
        if (Leaderboard* reporter = world().findObjectOfType<Leaderboard>())
            reporter->ReportAchievementProgress("WORDHOLD_LAST_DEFENSE", 1, 1);
        gameManager->decreaseMoney(Helper::LAST_DEFENSE_COST);
    }
    // Cleared last because the purchase above depends on it; cleared any earlier, the game would
    // resume with no last defence and no charge.
    onLoseScreen = false;
}

void UserInterface::clickActivateLastDefenseButton() {
    if (gameManager->hasMoney(Helper::LAST_DEFENSE_COST)) {
        // The purchase is left to clickContinueButton, which checks the gold again and takes the
        // price, so nothing is deducted here.
        clickContinueButton();
        return;
    }
    // Without the gold the ads panel takes the place of the end panel. The time scale and
    // `onLoseScreen` are not touched, so the game stays stopped and the last defence can still be
    // bought once there is enough gold.
    hidePanels();
    for (PanelGroup* p : {languagePanel.get(), audioPanel.get(), scorePanel.get(), moneyPanel.get(), adsPanel.get()})
        showPanel(p);
}

void UserInterface::clickRestartButton() { world().loadScene("Game"); }
void UserInterface::clickBackButton() { world().loadScene("Menu"); }

void UserInterface::clickMusicButton() {
    // Uses the same key as the menu's music switch, so a choice made on one screen holds on the
    // other.
    const std::int32_t value = audio_switches::flipped(world(), "MusicEnabled");
    changeMusic(value);
    world().services().settings->setInt("MusicEnabled", value);
}

void UserInterface::clickSoundButton() {
    const std::int32_t value = audio_switches::flipped(world(), "SoundEnabled");
    changeSound(value);
    world().services().settings->setInt("SoundEnabled", value);
}

// Does not store the value, since awake passes in what it has just read from the settings;
// clickMusicButton does the storing.
void UserInterface::changeMusic(std::int32_t musicEnabledInt) {
    audio_switches::applyMusic(world(), musicEnabledInt != 0);
    musicButtonImage->sprite = musicEnabledInt == 1 ? musicIconOn : musicIconOff;
}

void UserInterface::changeSound(std::int32_t soundEnabledInt) {
    audio_switches::applySound(world(), soundEnabledInt == 1);
    soundButtonImage->sprite = soundEnabledInt == 1 ? soundIconOn : soundIconOff;
}

void UserInterface::clickChangeLanguage(bool left) {
    // The parser must change language before setLanguage runs, as the labels and the choice of
    // keyboard are both taken from it.
    audio_switches::stepToLoadableLanguage(world(), *parser, left);
    world().findObjectOfType<WordBank>(true)->setWordBank();
    setLanguage();
}

// Rewrites the labels from the parser's tables by fixed position, so the order of the entries is
// part of the contract with the language files. It runs in awake and after each change of
// language.
void UserInterface::setLanguage() {
    const Parser& p = *parser;
    const std::string pay = std::to_string(Helper::NORMAL_ADS_PAY);
    // A running upgrade or repair keeps its stop title: the next press of its button stops it.
    upgradeTitle->text = p.gamePanelElements[castle && castle->upgrading ? 7 : 0];
    // Entry 7 is the stop title shared by both buttons, and entries 0 and 1 are their ordinary
    // titles. A missing castle counts as idle.
    repairTitle->text = p.gamePanelElements[castle && castle->repairing ? 7 : 1];
    slowTitle->text = p.gamePanelElements[2];
    mortarTitle->text = p.gamePanelElements[3];
    scoreTitle->text = p.gamePanelElements[4];
    waveNoTitle->text = p.gamePanelElements[5];
    lifeBarTitle->text = p.gamePanelElements[6];
    // The language's number serves as the keyboard's index, so `keyboards` must be listed in the
    // order of the Language enum.
    activateKeyboard(static_cast<std::int32_t>(p.currentLanguage));
    // The translated text marks the place of the amount with a star, so each language can put the
    // number where its grammar needs it.
    pauseGoldText->text = replaceStars(p.pausePanelElements[0], pay);
    adsErrorText->text = p.adsPanelElements[0];
    adsGoldText->text = replaceStars(p.adsPanelElements[1], pay);
    endTitle->text = p.endPanelElements[2];
    endExplanation->text = p.endPanelElements[4];
    // These titles come from the menu's table, where entries 1, 3 and 4 are the same labels that
    // the main menu shows.
    languageTitle->text = p.mainMenuElements[1];
    languageValue->text = p.currentLanguageName;
    leaderboardTitle->text = p.mainMenuElements[3];
    achievementsTitle->text = p.mainMenuElements[4];
    moneyTitle->text = p.endPanelElements[3];
    if (gameManager) gameManager->ChangePowerupTitles(true);
}

void UserInterface::activateKeyboard(std::int32_t index) {
    // All keyboards are switched off first, so at most one is active afterwards, whichever was on
    // before.
    for (auto& k : keyboards)
        if (k) k->setActive(false);
    // A keyboard for every language is scene data; an index without one shows none.
    if (index >= 0 && index < static_cast<std::int32_t>(keyboards.size()) && keyboards[static_cast<std::size_t>(index)])
        keyboards[static_cast<std::size_t>(index)]->setActive(true);
}

void UserInterface::playMoneySound() {
    // awake takes the player from this same object; without an AudioSource there the call does
    // nothing.
    if (soundPlayer) soundPlayer->playOneShot(spendMoneySound);
}

void UserInterface::ClickLeaderboardButton() { openLocalBoard(world()); }

void UserInterface::clickAchievementButton() { world().findObjectOfType<Leaderboard>()->showAchievements(); }

}  // namespace wh
