#include "game/castle/castle.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/castle/mortar.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/user_interface.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {

// Mirrors the unit's own slow-down, so a restored unit walks at exactly its former speed.
constexpr float SLOW_FACTOR = UnitController::SLOW_RATIO;
constexpr float RESTORE_FACTOR = 1.0f / UnitController::SLOW_RATIO;
// The tint fills over the eight seconds of an upgrade.
constexpr float UPGRADE_FILL_PER_SECOND = 1.0f / Castle::UPGRADE_TIME;

// The castle cannot play its part without these scene objects; say which one is missing.
template <class T>
T* required(T* found, const std::string& what) {
    if (!found) throw std::logic_error("the castle needs " + what + " in the game scene");
    return found;
}

// The commands as the shortcut hints number them, from 0.
constexpr std::int32_t UPGRADE_COMMAND = 0;
constexpr std::int32_t REPAIR_COMMAND = 1;

}  // namespace

void Castle::describe(Fields& f) {
    f.ref("castleBuildings", castleBuildings);
    f.requiredRef("mortar", mortar);
    f.prefab("cannonball", cannonball);
    f.value("currentHP", currentHP);
    f.requiredRef("lifeBar", lifeBar);
    f.requiredRef("hpText", hpText);
    f.value("currentLevel", currentLevel);
    f.ref("gameManager", gameManager);
    f.requiredRef("construction1", construction1);
    f.requiredRef("construction2", construction2);
    f.requiredRef("repairButtonTitle", repairButtonTitle);
    f.requiredRef("upgradeButtonTitle", upgradeButtonTitle);
    f.requiredRef("slowButtonTitle", slowButtonTitle);
    f.requiredRef("mortarButtonTitle", mortarButtonTitle);
    f.requiredRef("repairCostText", repairCostText);
    f.requiredRef("upgradeCostText", upgradeCostText);
    f.requiredRef("mortarCostText", mortarCostText);
    f.requiredRef("slowCostText", slowCostText);
    f.requiredRef("turkishFlag", turkishFlag);
    f.requiredRef("cannonballSpawnPoint", cannonballSpawnPoint);
    f.asset("soundRepair", soundRepair);
    f.asset("soundSlow", soundSlow);
    f.asset("soundWrong", soundWrong);
    f.ref("audioSource", audioSource);
    f.ref("parser", parser);
    f.value("lastDefenseActivated", lastDefenseActivated);
    f.value("lastDefenseTimer", lastDefenseTimer);
    f.value("repairing", repairing);
    f.value("repairTimer", repairTimer);
    f.value("upgrading", upgrading);
    f.value("upgradeTimer", upgradeTimer);
    f.requiredRef("upgradeImageTint", upgradeImageTint);
    f.value("mortarFiring", mortarFiring);
    f.value("cannonballNo", cannonballNo);
    f.value("slowedDown", slowedDown);
    f.value("slowTimer", slowTimer);
}

void Castle::operations(Operations& o) {
    o.add("damageCastle", &Castle::damageCastle);
    o.add("healCastle", &Castle::healCastle);
    o.add("startRepairing", &Castle::startRepairing);
    o.add("stopRepairing", &Castle::stopRepairing);
    o.add("startUpgrading", &Castle::startUpgrading);
    o.add("stopUpgrading", &Castle::stopUpgrading);
    o.add("startMortarFire", &Castle::startMortarFire);
    o.add("stopMortarFire", &Castle::stopMortarFire);
    o.add("spawnCannonball", &Castle::spawnCannonball);
    o.add("startSlowingUnits", &Castle::startSlowingUnits);
    o.add("activateLastDefense", &Castle::activateLastDefense);
    o.add("playWrongSound", &Castle::playWrongSound);
}

