#include "game/duel/game_manager.hpp"

#include <cmath>
#include <stdexcept>

#include "game/castle/archers.hpp"
#include "game/castle/ballista.hpp"
#include "game/castle/castle.hpp"
#include "game/duel/word_bank.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/user_interface.hpp"
#include "game/services/leaderboard.hpp"
#include "game/typist/typing_report.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/services/text.hpp"

namespace wh {

namespace {

// Where the aim marker waits while there is nothing to aim at.
constexpr Vec3 OUT_OF_SIGHT{999, 999, 999};

// Letters typed as the word is written: the dotted capital İ of a Turkish keyboard where the word has the
// plain I (as a typed i already is), and the е that Russian readers and typists write for ё. Only from
// `from` on: what was typed before is already settled.
void spellAsWritten(std::u16string& typed, std::size_t from, const std::u16string& word) {
    for (std::size_t i = from; i < typed.size() && i < word.size(); ++i) {
        if (typed[i] == u'\u0130' && word[i] == u'I') typed[i] = u'I';
        if (typed[i] == u'\u0415' && word[i] == u'\u0401') typed[i] = u'\u0401';
    }
}

template <class T>
T* required(T* found, const char* what) {
    if (!found) throw std::logic_error(std::string("the word duel needs ") + what + " in the game scene");
    return found;
}

}  // namespace

void GameManager::describe(Fields& f) {
    f.prefab("aimMarker", aimMarker);
    f.ref("aimMarkerInstance", aimMarkerInstance);
    f.prefab("floatingBonusText", floatingBonusText);
    f.value("chosenWord", chosenWord);
    f.value("userWord", userWord);
    // Unset reads as null, so a dump tells "never typed" from "typed nothing".
    Json old = oldUserWord ? Json(utf16ToUtf8(*oldUserWord)) : Json();
    f.value("oldUserWord", old);
    if (f.mode() == Fields::Mode::Read)
        oldUserWord = old.is_string() ? std::optional(utf8ToUtf16(old.get<std::string>())) : std::nullopt;
    f.value("currentChar", currentChar);
    f.requiredRef("chosenWordText", chosenWordText);
    f.requiredRef("userWordText", userWordText);
    f.ref("ballista", ballista);
    f.ref("archers", archers);
    f.ref("currentEnemy", currentEnemy);
    f.value("waitingForEnemy", waitingForEnemy);
    f.ref("wordBank", wordBank);
    f.ref("userInterface", userInterface);
    f.ref("castle", castle);
    f.requiredRef("wrongEffect", wrongEffect);
    f.value("culture", culture);

    f.value("bodyLayerOrder", bodyLayerOrder);
    f.value("totalMoney", totalMoney);
    f.requiredRef("moneyText1", moneyText1);
    f.requiredRef("moneyText2", moneyText2);
    f.requiredRef("bonusBar", bonusBar);
    f.value("bonusBarTimer", bonusBarTimer);
    f.value("bonusBarTime", bonusBarTime);
    f.value("BONUS_TABLET_OR_PHONE", BONUS_TABLET_OR_PHONE);
    f.requiredRef("floatingBonusSpawner", floatingBonusSpawner);
    f.value("currentScore", currentScore);
    f.requiredRef("scoreText1", scoreText1);
    f.requiredRef("scoreText2", scoreText2);
    f.requiredRef("scoreText3", scoreText3);
    f.value("currentHighscore", currentHighscore);
    f.requiredRef("highscoreText1", highscoreText1);
    f.requiredRef("highscoreText2", highscoreText2);
    f.requiredRef("powerupTitles", powerupTitles);
    f.ref("parser", parser);
    f.value("comboCounter", comboCounter);
    f.ref("leaderboard", leaderboard);

    f.value("keyboardDetected", keyboardDetected);
    f.ref("enemySpawner", enemySpawner);
    f.value("gamePaused", gamePaused);
}

void GameManager::operations(Operations& o) {
    o.add("compareWord", &GameManager::compareWord);
    o.add("waitForEnemy", &GameManager::waitForEnemy);
    o.add("setCurrentEnemyNull", &GameManager::setCurrentEnemyNull);
    o.add("TypeInputField", &GameManager::TypeInputField);
    o.add("manageBonusBar", &GameManager::manageBonusBar);
    o.add("HandleAchievements", &GameManager::HandleAchievements);
    o.add("recordHighscore", &GameManager::recordHighscore);
    o.add("addMoney", &GameManager::addMoney);
    o.add("decreaseMoney", &GameManager::decreaseMoney);
    o.add("ChangePowerupTitles", &GameManager::ChangePowerupTitles);
    o.add("calculateScreenAspect", &GameManager::calculateScreenAspect);
}

void GameManager::start() {
    // The game shows the typed word itself; the system keyboard's own input line would repeat it.
    world().services().systemKeyboard.hideInput = true;
    culture = "en-US";

    World& w = world();
    // The catalogue and the word bank live on the object kept from the menu.
    parser = w.findObjectOfType<Parser>(true);
    wordBank = required(w.findObjectOfType<WordBank>(true), "the word bank");
    ballista = required(w.findObjectOfType<Ballista>(), "the ballista");
    archers.clear();
    for (CommonArrowSpawner* archer : w.findObjectsOfType<CommonArrowSpawner>()) archers.emplace_back(archer);
    userInterface = w.findObjectOfType<UserInterface>();
    castle = w.findObjectOfType<Castle>();
    leaderboard = w.findObjectOfType<Leaderboard>();
    enemySpawner = w.findObjectOfType<EnemySpawner>();
    typingReport = w.findObjectOfType<TypingReport>();
    if (aimMarker) aimMarkerInstance = w.instantiate(aimMarker);
    findScoreLabels();

    resetInputField();
    calculateScreenAspect();
    // No unit exists yet, so this ends waiting; the first unit to arrive wakes the duel.
    chooseNewWord();
}

void GameManager::update() {
    if (userInterface) gamePaused = userInterface->isGamePaused();
    manageBonusBar();
    refreshScoreLabels();
    placeAimMarker();
    readTypedText();
}

void GameManager::placeAimMarker() {
    GameObject* marker = aimMarkerInstance.get();
    if (!marker) return;
    UnitController* target = currentEnemy.get();
    if (!target) {
        marker->transform().setPosition(OUT_OF_SIGHT);
        return;
    }
    const GameObject* aimPoint = target->aimPoint.get();
    marker->transform().setPosition(aimPoint ? aimPoint->transform().position() : target->transform().position());
}

bool GameManager::clockStopped() const { return userInterface && userInterface->isGamePaused(); }

void GameManager::readTypedText() {
    const Input& input = world().input();
    if (input.inputString().empty()) return;
    // Behind the pause and lose screens the duel is hidden and its timers stand: a letter typed there would
    // score unseen, and a shortcut would spend gold the player cannot watch go.
    if (clockStopped()) return;
    if (!keyboardDetected) ChangePowerupTitles(false);
    // A shortcut digit is a command, never a letter of the word.
    if (input.getKeyDown(KeyCode::Digit1)) {
        if (userInterface) userInterface->clickUpgradeButton();
    } else if (input.getKeyDown(KeyCode::Digit2)) {
        if (userInterface) userInterface->clickRepairButton();
    } else if (input.getKeyDown(KeyCode::Digit3)) {
        if (userInterface) userInterface->clickMortarButton();
    } else if (input.getKeyDown(KeyCode::Digit4)) {
        if (userInterface) userInterface->clickSlowDownButton();
    } else {
        TypeInputField();
    }
    keyboardDetected = true;
}

void GameManager::compareWord(const std::string& newLetter) {
    // Left as it stands, so the word and what was typed of it come back with the game.
    if (clockStopped()) return;
    if (waitingForEnemy || !currentEnemy) {
        resetInputField();
        return;
    }
    const std::size_t settled = userWord.size();
    userWord = toUpperEnUs(userWord + utf8ToUtf16(newLetter));
    spellAsWritten(userWord, settled, chosenWord);
    userWordText->text = utf16ToUtf8(userWord);
    if (userWord.empty()) return;

    // The whole typed prefix is tested every time, so an intake that brings the rest of the word completes
    // it at once even while the letter check below lags behind.
    if (userWord.size() >= chosenWord.size() && userWord.compare(0, chosenWord.size(), chosenWord) == 0) {
        ballista->fire();
        if (typingReport) typingReport->wordCompleted(chosenWord, static_cast<std::size_t>(currentChar));
        const std::int32_t points = calculatePoint(static_cast<std::int32_t>(chosenWord.size()));
        HandleAchievements();
        showFloatingScore(points);
        currentScore += points;
        bonusBarTimer = bonusBarTime;
        chooseNewWord();
        oldUserWord = userWord;
        return;
    }

    // One letter per intake: the one at currentChar, however many arrived.
    const auto at = static_cast<std::size_t>(currentChar);
    if (oldUserWord != userWord && at < userWord.size() && at < chosenWord.size()) {
        if (userWord[at] == chosenWord[at]) {
            if (typingReport) typingReport->letterRight(chosenWord[at]);
            if (currentChar < static_cast<std::int32_t>(chosenWord.size()) - 1) archersFire();
            ++currentChar;
        } else {
            if (typingReport) typingReport->letterWrong(chosenWord[at]);
            comboCounter = 0;
            if (castle) castle->playWrongSound();
            wrongEffect->setTrigger("Wrong");
            chooseNewWord();
        }
    }
    oldUserWord = userWord;
}

void GameManager::chooseNewWord() {
    currentEnemy = findSuitableEnemy();
    resetInputField();
    if (!currentEnemy) {
        waitForEnemy(true);
        return;
    }
    currentChar = 0;
    chosenWord = wordBank->getWord(currentEnemy->enemyType);
    ballista->enemy = &currentEnemy->gameObject();
    chosenWordText->text = utf16ToUtf8(chosenWord);
    if (typingReport) typingReport->wordShown();
    restartBonusTimer(static_cast<std::int32_t>(chosenWord.size()));
}

UnitController* GameManager::findSuitableEnemy() {
    std::vector<UnitController*> candidates;
    for (UnitController* unit : world().findObjectsOfType<UnitController>())
        if (!unit->eliminated) candidates.push_back(unit);
    if (candidates.empty()) return nullptr;

    const Vec3 from = ballista->transform().position();
    float best = 999.0f;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Vec3 to = candidates[i]->transform().position();
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float dz = to.z - from.z;
        const float d = std::sqrt(dz * dz + (dx * dx + dy * dy));
        // Strictly nearer only: of equal distances the earlier unit stays.
        if (best > d) {
            bestIndex = i;
            best = d;
        }
    }
    return candidates[bestIndex];
}

void GameManager::archersFire() {
    if (!currentEnemy || archers.empty()) return;
    const int index = world().random().range(0, static_cast<int>(archers.size()));
    if (CommonArrowSpawner* archer = archers[static_cast<std::size_t>(index)].get())
        archer->fire(&currentEnemy->gameObject());
}

void GameManager::waitForEnemy(bool value) {
    if (!currentEnemy && !value) chooseNewWord();
    // Also after the nested wait of a choice that found nobody: no target counts as waiting anyway.
    waitingForEnemy = value;
}

void GameManager::setCurrentEnemyNull() { currentEnemy.reset(); }

void GameManager::TypeInputField() {
    compareWord(world().input().inputString());
    // The first hardware key: the player types faster than on the screen, so the enemies come faster.
    if (!keyboardDetected) {
        keyboardDetected = true;
        if (enemySpawner) enemySpawner->SetThereIsKeyboard();
    }
}

void GameManager::resetInputField() {
    userWord.clear();
    userWordText->text.clear();
    chosenWordText->text.clear();
}

}  // namespace wh
