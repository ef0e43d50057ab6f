#include "game/castle/archers.hpp"

#include <stdexcept>

#include "game/castle/aiming.hpp"
#include "game/screens/fade_body.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {

// The aim point lands anywhere in a small box over the unit's origin.
constexpr float AIM_SPREAD_X = 0.4f;
constexpr float AIM_RISE_Y = 0.7f;
// Closer than this to the aim point counts as arrived.
constexpr float ARRIVED = 0.02f;

}  // namespace

void CommonArrowSpawner::describe(Fields& f) {
    f.prefab("arrow", arrow);
    f.asset("arrowSounds", arrowSounds);
    f.ref("castleAudio", castleAudio);
}

void CommonArrowSpawner::start() {
    // Archers stand two levels below the castle, whose source carries every arrow's sound.
    Transform* group = transform().parent();
    Transform* castle = group ? group->parent() : nullptr;
    castleAudio = castle ? castle->gameObject().getComponent<AudioSource>() : nullptr;
    if (!castleAudio) throw std::logic_error("an archer must sit two levels below an object with an audio source");
}

void CommonArrowSpawner::fire(GameObject* enemy) {
    GameObject* shot = world().instantiate(arrow, transform().position(), 0);
    shot->getComponent<CommonArrow>()->initialize(enemy);
    const int index = world().random().range(0, static_cast<int>(arrowSounds.size()));
    castleAudio->playOneShot(arrowSounds.at(static_cast<std::size_t>(index)));
}

void CommonArrow::describe(Fields& f) {
    f.value("speed", speed);
    f.value("target", target);
    f.value("initialized", initialized);
    f.value("targetHit", targetHit);
    f.value("landHit", landHit);
}

void CommonArrow::initialize(GameObject* enemy) {
    initialized = true;
    // Drawn in this order, so a seeded run aims the same way every time.
    const float a = world().random().range(-AIM_SPREAD_X, AIM_SPREAD_X);
    const float b = world().random().range(0.0f, AIM_RISE_Y);
    // Fixed at launch: a unit that walks on may be missed.
    target = enemy->transform().position() + Vec3{a, b, 0};
}

void CommonArrow::update() {
    if (!initialized || landHit) return;
    const float step = speed * world().time().deltaTime();
    Transform& t = transform();
    if (!targetHit) {
        t.setEulerAngles({0, 0, turnTowardDegrees(t.position(), target)});
        t.setPosition(moveTowards(t.position(), target, step));
        if ((target - t.position()).length() < ARRIVED) targetHit = true;
        return;
    }
    // The backward axis is handed over in the arrow's own frame, so it is turned by the arrow's rotation
    // once more: past its aim point an arrow's path bends to twice its angle (straight on only when it was
    // flying toward −x).
    t.translate(t.right() * -step, Space::Self);
}

void CommonArrow::onTriggerEnter(GameObject& other) {
    if (other.compareTag("Land")) {
        landHit = true;
    } else if (other.compareTag("Enemy")) {
        landHit = true;
        // Sticks in the unit and is carried along; dead units carry another tag and are passed through.
        transform().setParent(&other.transform(), true);
    } else {
        return;
    }
    getComponent<FadeBody>()->fading = true;
}

}  // namespace wh
