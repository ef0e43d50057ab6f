#include "game/castle/ballista.hpp"

#include "game/castle/aiming.hpp"
#include "game/screens/fade_body.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody_2d.hpp"

namespace wh {

namespace {

// The bolt's aim point jitters this far above the unit, drawn anew every frame.
constexpr float AIM_JITTER = 0.7f;

}  // namespace

void Ballista::describe(Fields& f) {
    f.ref("enemy", enemy);
    f.requiredRef("head", head);
    f.prefab("arrow", arrow);
    f.asset("fireSound", fireSound);
    f.ref("soundPlayer", soundPlayer);
}

void Ballista::operations(Operations& o) { o.add("fire", &Ballista::fire); }

void Ballista::start() { soundPlayer = getComponent<AudioSource>(); }

void Ballista::update() {
    // With no target, or once its unit is gone, the head stays as it was last turned.
    GameObject* target = enemy.get();
    if (!target) return;
    Transform& h = head->transform();
    h.setEulerAngles({0, 0, turnTowardDegrees(h.position(), target->transform().position())});
}

void Ballista::fire() {
    const Transform& h = head->transform();
    GameObject* bolt = world().instantiate(arrow, h.position(), h.rotationZ());
    auto* move = bolt->getComponent<BallistaArrowMove>();
    move->target = enemy;
    move->initialized = true;
    // Doomed at once, so the duel's next choice already passes over it.
    enemy->getComponent<UnitController>()->eliminated = true;
    if (auto* animator = getComponent<Animator>()) animator->setTrigger("Fire");
    soundPlayer->playOneShot(fireSound);
}

void BallistaArrowMove::describe(Fields& f) {
    f.value("speed", speed);
    f.ref("target", target);
    f.value("initialized", initialized);
    f.value("landHit", landHit);
    f.value("targetHit", targetHit);
}

void BallistaArrowMove::update() {
    if (!initialized || landHit) return;
    const float step = speed * world().time().deltaTime();
    Transform& t = transform();
    // A bolt whose unit has vanished before any contact has nothing left to home in on; it flies on
    // along its launch line, as after a hit, until it meets the ground.
    GameObject* unit = target.get();
    if (targetHit || !unit) {
        // Its own x axis points away from the unit it was launched at.
        t.translate(t.right() * -step, Space::World);
        return;
    }
    const Vec3 aim = unit->transform().position() + Vec3{0, world().random().range(0.0f, AIM_JITTER), 0};
    t.setPosition(moveTowards(t.position(), aim, step));
}

void BallistaArrowMove::onTriggerEnter(GameObject& other) {
    // Other contacts of the same step may still arrive after the trigger was removed.
    if (landHit || !other.compareTag("Land")) return;
    landHit = true;
    if (auto* box = getComponent<BoxCollider2D>()) world().destroy(box);
    getComponent<FadeBody>()->fading = true;
    // The bolt stays where it struck until its fade removes it.
    world().destroy(this);
}

}  // namespace wh
