/*
 * Runs one enemy from its arrival to its death. start looks up the shared objects, and update
 * walks the unit until a collision with the castle stops it and switches the animator to
 * attacking. attackCastle then deals the damage, either straight to the castle or through a
 * launched projectile. Death takes two steps: eliminate marks the unit, and a player weapon
 * touching a marked unit calls die, which pays the gold and starts the fade. start has to come
 * first, because attackCastle and die use the references it sets.
 */
#include "game/waves/unit_controller.hpp"

#include <string>

#include "game/castle/ballista.hpp"
#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/screens/fade_body.hpp"
#include "game/waves/enemy_projectile.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"

namespace wh {

void UnitController::describe(Fields& f) {
    f.value("enemyType", enemyType);
    f.value("damage", damage);
    f.value("walkSpeed", walkSpeed);
    f.prefab("projectile", projectile);
    f.value("moving", moving);
    f.value("eliminated", eliminated);
    f.ref("castle", castle);
    f.ref("gameManager", gameManager);
    f.value("prize", prize);
    f.value("dead", dead);
    f.asset("dieSounds", dieSounds);
    f.asset("hitSounds", hitSounds);
    f.asset("moneySound", moneySound);
    f.ref("soundPlayer", soundPlayer);
    f.value("slowed", slowed);
    f.prefab("floatingGoldText", floatingGoldText);
    f.requiredRef("floatingGoldPoint", floatingGoldPoint);
    f.ref("aimPoint", aimPoint);
    f.ref("projectileSpawner", projectileSpawner);
    // Only the ranged kinds launch anything, so only they must say from where.
    const bool ranged = enemyType == EnemyType::ARCHER || enemyType == EnemyType::CATAPULT;
    // Checked only when a whole entry is read; in the other modes, or for a partial entry, the
    // reference may be absent without an error.
    if (f.mode() == Fields::Mode::Read && f.context().wholeEntry && ranged && !projectileSpawner)
        throw FieldError("field 'projectileSpawner': a ranged unit names no object to launch from");
}

void UnitController::operations(Operations& o) {
    o.add("attackCastle", &UnitController::attackCastle);
    o.add("die", &UnitController::die);
    o.add("eliminate", &UnitController::eliminate);
    o.add("slowUnit", &UnitController::slowUnit);
}

void UnitController::start() {
    moving = true;
    gameManager = world().findObjectOfType<GameManager>();
    // A duel that has no target takes this unit at once.
    gameManager->waitForEnemy(false);
    getComponent<SpriteRenderer>()->sortingOrder = gameManager->getBodyLayerID();
    castle = world().findObjectOfType<Castle>();
    // Copied once, so a unit still alive when the next wave loads keeps its old prize: one from
    // wave 11 stays at 1 although wave 12 sets 2.
    prize = world().findObjectOfType<EnemySpawner>()->goldPerEnemy;
    soundPlayer = getComponent<AudioSource>();
    // The sound switch was applied to the scene before this unit existed; the castle's source carries it.
    soundPlayer->mute = castle->audioSource->mute;
}

void UnitController::update() {
    // World space keeps the walk along the x axis even if the unit is rotated; the sign of
    // walkSpeed gives the direction.
    if (moving) transform().translate({walkSpeed * world().time().deltaTime(), 0, 0}, Space::World);
}

void UnitController::onCollisionEnter(GameObject& other) {
    if (!other.compareTag("Castle")) return;
    getComponent<Animator>()->setBool("Attacking", true);
    // No later step of this class sets it back, so the unit stays at the castle until it dies.
    moving = false;
}

void UnitController::onTriggerEnter(GameObject& other) {
    if (!other.compareTag("PlayerWeapon") || !eliminated) return;
    // A bolt flies straight on after the first doomed unit it passes through, its own target or not.
    if (auto* bolt = other.getComponent<BallistaArrowMove>(); bolt && !bolt->targetHit) bolt->targetHit = true;
    die();
}

void UnitController::attackCastle() {
    playRandomSound(hitSounds);
    if (enemyType == EnemyType::ARCHER || enemyType == EnemyType::CATAPULT) {
        // Ranged units hurt the castle only when what they launch arrives.
        const Transform* spawnPoint = &projectileSpawner->transform();
        GameObject* copy = world().instantiate(projectile, spawnPoint->position(), spawnPoint->localRotationZ());
        auto* launched = copy->getComponent<EnemyProjectile>();
        // The projectile carries its own copy of the damage, so its hit does not depend on this
        // unit still being alive when it lands.
        launched->setDamage(damage, castle.get());
        copy->getComponent<AudioSource>()->mute = soundPlayer->mute;
    } else {
        castle->damageCastle(damage);
    }
}

void UnitController::die() {
    // A second weapon touching the body would otherwise pay the gold and play the sounds again.
    if (dead) return;
    getComponent<Animator>()->setTrigger("Death");
    getComponent<FadeBody>()->fading = true;
    gameObject().setLayer(world().layerIndex("Dead"));
    gameObject().setTag("Dead");

    // A prize of 3 pays 12, and the floating text below shows the same sum, "+12".
    const std::int32_t gold = 4 * prize;
    gameManager->addMoney(gold);

    // Arrows stuck in the body should not outlast it.
    for (Transform* child : transform().children())
        if (auto* fade = child->gameObject().getComponent<FadeBody>()) fade->setShortLife();

    const Transform* goldPoint = &floatingGoldPoint->transform();
    GameObject* text = world().instantiate(floatingGoldText, goldPoint->position(), 0);
    text->getComponent<TextWorld>()->text = "+" + std::to_string(gold);

    playRandomSound(dieSounds);
    soundPlayer->playOneShot(moneySound);
    moving = false;
    dead = true;
}

// The slowed flag makes repeated calls harmless: without it, two slows in a row would take a speed
// of 1 to 0.0625 and one release would bring back only 0.25. Both factors, 0.25 and 4, are powers
// of two, so a slow and its release restore the speed without rounding drift.
void UnitController::slowUnit(bool slow) {
    if (slow && !slowed) {
        slowed = true;
        walkSpeed *= SLOW_RATIO;
    } else if (!slow && slowed) {
        slowed = false;
        walkSpeed *= 1.0f / SLOW_RATIO;
    }
}

// soundArray must hold at least one clip, since the drawn index is used unchecked; its size is
// passed as the bound that the draw must stay below.
void UnitController::playRandomSound(const std::vector<Asset<AudioClip>>& soundArray) {
    const int index = world().random().range(0, static_cast<int>(soundArray.size()));
    soundPlayer->playOneShot(soundArray[static_cast<std::size_t>(index)]);
}

}  // namespace wh
