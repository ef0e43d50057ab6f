#include "game/castle/mortar.hpp"

#include <cmath>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/screens/fade_body.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {

// Every shell goes up as hard; each later one of a barrage is pushed farther toward the enemy.
constexpr float LIFT = 450.0f;
constexpr float REACH_PER_SHELL = 60.0f;
constexpr std::int32_t PUSHED_SHELLS = 5;

void playAnyOf(World& world, AudioSource* source, const std::vector<Asset<AudioClip>>& clips) {
    const int index = world.random().range(0, static_cast<int>(clips.size()));
    source->playOneShot(clips.at(static_cast<std::size_t>(index)));
}

}  // namespace

void Mortar::describe(Fields& f) {
    f.ref("headAnimator", headAnimator);
    f.ref("castle", castle);
}

void Mortar::operations(Operations& o) {
    o.add("fire", &Mortar::fire);
    o.add("stopFiring", &Mortar::stopFiring);
}

void Mortar::start() { castle = world().findObjectOfType<Castle>(); }

void Mortar::fire() {
    castle->spawnCannonball();
    headAnimator->setTrigger("Fire");
}

void Mortar::stopFiring() { castle->stopMortarFire(); }

void Cannonball::describe(Fields& f) {
    f.prefab("effect", effect);
    f.asset("fireEffects", fireEffects);
    f.ref("body", body);
}

void Cannonball::initialize(std::int32_t cannonballNo) {
    body = getComponent<Rigidbody2D>();
    // A shell beyond the fifth (a barrage restarted while one runs) just drops from the mortar.
    if (cannonballNo < 1 || cannonballNo > PUSHED_SHELLS) return;
    // A force of the next physics step, not an impulse: the shell's mass and the step decide its speed.
    body->addForce({-REACH_PER_SHELL * static_cast<float>(cannonballNo), LIFT}, ForceMode2D::Force);
}

void Cannonball::start() { playAnyOf(world(), getComponent<AudioSource>(), fireEffects); }

void Cannonball::fixedUpdate() {
    if (!body) return;
    const Vec2 v = body->velocity();
    const float length = v.length();
    if (!(length > 0)) return;
    // Turned along its path: for a shell flying toward −x its own y axis points the way it goes.
    const float elevation = std::asin(v.y / length) * RAD_TO_DEG;
    transform().setEulerAngles({0, 0, 90.0f - elevation});
}

void Cannonball::onTriggerEnter(GameObject& other) {
    // A second ground contact of the same step must not explode the removed shell again.
    if (!other.compareTag("Land") || gameObject().destroyRequested()) return;
    getComponent<Rigidbody2D>()->setFreezeAll(true);

    GameObject* blast = world().instantiate(effect, transform().position(), 0);
    blast->getComponent<FadeBody>()->fading = true;
    if (auto* sound = blast->getComponent<AudioSource>()) sound->setMute(getComponent<AudioSource>()->mute);

    const std::vector<UnitController*> units = world().findObjectsOfType<UnitController>();
    // The duel drops its target and waits for the next unit to arrive.
    if (auto* duel = world().findObjectOfType<GameManager>()) {
        duel->currentEnemy = nullptr;
        duel->waitForEnemy(true);
    }
    // Doomed, not killed: each dies at its next touch of a player weapon.
    for (UnitController* unit : units) unit->eliminated = true;
    world().destroy(&gameObject());
}

void CannonballExplosion::describe(Fields& f) { f.asset("explosionEffects", explosionEffects); }

void CannonballExplosion::start() { playAnyOf(world(), getComponent<AudioSource>(), explosionEffects); }

}  // namespace wh
