// The four castle commands of the game screen: each tests the castle's state and the purse, then starts
// the process for its price or puts a refusal on the message line.
#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/show_info.hpp"
#include "game/screens/user_interface.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {
void say(UserInterface& ui, std::size_t entry) { ui.showInfo->showText(ui.parser->errors.at(entry)); }
}  // namespace

void UserInterface::clickUpgradeButton() {
    if (castle->upgrading) {
        castle->stopUpgrading(true);
        return;
    }
    if (castle->repairing) return say(*this, 4);
    if (castle->currentLevel == 2) return say(*this, 2);
    const std::int32_t price = castle->getUpgradeCost();
    if (gameManager->totalMoney - price < 0) return say(*this, 0);
    if (soundPlayer) {
        soundPlayer->playOneShot(repairSound);
        soundPlayer->playOneShot(spendMoneySound);
    }
    gameManager->decreaseMoney(price);
    castle->startUpgrading();
    // The one entry of the refusals table that is good news.
    showInfo->showSuccess(parser->errors.at(5));
}

void UserInterface::clickRepairButton() {
    if (!castle->repairing && castle->currentHP < castle->getMaxHP()) {
        if (castle->upgrading) return say(*this, 4);
        if (gameManager->totalMoney - 1 >= 0) {
            if (soundPlayer) soundPlayer->playOneShot(repairSound);
            castle->startRepairing();
            return;
        }
        return say(*this, 0);
    }
    if (castle->currentHP == castle->getMaxHP()) say(*this, 3);
    castle->stopRepairing();
}

void UserInterface::clickMortarButton() {
    if (castle->mortarFiring) return say(*this, 4);
    if (gameManager->totalMoney - Castle::MORTAR_COST >= 0) {
        if (soundPlayer) soundPlayer->playOneShot(spendMoneySound);
        gameManager->decreaseMoney(Castle::MORTAR_COST);
        castle->startMortarFire();
        return;
    }
    say(*this, 0);
}

void UserInterface::clickSlowDownButton() {
    if (castle->slowedDown) return say(*this, 4);
    if (gameManager->totalMoney - Castle::SLOW_COST >= 0) {
        if (soundPlayer) soundPlayer->playOneShot(spendMoneySound);
        gameManager->decreaseMoney(Castle::SLOW_COST);
        castle->startSlowingUnits();
        return;
    }
    say(*this, 0);
}

}  // namespace wh
