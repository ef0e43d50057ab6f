// The scoring side of the duel and the player's gold: points, combo, the bonus bar, achievements, the best
// score and the purse.
#include <cmath>
#include <string>

#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/services/leaderboard.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {

// A full bar is the bonus time of a nine-letter word: 9 × BONUS_LETTER_TIME seconds on a phone.
constexpr float FULL_BAR_LETTERS = 9.0f;
constexpr float FULL_BAR_TIME = 6.57f;

struct Threshold {
    std::int32_t above;
    const char* achievement;
};
// Nested: each is reported only if the one before it was.
constexpr Threshold SCORE_ACHIEVEMENTS[] = {{1000, "WORDHOLD_ABOVE_1000"},
                                            {10000, "WORDHOLD_ABOVE_10000"},
                                            {25000, "WORDHOLD_ABOVE_25000"},
                                            {50000, "WORDHOLD_ABOVE_50000"}};

}  // namespace

void GameManager::findScoreLabels() {
    showMoney();
    currentHighscore = getHighScore();
    BONUS_TABLET_OR_PHONE = learnTabletOrPhone() ? 1.5f : 1.0f;
}

void GameManager::restartBonusTimer(std::int32_t length) {
    bonusBarTimer = 0;
    bonusBar->setFillAmount(static_cast<float>(length) / FULL_BAR_LETTERS);
    bonusBarTime = BONUS_TABLET_OR_PHONE * BONUS_LETTER_TIME * static_cast<float>(length);
}

void GameManager::manageBonusBar() {
    bonusBar->setFillAmount((bonusBarTime - bonusBarTimer) / (BONUS_TABLET_OR_PHONE * FULL_BAR_TIME));
    bonusBarTimer += world().time().deltaTime();
}

std::int32_t GameManager::calculatePoint(std::int32_t length) {
    if (bonusBarTimer < bonusBarTime) {
        const std::int32_t previous = comboCounter;
        comboCounter = previous + 1;
        const float left = bonusBarTime - bonusBarTimer;
        const auto bonus = static_cast<std::int32_t>(std::ceil(static_cast<float>(length * 25) * left / bonusBarTime));
        return bonus + 20 * length + 5 * previous;
    }
    comboCounter = 0;
    return 20 * length;
}

void GameManager::HandleAchievements() {
    if (!leaderboard) return;
    for (const Threshold& t : SCORE_ACHIEVEMENTS) {
        if (currentScore <= t.above) return;
        leaderboard->ReportAchievementProgress(t.achievement, 1, 1);
    }
}

void GameManager::showFloatingScore(std::int32_t points) {
    GameObject* spawner = floatingBonusSpawner.get();
    if (!spawner || !floatingBonusText) return;
    GameObject* copy =
        world().instantiate(floatingBonusText, spawner->transform().position(), 0, &spawner->transform());
    std::string text = "+" + std::to_string(points);
    if (comboCounter >= 2) text += " (x" + std::to_string(comboCounter) + ")";
    if (Text* label = copy->getComponentInChildren<Text>()) label->text = text;
}

void GameManager::refreshScoreLabels() {
    if (!parser) return;
    // Read each frame, so a language change shows from the next frame on.
    const std::string score = parser->gamePanelElements.at(4) + ":\n" + std::to_string(currentScore);
    const std::string best = parser->mainMenuElements.at(2) + ":\n" + std::to_string(currentHighscore);
    for (Text* t : {scoreText1.get(), scoreText2.get(), scoreText3.get()})
        if (t) t->text = score;
    for (Text* t : {highscoreText1.get(), highscoreText2.get()})
        if (t) t->text = best;
}

std::int32_t GameManager::getHighScore() { return world().services().settings->getInt("Highscore"); }

void GameManager::recordHighscore() {
    SettingsStore& settings = *world().services().settings;
    if (currentScore > settings.getInt("Highscore")) {
        currentHighscore = currentScore;
        settings.setInt("Highscore", currentScore);
    }
}

void GameManager::addMoney(std::int32_t money) {
    totalMoney += money;
    showMoney();
}

void GameManager::decreaseMoney(std::int32_t money) {
    totalMoney -= money;
    showMoney();
}

bool GameManager::hasMoney(std::int32_t money) const { return totalMoney - money >= 0; }

void GameManager::showMoney() {
    const std::string shown = std::to_string(totalMoney);
    for (Text* t : {moneyText1.get(), moneyText2.get()})
        if (t) t->text = shown;
}

std::int32_t GameManager::getBodyLayerID() {
    std::int32_t next = bodyLayerOrder + 1;
    // Seven drawing orders in a cycle: later units in front of earlier ones within it.
    if (next > 10) next = 4;
    bodyLayerOrder = next;
    return next;
}

}  // namespace wh
