#pragma once

#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel_group.hpp"

namespace wh {

class Castle;
class GameManager;
class Image;
class Parser;
class Text;
class ShowInfo;

// The game screen: the clock during play, the nine panel groups and the flows between them, the last
// defense, the audio and language switches, the label binding and the four castle commands.
class UserInterface : public Component {
  public:
    Ref<Castle> castle;
    Ref<GameManager> gameManager;
    Asset<AudioClip> spendMoneySound;
    Asset<AudioClip> repairSound;
    Asset<Sprite> soundIconOn;
    Asset<Sprite> soundIconOff;
    Asset<Sprite> musicIconOn;
    Asset<Sprite> musicIconOff;
    Ref<AudioSource> soundPlayer;
    bool gamePaused = false;
    Ref<PanelGroup> endPanel;
    Ref<PanelGroup> pausePanel;
    Ref<PanelGroup> adsPanel;
    Ref<PanelGroup> moneyPanel;
    Ref<PanelGroup> languagePanel;
    Ref<PanelGroup> gamePanel;
    Ref<PanelGroup> audioPanel;
    Ref<PanelGroup> scorePanel;
    Ref<PanelGroup> keyboardsPanel;
    Ref<Parser> parser;
    Ref<ShowInfo> showInfo;
    Ref<Button> adButton1;
    Ref<Button> adButton2;
    Ref<Button> adButton3;
    bool onLoseScreen = false;
    std::vector<Ref<GameObject>> keyboards;
    // The labels the screen writes in the current language, and the lose screen's figures.
    Ref<Text> upgradeTitle;
    Ref<Text> repairTitle;
    Ref<Text> slowTitle;
    Ref<Text> mortarTitle;
    Ref<Text> scoreTitle;
    Ref<Text> waveNoTitle;
    Ref<Text> lifeBarTitle;
    Ref<Text> pauseGoldText;
    Ref<Text> adsErrorText;
    Ref<Text> adsGoldText;
    Ref<Text> endTitle;
    Ref<Text> endExplanation;
    Ref<Text> languageTitle;
    Ref<Text> languageValue;
    Ref<Text> leaderboardTitle;
    Ref<Text> achievementsTitle;
    Ref<Text> moneyTitle;
    Ref<Text> endScoreText;
    Ref<Text> endHighscoreText;
    Ref<Text> lastDefensePriceText;
    Ref<Text> adsPaymentText;
    Ref<Image> musicButtonImage;
    Ref<Image> soundButtonImage;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    // The screen's creation work runs before any other object's first frame.
    void awake() override;
    void update() override;

    void lose();
    void clickPauseButton();
    void clickContinueButton();
    void clickActivateLastDefenseButton();
    void clickRestartButton();
    void clickBackButton();
    void clickMusicButton();
    void clickSoundButton();
    void changeMusic(std::int32_t musicEnabledInt);
    void changeSound(std::int32_t soundEnabledInt);
    void clickChangeLanguage(bool left);
    void setLanguage();
    void hidePanels();
    void showPanel(PanelGroup* panel);
    void manageAdButtons();
    void clickWatchAdsButton() {}
    void playMoneySound();
    bool isGamePaused() const { return gamePaused; }
    void clickAchievementButton();
    void ClickLeaderboardButton();

    // The castle commands.
    void clickUpgradeButton();
    void clickRepairButton();
    void clickMortarButton();
    void clickSlowDownButton();

    // Shows the on-screen keyboard of that language only.
    void activateKeyboard(std::int32_t index);
};

}  // namespace wh
