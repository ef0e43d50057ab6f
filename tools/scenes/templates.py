"""The templates the game copies: the seven enemy kinds, their projectiles, the castle's bolts, arrows
and shells, effects, the aim marker and the floating texts. Values here set the game's balance."""

from ui import rect, text, obj, DARK

GOLD = [0.98, 0.8, 0.2, 1]


def sprite(path, size, order=0, pivot=(0.5, 0.5), color=(1, 1, 1, 1)):
    """`pivot` as the art manifest gives it, from the top left; the renderer counts from the bottom left."""
    return {"type": "SpriteRenderer", "sprite": path, "size": list(size), "sortingOrder": order,
            "pivot": [pivot[0], round(1 - pivot[1], 4)], "color": list(color)}


def fade(after, time, auto=False):
    return {"type": "FadeBody", "fadeAfterTime": after, "fadeTime": time, "autoFade": auto}


# kind: (art, size, body pivot, damage, walk speed, hit sounds, die sounds, points, collider size)
# The balance: a kind's walk time (about 16 m of road over its speed, less for the ranged kinds) is what a
# typist has to mark it; its damage is the price of being late. Measured with bench/difficulty_bench, the
# simulated typist (no power-ups bought) falls at wave 11 at 3 letters a second, 47 at 5 and 61 at 6-7, and
# clears the script from 7.5 on; the charging elephants of the last waves are the fast typist's test. The
# catapult's stop keeps its rocks' arc on the wall: from further back they fly over the castle.
UNITS = {
    "swordsman": dict(kind="SWORDSMAN", size=(1.0, 1.3), pivot=(0.53, 0.98), damage=6, speed=0.9,
                      hit=["sword_clash_1", "sword_clash_2"], die=["death_grunt_1", "death_grunt_2", "death_grunt_3"],
                      aim=0.55, gold=1.3, box=(0.6, 1.1)),
    "archer": dict(kind="ARCHER", size=(1.0, 1.3), pivot=(0.53, 0.98), damage=4, speed=0.8,
                   hit=["bow_twang_1", "bow_twang_2"], die=["death_grunt_1", "death_grunt_2", "death_grunt_3"],
                   aim=0.55, gold=1.3, box=(0.6, 1.1), projectile="templates/enemy_arrow", spawner=(0.31, 0.70),
                   stop=2.2),
    "spearman": dict(kind="SPEARMAN", size=(1.6, 1.3), pivot=(0.33, 0.98), damage=8, speed=0.85,
                     hit=["spear_thrust"], die=["death_grunt_1", "death_grunt_2", "death_grunt_3"],
                     aim=0.55, gold=1.35, box=(0.7, 1.15)),
    "camel": dict(kind="CAMEL", size=(1.8, 1.75), pivot=(0.5, 0.98), damage=6, speed=1.1,
                  hit=["sword_clash_1", "sword_clash_2"], die=["camel_groan"], aim=0.9, gold=1.8, box=(1.4, 1.6)),
    "catapult": dict(kind="CATAPULT", size=(2.0, 1.4), pivot=(0.5, 0.99), damage=24, speed=1.3,
                     hit=["catapult_throw"], die=["wood_break"], aim=0.5, gold=1.5, box=(1.7, 1.2),
                     projectile="templates/enemy_rock", spawner=(0.3, 1.2), stop=1.8),
    "berserker": dict(kind="BERSERKER", size=(1.1, 1.4), pivot=(0.53, 0.98), damage=9, speed=1.6,
                      hit=["axe_chop", "war_cry"], die=["death_grunt_1", "death_grunt_2", "death_grunt_3"],
                      aim=0.6, gold=1.45, box=(0.65, 1.25)),
    "elephant": dict(kind="ELEPHANT", size=(2.4, 2.25), pivot=(0.5, 0.99), damage=40, speed=2.4,
                     hit=["elephant_trumpet"], die=["elephant_trumpet"], aim=1.0, gold=2.3, box=(2.1, 2.0)),
}

# How each kind's blow looks: the weapon's swing and when it lands.
UNIT_ANIMATIONS = {
    "swordsman": dict(swing=-75, strike_time=0.45, attack_length=1.0),
    "archer": dict(swing=-12, strike_time=0.6, attack_length=1.6, bob=0.03),
    "spearman": dict(swing=-20, strike_time=0.4, attack_length=1.1),
    "camel": dict(swing=-80, strike_time=0.45, attack_length=1.1, bob=0.06, walk_length=0.5),
    "catapult": dict(swing=-110, strike_time=0.7, attack_length=2.6, bob=0.01, walk_length=0.8, fall=12),
    "berserker": dict(swing=-95, strike_time=0.35, attack_length=0.8, bob=0.05, walk_length=0.45),
    "elephant": dict(swing=-35, strike_time=0.6, attack_length=1.8, bob=0.05, walk_length=0.9, fall=20),
}


