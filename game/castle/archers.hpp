#pragma once

#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// An archer on the battlements: shoots a decorative arrow at the target for each correct letter.
class CommonArrowSpawner : public Component {
  public:
    Prefab arrow;
    std::vector<Asset<AudioClip>> arrowSounds;
    Ref<AudioSource> castleAudio;  // the grandparent's, the castle's

    void describe(Fields& f) override;
    void start() override;
    void fire(GameObject* enemy);
};

// One archer's arrow: flies to a point near the target and sticks in a unit or the ground.
class CommonArrow : public Component {
  public:
    float speed = 14;
    Vec3 target;
    bool initialized = false;
    bool targetHit = false;
    bool landHit = false;

    void describe(Fields& f) override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void initialize(GameObject* enemy);
};

}  // namespace wh