void Castle::start() {
    World& w = world();
    // The catalogue lives on the object kept from the menu, which may sit inactive.
    parser = w.findObjectOfType<Parser>(true);
    gameManager = w.findObjectOfType<GameManager>();
    audioSource = getComponent<AudioSource>();
    required(parser.get(), "the language catalogue");
    required(gameManager.get(), "the word duel controller");

    currentHP = getMaxHP();
    mortarCostText->text = std::to_string(MORTAR_COST);
    slowCostText->text = std::to_string(SLOW_COST);
    refreshDisplay();

    // Decided once: a language changed during the game leaves the flag as it is.
    if (parser->currentLanguage != Language::TURKISH) turkishFlag->setActive(false);

    stopUpgrading(false);
}

void Castle::update() {
    const float dt = world().time().deltaTime();
    repairStep(dt);
    upgradeStep(dt);
    slowDownStep(dt);
    lastDefenseStep(dt);
}

void Castle::repairStep(float dt) {
    if (!repairing) return;
    if (gameManager->totalMoney - 1 < 0) {
        stopRepairing();
        return;
    }
    // Compared before the frame's time is added, so every period lasts a frame longer than its table value.
    if (repairTimer > REPAIR_TIMES[static_cast<std::size_t>(currentLevel)]) {
        repairTimer = 0;
        gameManager->decreaseMoney(1);
        healCastle(REPAIRING_HP_PER_GOLD);
        if (currentHP >= getMaxHP()) {
            currentHP = getMaxHP();
            stopRepairing();
        }
    } else {
        repairTimer += dt;
    }
}

void Castle::upgradeStep(float dt) {
    if (!upgrading) return;
    if (upgradeTimer > UPGRADE_TIME) {
        currentLevel += 1;
        for (auto& building : castleBuildings)
            if (building) building->setActive(false);
        castleBuildings.at(static_cast<std::size_t>(currentLevel))->setActive(true);
        stopUpgrading(false);
        // Single precision throughout, then truncated: 53 of 200 becomes 105 of 400, not 106.
        const float before = static_cast<float>(MAX_HPS[static_cast<std::size_t>(currentLevel - 1)]);
        const float after = static_cast<float>(getMaxHP());
        const float share = static_cast<float>(currentHP) / before;
        const float scaled = share * after;
        currentHP = static_cast<std::int32_t>(scaled);
        healCastle(0);
        return;
    }
    const float fill = upgradeTimer * UPGRADE_FILL_PER_SECOND;
    upgradeImageTint->setFillAmount(fill);
    if (fill > 0.5f) setConstruction(std::nullopt, std::nullopt, true);
    upgradeTimer += dt;
}

void Castle::slowDownStep(float dt) {
    if (!slowedDown) return;
    const std::vector<UnitController*> units = world().findObjectsOfType<UnitController>();
    // Units created since the slow-down began are caught here in their first castle frame.
    for (UnitController* unit : units) {
        if (unit->slowed) continue;
        unit->slowed = true;
        unit->walkSpeed *= SLOW_FACTOR;
    }
    if (slowTimer > SLOW_TIME) {
        for (UnitController* unit : units) {
            if (!unit->slowed) continue;
            unit->slowed = false;
            unit->walkSpeed *= RESTORE_FACTOR;
        }
        slowedDown = false;
    }
    slowTimer += dt;
}

void Castle::lastDefenseStep(float dt) {
    if (!lastDefenseActivated) return;
    lastDefenseTimer += dt;
    if (lastDefenseTimer > LAST_DEFENSE_TIME) {
        lastDefenseTimer = 0;
        lastDefenseActivated = false;
    }
}

void Castle::refreshDisplay() {
    const std::int32_t max = getMaxHP();
    lifeBar->setFillAmount(1.0f - static_cast<float>(currentHP) / static_cast<float>(max));
    hpText->text = std::to_string(currentHP) + "/" + std::to_string(max);
    // The gold that mends what is missing now; the purse pays it a coin at a time while the repair runs.
    if (repairCostText) {
        const std::int32_t missing = std::max(max - currentHP, 0);
        repairCostText->text = std::to_string((missing + REPAIRING_HP_PER_GOLD - 1) / REPAIRING_HP_PER_GOLD);
    }
}