def unit_template(name, u):
    w, h = u["size"]
    children = [
        obj("Weapon", components=[sprite(f"art/enemy_{name}_weapon", u["size"], 11, u["pivot"])]),
        obj("AimPoint", position=[0, u["aim"]]),
        obj("FloatingGoldPoint", position=[0, u["gold"]]),
    ]
    controller = {"type": "UnitController", "enemyType": u["kind"], "damage": u["damage"], "walkSpeed": u["speed"],
                  "dieSounds": [f"sounds/{s}" for s in u["die"]], "hitSounds": [f"sounds/{s}" for s in u["hit"]],
                  "moneySound": "sounds/coin", "floatingGoldText": "templates/floating_gold",
                  "floatingGoldPoint": "FloatingGoldPoint", "aimPoint": "AimPoint"}
    bw, bh = u["box"]
    if "projectile" in u:
        controller["projectile"] = u["projectile"]
        controller["projectileSpawner"] = "ProjectileSpawner"
        children.append(obj("ProjectileSpawner", position=list(u["spawner"]), rotation=0))
        # Ranged kinds stop short of the wall: a feeler on a layer that only meets the castle reaches ahead.
        reach = u["stop"]
        children.append(obj("Reach", layer="Reach", components=[
            {"type": "BoxCollider2D", "size": [reach, 0.4], "offset": [bw / 2 + reach / 2, 0.3]}]))
    return obj(f"Enemy_{name}", tag="Enemy", layer="Units", components=[
        sprite(f"art/enemy_{name}_body", u["size"], 5, u["pivot"]),
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0, "mass": 50, "freezeRotation": True},
        {"type": "BoxCollider2D", "size": [bw, bh], "offset": [0, bh / 2]},
        {"type": "AudioSource"},
        fade(1.6, 1.0),
        {"type": "Animator", "controller": f"animations/unit_{name}"},
        {"type": "UnitVariety"},
        controller,
    ], children=children)


def projectile(name, art, size, kind, force, sound, effect, mass, point=None):
    children = [obj("EffectPoint", position=[point, 0])] if point is not None else []
    refs = {"effectPoint": "EffectPoint"} if point is not None else {}
    return obj(name, layer="Projectiles", components=[
        sprite(art, size, 20),
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 1, "mass": mass},
        {"type": "CircleCollider2D", "radius": max(size) / 2, "isTrigger": True},
        {"type": "AudioSource"},
        fade(0.8, 0.6),
        {"type": "EnemyProjectile", "projectileType": kind, "forceMin": force[0], "forceMax": force[1],
         "soundEffect": [f"sounds/{sound}"], "effect": effect, **refs},
    ], children=children)


def all_templates():
    t = {f"enemy_{n}": unit_template(n, u) for n, u in UNITS.items()}
    # A force acting for one 0.02 s step: velocity = F × 0.02 / mass on both axes, at 45°.
    t["enemy_arrow"] = projectile("EnemyArrow", "art/enemy_arrow", (0.45, 0.1), "ARROW", (320, 380), "arrow_hit",
                                  "templates/hit_spark", 1.0, point=0.215)
    t["enemy_rock"] = projectile("EnemyRock", "art/rock", (0.32, 0.3), "ROCK", (470, 560), "rock_hit",
                                 "templates/dust_cloud", 1.0)
    t["hit_spark"] = obj("HitSpark", components=[sprite("art/hit_spark", (0.4, 0.4), 30), fade(0.1, 0.3, auto=True)])
    t["dust_cloud"] = obj("DustCloud", components=[sprite("art/dust_cloud", (0.8, 0.5), 30), fade(0.2, 0.5, auto=True)])
    t["ballista_bolt"] = obj("BallistaBolt", tag="PlayerWeapon", layer="Weapons", components=[
        sprite("art/ballista_bolt", (0.7, 0.15), 25),
        {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.7, 0.35], "isTrigger": True},
        fade(1.2, 0.6),
        {"type": "BallistaArrowMove", "speed": 16},
    ])
    t["arrow"] = obj("Arrow", layer="Weapons", components=[
        sprite("art/arrow", (0.45, 0.1), 24),
        {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.3, 0.12], "isTrigger": True},
        fade(1.0, 0.5),
        {"type": "CommonArrow", "speed": 15},
    ])
    t["cannonball"] = obj("Cannonball", layer="Projectiles", components=[
        sprite("art/mortar_shell", (0.3, 0.36), 26, (0.5, 0.36)),
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 1, "mass": 1},
        {"type": "CircleCollider2D", "radius": 0.14, "isTrigger": True},
        {"type": "AudioSource"},
        {"type": "Cannonball", "effect": "templates/explosion", "fireEffects": ["sounds/mortar_boom"]},
    ])
    # The blast covers the whole field: every unit the shell marked dies at its touch.
    t["explosion"] = obj("Explosion", tag="PlayerWeapon", layer="Weapons", components=[
        # Bursts upward from where the shell lands, so the board under the field never cuts it.
        sprite("art/explosion", (1.6, 1.6), 40, (0.5, 0.92)),
        {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [40, 12], "offset": [0, 3], "isTrigger": True},
        {"type": "AudioSource"},
        fade(0.15, 0.7),
        {"type": "CannonballExplosion", "explosionEffects": ["sounds/explosion"]},
    ])
    # Hangs over the target's head, pointing down at it, so it marks the target and hides none of it.
    t["aim_marker"] = obj("AimMarker", position=[999, 999], components=[
        sprite("art/aim_marker", (0.5, 0.55), 60, (0.5, 1.0)), {"type": "TargetMarker", "lift": 0.12}])
    t["floating_gold"] = obj("FloatingGold", components=[
        {"type": "TextWorld", "text": "+0", "color": GOLD, "characterSize": 0.45, "sortingOrder": 80, "bold": True},
        # Rises about 0.8 units: above the unit, below the castle's bar and the top of the 20:9 view.
        {"type": "FloatingText", "speed": 0.6, "destroyTime": 1.4},
    ])
    t["floating_bonus"] = obj("FloatingBonus", rect=rect((0.5, 0.5), size=(420, 80)), components=[
        text("+0", 52, [0.62, 0.95, 0.5, 1], bold=True, outline=5),
        {"type": "FloatingText", "speed": 140, "destroyTime": 1.2},
    ])
    return t
