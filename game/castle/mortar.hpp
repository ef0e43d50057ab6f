#pragma once

#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"
#include "platform/physics/rigidbody_2d.hpp"

namespace wh {

class Castle;

// The mortar: its firing animation calls fire() at each shot and stopFiring() at its end.
class Mortar : public Component {
  public:
    Ref<Animator> headAnimator;
    Ref<Castle> castle;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void fire();
    void stopFiring();
};

// One shell: pushed on a ballistic arc by its number in the barrage; on landing it explodes, dooms every
// unit and makes the duel wait.
class Cannonball : public Component {
  public:
    Prefab effect;
    std::vector<Asset<AudioClip>> fireEffects;
    Ref<Rigidbody2D> body;

    void describe(Fields& f) override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(GameObject& other) override;
    void initialize(std::int32_t cannonballNo);
};

class CannonballExplosion : public Component {
  public:
    std::vector<Asset<AudioClip>> explosionEffects;

    void describe(Fields& f) override;
    void start() override;
};

}  // namespace wh
