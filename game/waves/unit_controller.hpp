#pragma once

#include <vector>

#include "game/helper.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"

namespace wh {

class Castle;
class GameManager;

// One enemy: walks to the castle, attacks it at the rhythm of its attack animation, and dies when a player
// weapon touches it after it was eliminated, paying 4 × its prize.
class UnitController : public Component {
  public:
    static constexpr float SLOW_RATIO = 0.25f;

    EnemyType enemyType = EnemyType::SWORDSMAN;
    std::int32_t damage = 1;
    float walkSpeed = 1;
    Prefab projectile;
    bool moving = false;
    bool eliminated = false;
    Ref<Castle> castle;
    Ref<GameManager> gameManager;
    std::int32_t prize = 0;
    bool dead = false;
    std::vector<Asset<AudioClip>> dieSounds;
    std::vector<Asset<AudioClip>> hitSounds;
    Asset<AudioClip> moneySound;
    Ref<AudioSource> soundPlayer;
    bool slowed = false;
    Prefab floatingGoldText;
    Ref<GameObject> floatingGoldPoint;  // where the rising gold text starts
    Ref<GameObject> aimPoint;           // where the aim marker sits; the unit's own position without one
    Ref<GameObject> projectileSpawner;  // ranged kinds only: where what they launch leaves

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void update() override;
    void onCollisionEnter(GameObject& other) override;
    void onTriggerEnter(GameObject& other) override;

    void attackCastle();
    void die();
    void eliminate() { eliminated = true; }
    bool isEliminated() const { return eliminated; }
    void slowUnit(bool slow);
    void playRandomSound(const std::vector<Asset<AudioClip>>& soundArray);
};

}  // namespace wh
