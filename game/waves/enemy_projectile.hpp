#pragma once

#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"
#include "platform/physics/rigidbody_2d.hpp"

namespace wh {

class Castle;

// An enemy arrow or rock: launched by a random force, turned along its path, and on reaching the castle
// it sticks, deals its damage and fades.
class EnemyProjectile : public Component {
  public:
    enum class ProjectileType : std::int32_t { ARROW = 0, ROCK = 1 };

    ProjectileType projectileType = ProjectileType::ARROW;
    float forceMin = 0;
    float forceMax = 0;
    std::vector<Asset<AudioClip>> soundEffect;
    Prefab effect;
    Ref<Rigidbody2D> body;
    bool castleHit = false;
    std::int32_t damage = 0;
    Ref<Castle> castle;
    Ref<GameObject> effectPoint;  // arrows only: where the hit's effect appears

    void describe(Fields& f) override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(GameObject& other) override;

    void setDamage(std::int32_t newDamage, Castle* newCastle);
    void playRandomSound(const std::vector<Asset<AudioClip>>& soundArray);
};

}  // namespace wh

WH_ENUM_NAMES_OUTSIDE(wh::EnemyProjectile::ProjectileType, {wh::EnemyProjectile::ProjectileType::ARROW, "ARROW"},
                      {wh::EnemyProjectile::ProjectileType::ROCK, "ROCK"});
