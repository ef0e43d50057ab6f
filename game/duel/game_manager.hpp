#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/core/operations.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class Ballista;
class Castle;
class CommonArrowSpawner;
class EnemySpawner;
class Leaderboard;
class Parser;
class UnitController;
class TypingReport;
class UserInterface;
class WordBank;

// The word duel: the target, its word, the typed letters, the score, the combo, the bonus timer and the
// gold purse, and the first-key handling and screen fit.
class GameManager : public Component {
  public:
    static constexpr float BONUS_LETTER_TIME = 0.73f;

    // --- the duel
    Prefab aimMarker;                   // the aim marker's template, set in the scene
    Ref<GameObject> aimMarkerInstance;  // the copy made at start
    Prefab floatingBonusText;
    std::u16string chosenWord;
    std::u16string userWord;
    // Unset at first, which compares unequal to every text.
    std::optional<std::u16string> oldUserWord;
    std::int32_t currentChar = 0;
    Ref<Text> chosenWordText;
    Ref<Text> userWordText;
    Ref<Ballista> ballista;
    std::vector<Ref<CommonArrowSpawner>> archers;
    Ref<UnitController> currentEnemy;
    bool waitingForEnemy = false;
    Ref<WordBank> wordBank;
    Ref<UserInterface> userInterface;
    Ref<Castle> castle;
    Ref<Animator> wrongEffect;
    std::string culture = "en-US";

    // --- score, combo, bonus timer, purse
    std::int32_t bodyLayerOrder = 4;
    std::int32_t totalMoney = 0;
    Ref<Text> moneyText1;
    Ref<Text> moneyText2;
    Ref<Image> bonusBar;
    float bonusBarTimer = 0;
    float bonusBarTime = 0;
    float BONUS_TABLET_OR_PHONE = 1.0f;
    Ref<GameObject> floatingBonusSpawner;
    std::int32_t currentScore = 0;
    Ref<Text> scoreText1;
    Ref<Text> scoreText2;
    Ref<Text> scoreText3;
    std::int32_t currentHighscore = 0;
    Ref<Text> highscoreText1;
    Ref<Text> highscoreText2;
    // The four command titles in shortcut order: upgrade, repair, mortar, slow-down.
    std::vector<Ref<Text>> powerupTitles;
    Ref<Parser> parser;
    std::int32_t comboCounter = 0;
    Ref<Leaderboard> leaderboard;

    // --- input devices
    bool keyboardDetected = false;
    Ref<EnemySpawner> enemySpawner;  // whose pace the first hardware key changes
    Ref<TypingReport> typingReport;  // counts the letters for the typist's report, when the scene has one
    bool gamePaused = false;         // copied from the game screen every frame

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void update() override;

    void compareWord(const std::string& newLetter);
    void waitForEnemy(bool value);
    void setCurrentEnemyNull();
    void TypeInputField();

    std::int32_t calculatePoint(std::int32_t length);
    void manageBonusBar();
    void HandleAchievements();
    std::int32_t getHighScore();
    void recordHighscore();
    void addMoney(std::int32_t money);
    void decreaseMoney(std::int32_t money);
    bool hasMoney(std::int32_t money) const;
    std::int32_t getBodyLayerID();

    void ChangePowerupTitles(bool fromLanguage);
    bool learnTabletOrPhone();
    void calculateScreenAspect();

    // " (1)" to " (4)" for the commands upgrade, repair, mortar and slow-down once a hardware keyboard was
    // seen, else "": every writer of a command title adds it, so the numbers stay with the titles.
    std::string shortcutHint(std::int32_t command) const;

  private:
    // Set with the first hints, before keyboardDetected in the frame of the first key, so that a shortcut
    // in that same frame already writes its title with the number.
    bool shortcutHintsShown = false;

    bool clockStopped() const;
    void chooseNewWord();
    UnitController* findSuitableEnemy();
    void archersFire();
    void resetInputField();

    // The per-frame pieces, in the order update() runs them.
    void refreshScoreLabels();
    void placeAimMarker();
    void readTypedText();

    // Score and purse helpers (game_manager_score.cpp).
    void findScoreLabels();
    void restartBonusTimer(std::int32_t length);
    void showFloatingScore(std::int32_t points);
    void showMoney();
};

}  // namespace wh
