#include "game/waves/enemy_projectile.hpp"

#include <cmath>

#include "game/castle/castle.hpp"
#include "game/screens/fade_body.hpp"
#include "platform/core/world.hpp"

namespace wh {

void EnemyProjectile::describe(Fields& f) {
    f.value("projectileType", projectileType);
    f.value("forceMin", forceMin);
    f.value("forceMax", forceMax);
    f.asset("soundEffect", soundEffect);
    f.prefab("effect", effect);
    f.ref("body", body);
    f.value("castleHit", castleHit);
    f.value("damage", damage);
    f.ref("castle", castle);
    f.ref("effectPoint", effectPoint);
    // An arrow's effect shows at its tip; a rock's at its centre, so only arrows must name the point.
    if (f.mode() == Fields::Mode::Read && f.context().wholeEntry && projectileType == ProjectileType::ARROW &&
        !effectPoint)
        throw FieldError("field 'effectPoint': an arrow names no object for its hit's effect");
}

void EnemyProjectile::start() {
    const float force = world().random().range(forceMin, forceMax);
    // Only dynamic bodies are removed when they leave the world's bounds; a projectile that misses the
    // castle must not fly forever, so it gets one whatever its template says.
    Rigidbody2D* rb = getComponent<Rigidbody2D>();
    if (!rb) rb = gameObject().addComponent<Rigidbody2D>();
    if (rb->bodyType != BodyType::Dynamic) rb->setBodyType(BodyType::Dynamic);
    body = rb;
    // Equal components: the launch is at 45 degrees upwards, towards the castle.
    body->addForce({force, force}, ForceMode2D::Force);
}

void EnemyProjectile::fixedUpdate() {
    if (castleHit) return;
    const Vec2 v = body->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // At rest there is no direction to follow, so the projectile keeps its rotation.
    if (speed > 0) transform().setLocalEulerAngles({0, 0, std::asin(v.y / speed) * (180.0f / PI)});
}

void EnemyProjectile::onTriggerEnter(GameObject& other) {
    if (!other.compareTag("Castle")) return;
    playRandomSound(soundEffect);
    castleHit = true;
    getComponent<FadeBody>()->fading = true;
    // Stuck where it struck: no more falling or turning while it fades.
    body->setFreezeAll(true);
    const Vec3 at =
        projectileType == ProjectileType::ARROW ? effectPoint->transform().position() : transform().position();
    world().instantiate(effect, at, transform().rotationZ());
    castle->damageCastle(damage);
}

void EnemyProjectile::setDamage(std::int32_t newDamage, Castle* newCastle) {
    damage = newDamage;
    castle = newCastle;
}

void EnemyProjectile::playRandomSound(const std::vector<Asset<AudioClip>>& soundArray) {
    const int index = world().random().range(0, static_cast<int>(soundArray.size()));
    getComponent<AudioSource>()->playOneShot(soundArray[static_cast<std::size_t>(index)]);
}

}  // namespace wh
