#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class GameManager;
class Parser;

// The player's castle: hit points at three levels, the repair, upgrade, slow-down and last-defense
// processes, the mortar barrage, and the loss at zero hit points.
class Castle : public Component {
  public:
    static constexpr std::array<std::int32_t, 3> MAX_HPS{200, 400, 600};
    static constexpr std::array<float, 3> REPAIR_TIMES{1.0f, 0.66f, 0.33f};
    static constexpr std::int32_t REPAIRING_HP_PER_GOLD = 2;
    static constexpr std::array<std::int32_t, 2> UPGRADE_COSTS{200, 400};
    static constexpr float UPGRADE_TIME = 8.0f;
    static constexpr std::int32_t MORTAR_COST = 100;
    static constexpr std::int32_t SLOW_COST = 50;
    static constexpr float SLOW_TIME = 8.0f;
    static constexpr float LAST_DEFENSE_TIME = 5.0f;

    std::vector<Ref<GameObject>> castleBuildings;
    Ref<GameObject> mortar;
    Prefab cannonball;
    std::int32_t currentHP = 0;
    Ref<Image> lifeBar;
    Ref<Text> hpText;
    std::int32_t currentLevel = 0;
    Ref<GameManager> gameManager;
    Ref<Animator> construction1;
    Ref<Animator> construction2;
    Ref<Text> repairButtonTitle;
    Ref<Text> upgradeButtonTitle;
    Ref<Text> slowButtonTitle;
    Ref<Text> mortarButtonTitle;
    Ref<Text> repairCostText;  // the "Cost" label beside the repair title
    Ref<Text> upgradeCostText;
    Ref<Text> mortarCostText;
    Ref<Text> slowCostText;
    Ref<GameObject> turkishFlag;
    Ref<GameObject> cannonballSpawnPoint;  // on the mortar's head, which it turns with
    Asset<AudioClip> soundRepair;
    Asset<AudioClip> soundSlow;
    Asset<AudioClip> soundWrong;
    Ref<AudioSource> audioSource;
    Ref<Parser> parser;
    bool lastDefenseActivated = false;
    float lastDefenseTimer = 0;
    bool repairing = false;
    float repairTimer = 0;
    bool upgrading = false;
    float upgradeTimer = 0;
    Ref<Image> upgradeImageTint;
    bool mortarFiring = false;
    std::int32_t cannonballNo = 0;
    bool slowedDown = false;
    float slowTimer = 0;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void update() override;

    void damageCastle(std::int32_t damage);
    void healCastle(std::int32_t heal);
    std::int32_t getCurrentHP() const { return currentHP; }
    std::int32_t getMaxHP() const { return MAX_HPS[static_cast<std::size_t>(currentLevel)]; }
    void startRepairing();
    void stopRepairing();
    bool isRepairing() const { return repairing; }
    void startUpgrading();
    void stopUpgrading(bool moneyReturn);
    bool isUpgrading() const { return upgrading; }
    std::int32_t getCastleLevel() const { return currentLevel; }
    std::int32_t getUpgradeCost() const { return UPGRADE_COSTS.at(static_cast<std::size_t>(currentLevel)); }
    std::int32_t getMortarCost() const { return MORTAR_COST; }
    void startMortarFire();
    void stopMortarFire();
    void spawnCannonball();
    bool isMortarFiring() const { return mortarFiring; }
    void startSlowingUnits();
    bool isSlowedDown() const { return slowedDown; }
    std::int32_t getSlowDownCost() const { return SLOW_COST; }
    void activateLastDefense();
    void playWrongSound();

  private:
    // The per-frame pieces, in the order update() runs them.
    void repairStep(float dt);
    void upgradeStep(float dt);
    void slowDownStep(float dt);
    void lastDefenseStep(float dt);

    // The life bar shows the share of hit points lost; the label "current/max".
    void refreshDisplay();
    // A command title in the current language, with its shortcut number once a keyboard was seen.
    void setCommandTitle(Text& title, std::int32_t command, std::size_t entry);
    // Sets the given parameters on both construction animations; absent ones are left as they are.
    void setConstruction(std::optional<bool> constructing, std::optional<bool> upgradingValue,
                         std::optional<bool> halfDone);
};

}  // namespace wh
