#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// The castle's main weapon: its head turns toward the duel's target every frame; a completed word fires a
// homing bolt and dooms the target.
class Ballista : public Component {
  public:
    Ref<GameObject> enemy;
    Ref<GameObject> head;
    Prefab arrow;
    Asset<AudioClip> fireSound;
    Ref<AudioSource> soundPlayer;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void start() override;
    void update() override;

    void fire();
    void setEnemy(GameObject* newEnemy) { enemy = newEnemy; }
};

// One bolt: homes in on its unit, flies straight on once it has hit one, and stops in the ground.
class BallistaArrowMove : public Component {
  public:
    float speed = 12;
    Ref<GameObject> target;
    bool initialized = false;
    bool landHit = false;
    bool targetHit = false;

    void describe(Fields& f) override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

    void initialize(GameObject* newTarget) {
        target = newTarget;
        initialized = true;
    }
    void setTargetHit() { targetHit = true; }
    bool hasTargetHit() const { return targetHit; }
};

}  // namespace wh
