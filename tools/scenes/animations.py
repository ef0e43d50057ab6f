"""Animator controllers of the game: unit walk/attack/death, mortar, ballista, constructions, effects, sky."""


def curve(target, prop, *keys):
    return {"target": target, "property": prop, "keys": [list(k) for k in keys]}


def state(length, curves=(), events=(), loop=False, speed=1):
    return {"clip": {"length": length, "curves": list(curves), "events": list(events)}, "loop": loop, "speed": speed}


def event(time, call):
    return {"time": time, "call": call}


def unit(swing, strike_time, attack_length, bob=0.04, walk_length=0.6, fall=82):
    """Walking bob, a looping blow with its event, and a fall on death. `swing` is the weapon's angle at
    the height of the blow (negative turns clockwise on screen, forward for a unit facing right)."""
    return {
        "parameters": {"Attacking": "bool", "Death": "trigger"},
        "defaultState": "Walk",
        "states": {
            "Walk": state(walk_length, [curve("Weapon", "rotation", (0, 0), (walk_length / 2, 6), (walk_length, 0)),
                                         curve("", "position.y", (0, 0), (walk_length / 2, bob), (walk_length, 0))],
                          loop=True),
            "Attack": state(attack_length, [curve("Weapon", "rotation", (0, 0), (strike_time * 0.6, -swing * 0.35),
                                                  (strike_time, swing), (attack_length, 0))],
                            [event(strike_time, "attackCastle")], loop=True),
            "Death": state(0.7, [curve("", "rotation", (0, 0), (0.45, fall)),
                                 curve("Weapon", "alpha", (0, 1), (0.5, 0))]),
        },
        "transitions": [
            {"from": "*", "to": "Death", "conditions": [{"trigger": "Death"}]},
            {"from": "Walk", "to": "Attack", "conditions": [{"param": "Attacking", "is": True}]},
            {"from": "Attack", "to": "Walk", "conditions": [{"param": "Attacking", "is": False}]},
        ],
    }


def recoil(target, prop, rest, kick, length=0.3):
    return {
        "parameters": {"Fire": "trigger"},
        "defaultState": "Rest",
        "states": {"Rest": state(0.1), "Recoil": state(length, [curve(target, prop, (0, rest), (0.06, kick), (length, rest))])},
        "transitions": [{"from": "*", "to": "Recoil", "conditions": [{"trigger": "Fire"}]},
                        {"from": "Recoil", "to": "Rest", "conditions": [], "exitTime": 1.0}],
    }


# Five shots, then the end of the barrage; a new "Fire" restarts the volley (the last defense).
MORTAR = {
    "parameters": {"Fire": "trigger"},
    "defaultState": "Idle",
    "states": {
        "Idle": state(0.1),
        "Firing": state(3.4, [], [event(0.35 + 0.6 * i, "fire") for i in range(5)] + [event(3.3, "stopFiring")]),
    },
    "transitions": [{"from": "*", "to": "Firing", "conditions": [{"trigger": "Fire"}]},
                    {"from": "Firing", "to": "Idle", "conditions": [], "exitTime": 1.0}],
}


def construction(low, high, extra=()):
    """Shows the low scaffold while constructing and swaps to the high one past half an upgrade."""
    def shown(names, length=1.2, more=()):
        curves = [curve(n, "active", (0, 1 if n in names else 0)) for n in (low, high)]
        return state(length, curves + list(more), loop=True)
    bob = [curve(x, "position.y", *k) for x, k in extra]
    return {
        "parameters": {"Constructing": "bool", "Upgrading": "bool", "HalfDone": "bool"},
        "defaultState": "Hidden",
        "states": {"Hidden": shown(()), "Low": shown((low,), more=bob), "High": shown((high,), more=bob)},
        "transitions": [
            {"from": "Low", "to": "Hidden", "conditions": [{"param": "Constructing", "is": False}]},
            {"from": "High", "to": "Hidden", "conditions": [{"param": "Constructing", "is": False}]},
            {"from": "Hidden", "to": "Low", "conditions": [{"param": "Constructing", "is": True}]},
            {"from": "Low", "to": "High", "conditions": [{"param": "HalfDone", "is": True}]},
        ],
    }


WRONG_FLASH = {
    "parameters": {"Wrong": "trigger"},
    "defaultState": "Idle",
    "states": {"Idle": state(0.1, [curve("", "alpha", (0, 0))]),
               "Flash": state(0.4, [curve("", "alpha", (0, 0.42), (0.4, 0))])},
    "transitions": [{"from": "*", "to": "Flash", "conditions": [{"trigger": "Wrong"}]},
                    {"from": "Flash", "to": "Idle", "conditions": [], "exitTime": 1.0}],
}

# Four minutes a day: dusk at 150 s, dawn at 225 s. The weather on the same object fades the stars.
DAY_LENGTH = 240
NIGHT_VEIL = 0.38  # how dark the night makes the field
DAY_NIGHT = {
    "parameters": {},
    "defaultState": "Cycle",
    "states": {"Cycle": state(DAY_LENGTH, [
        curve("NightSky", "alpha", (0, 0), (150, 0), (168, 1), (222, 1), (DAY_LENGTH, 0)),
        curve("NightVeil", "alpha", (0, 0), (150, 0), (168, NIGHT_VEIL), (222, NIGHT_VEIL), (DAY_LENGTH, 0)),
        curve("Sun", "position.y", (0, 4.3), (140, 3.2), (160, -1.5), (228, -1.5), (DAY_LENGTH, 4.3)),
        curve("Moon", "position.y", (0, -1.5), (155, -1.5), (175, 4.0), (220, 3.6), (232, -1.5), (DAY_LENGTH, -1.5)),
    ], [event(150, "startNight"), event(225, "endNight")], loop=True)},
    "transitions": [],
}


def all_controllers(unit_kinds):
    out = {"mortar": MORTAR,
           "mortar_head": recoil("", "position.x", 0.0, 0.1),
           "ballista": recoil("Ballista_Head", "scale.x", 1.0, 0.82),
           "construction_scaffold": construction("Scaffold", "ScaffoldHigh"),
           "construction_crane": construction("Crane", "Crane", [("Crane/Load", ((0, 0.3), (0.6, -0.25), (1.2, 0.3)))]),
           "wrong_effect": WRONG_FLASH,
           "day_night": DAY_NIGHT}
    for kind, params in unit_kinds.items():
        out["unit_" + kind] = unit(**params)
    return out