void Castle::damageCastle(std::int32_t damage) {
    if (lastDefenseActivated) return;
    currentHP = std::max(currentHP - damage, 0);
    refreshDisplay();
    // Every blow that leaves the castle at zero reports the loss again.
    if (currentHP == 0)
        if (UserInterface* screen = world().findObjectOfType<UserInterface>()) screen->lose();
}

void Castle::healCastle(std::int32_t heal) {
    currentHP += heal;
    if (currentHP >= getMaxHP()) currentHP = getMaxHP();
    refreshDisplay();
}

void Castle::setConstruction(std::optional<bool> constructing, std::optional<bool> upgradingValue,
                             std::optional<bool> halfDone) {
    // Both construction animations always show the same stage.
    for (Animator* a : {construction1.get(), construction2.get()}) {
        if (constructing) a->setBool("Constructing", *constructing);
        if (upgradingValue) a->setBool("Upgrading", *upgradingValue);
        if (halfDone) a->setBool("HalfDone", *halfDone);
    }
}

void Castle::setCommandTitle(Text& title, std::int32_t command, std::size_t entry) {
    title.text = parser->gamePanelElements.at(entry) + gameManager->shortcutHint(command);
}

void Castle::startRepairing() {
    repairing = true;
    setConstruction(true, false, std::nullopt);
    setCommandTitle(*repairButtonTitle, REPAIR_COMMAND, 7);
    audioSource->playOneShot(soundRepair);
    repairTimer = 0;
}

void Castle::stopRepairing() {
    repairing = false;
    // A repair refused at full health during an upgrade stops nothing: the scaffolding is the upgrade's.
    if (!upgrading) setConstruction(false, false, std::nullopt);
    setCommandTitle(*repairButtonTitle, REPAIR_COMMAND, 1);
}

void Castle::startUpgrading() {
    upgrading = true;
    setConstruction(true, true, std::nullopt);
    setCommandTitle(*upgradeButtonTitle, UPGRADE_COMMAND, 7);
    audioSource->playOneShot(soundRepair);
    upgradeTimer = 0;
}

void Castle::stopUpgrading(bool moneyReturn) {
    upgrading = false;
    setConstruction(false, false, false);
    setCommandTitle(*upgradeButtonTitle, UPGRADE_COMMAND, 0);
    upgradeImageTint->setFillAmount(0);
    if (moneyReturn) {
        gameManager->addMoney(getUpgradeCost());
        return;
    }
    // At the top level there is no further price; the label keeps the last one.
    if (currentLevel <= 1) upgradeCostText->text = std::to_string(getUpgradeCost());
}

void Castle::startMortarFire() {
    mortarFiring = true;
    // Shown first: activating the mortar restarts its animator with cleared parameters.
    mortar->setActive(true);
    mortar->getComponent<Animator>()->setTrigger("Fire");
}

void Castle::stopMortarFire() {
    mortarFiring = false;
    mortar->setActive(false);
    cannonballNo = 0;
}

void Castle::spawnCannonball() {
    const Transform* spawnPoint = &cannonballSpawnPoint->transform();
    // The shell leaves at the angle the head is set to on the mortar.
    GameObject* shell = world().instantiate(cannonball, spawnPoint->position(), spawnPoint->parent()->localRotationZ());
    shell->getComponent<Cannonball>()->initialize(cannonballNo + 1);
    // Shells follow the sound switch through the castle's source, which it mutes with the rest.
    if (auto* sound = shell->getComponent<AudioSource>()) sound->setMute(audioSource->mute);
    cannonballNo += 1;
}

void Castle::startSlowingUnits() {
    slowedDown = true;
    slowTimer = 0;
    audioSource->playOneShot(soundSlow);
}

void Castle::activateLastDefense() {
    lastDefenseActivated = true;
    healCastle(getMaxHP() / 2);
    startMortarFire();
}

void Castle::playWrongSound() {
    // Restarted rather than layered: a burst of wrong letters sounds once, from the latest.
    audioSource->setClip(soundWrong);
    audioSource->play();
}

}  // namespace wh
