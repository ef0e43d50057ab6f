#!/usr/bin/env python3
"""Writes the game's scene files: scenes/Menu.json, scenes/Game.json, scenes/templates/*.json and
scenes/animations/*.json. The files are data the game reads; this script is how they are made and
changed, so the layout stays consistent (run it, then review the diff).

    python3 tools/scenes/build_scenes.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import animations  # noqa: E402
import keyboards  # noqa: E402
import templates  # noqa: E402
import typist  # noqa: E402
import wiring  # noqa: E402
from templates import sprite  # noqa: E402
from ui import (CREAM, DARK, HUD_OUTLINE, WHITE, binding, button, framed, hud_label, icon_button, image, label,  # noqa: E402
                obj, panel_group, rect, stretch, text, text_button)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "scenes")

MENU_ICONS = {"soundIconOn": "art/icon_sound_on", "soundIconOff": "art/icon_sound_off",
              "musicIconOn": "art/icon_music_on", "musicIconOff": "art/icon_music_off"}


def compact(value, indent=0, width=150):
    """JSON with every object or array that fits on one line kept on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    scalars = isinstance(value, list) and all(not isinstance(v, (dict, list)) for v in value)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value or scalars:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {compact(v, indent + 1, width)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 1, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(path, data):
    full = os.path.join(SCENES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(compact(data) + "\n")


# --- shared pieces -----------------------------------------------------------------------------------

def scaler():
    return {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "match": 0}


def background(night=True):
    """Sky, sun and moon, hills and clouds. With `night`, the sky turns to night and back over a day."""
    sky = [obj("DaySky", position=[0, 0], components=[sprite("art/sky_day", (24, 16), -100)]),
           obj("Sun", position=[-5.2, 4.3], components=[sprite("art/sun", (1.2, 1.2), -97)])]
    if night:
        sky += [obj("NightSky", components=[sprite("art/sky_night", (24, 16), -99, color=(1, 1, 1, 0))]),
                obj("Moon", position=[4.6, -1.5], components=[sprite("art/moon", (0.9, 0.9), -97)])]
        stars = [(-7.5, 3.9), (-6.1, 2.6), (-4.4, 4.4), (-3.0, 3.1), (-1.2, 4.6), (0.4, 3.4), (1.9, 4.2),
                 (3.3, 2.9), (5.0, 4.5), (7.2, 3.6), (-5.3, 1.9), (2.7, 1.8), (-2.2, 2.1), (6.1, 2.4)]
        sky += [obj(f"Star{i + 1}", position=list(p), components=[
            sprite("art/star", (0.2 * (0.6 + (i % 5) * 0.2),) * 2, -98, color=(1, 1, 1, 0))]) for i, p in enumerate(stars)]
        sky.append(night_veil())
    components = []
    if night:
        components = [{"type": "Animator", "controller": "animations/day_night"},
                      {"type": "Weather", "stars": [f"Sky/Star{i + 1}" for i in range(14)]}]
    land = [obj("HillsFar", position=[0, 1.6], components=[sprite("art/hills_far", (24, 4), -90)]),
            obj("HillsNear", position=[0, 0.95], components=[sprite("art/hills_near", (24, 2.2), -80)]),
            obj("Cloud1", position=[-3.5, 3.6], components=[sprite("art/cloud_1", (2.4, 1.0), -85)]),
            obj("Cloud2", position=[3.8, 4.1], components=[sprite("art/cloud_2", (1.8, 0.8), -85)])]
    return [obj("Sky", components=components, children=sky), obj("Scenery", children=land)]


def soil(top, depth=7.0):
    """Earth from just under the grass strip down past the bottom of the tallest (4:3) view, so no sky shows
    below the ground line on any screen, also where the keyboard is hidden."""
    return [obj(f"Soil{i}", position=[-12 + 4 * i, round(top - depth / 2, 3)],
                components=[sprite("art/soil", (4.02, depth), -11)]) for i in range(7)]


def night_veil():
    """A dark blue veil over the whole field (hills, ground, castle, units), faded in with the night sky by the
    day-night animation; world texts and the canvases are drawn after it and stay bright."""
    return obj("NightVeil", position=[0, 0], components=[sprite("art/shade", (40, 30), 150, color=(0.04, 0.06, 0.2, 0))])


def ground():
    # The grass top of the art is the walking line, y = 0.
    tiles = [obj(f"Tile{i}", position=[-12 + 4 * i, -0.44], components=[sprite("art/ground", (4.02, 1.2), -10)])
             for i in range(7)]
    return obj("Land", tag="Land", layer="Ground", position=[0, 0], components=[
        {"type": "Rigidbody2D", "bodyType": "static"},
        {"type": "BoxCollider2D", "size": [60, 1.2], "offset": [0, -0.6]}], children=tiles + soil(-0.95))


def achievements_canvas():
    lines = [label(f"Line{i + 1}", rect((0.5, 1), pivot=(0.5, 1), size=(900, 80), offset=(0, -150 - 90 * i)),
                   "", 44, DARK, "MiddleLeft") for i in range(5)]
    close = text_button("Close", rect((0.5, 0), pivot=(0.5, 0), size=(320, 110), offset=(0, 30)),
                        binding("AchievementsCanvas", "AchievementsView", "close"), "OK", 52)
    return obj("AchievementsCanvas", components=[
        {"type": "Canvas", "sortOrder": 20, "enabled": False}, scaler(), {"type": "ScreenFitter"},
        {"type": "AchievementsView", "canvas": "AchievementsCanvas",
         "lines": [f"AchievementsCanvas/Panel/Line{i + 1}" for i in range(5)],
         "title": "AchievementsCanvas/Panel/Title", "closeLabel": "AchievementsCanvas/Panel/Close/Label"}],
        children=[obj("Shade", stretch(), [image(color=[0, 0, 0, 0.55])]),
                  framed("Panel", rect((0.5, 0.5), size=(1100, 760)),
                      [label("Title", rect((0.5, 1), pivot=(0.5, 1), size=(900, 90), offset=(0, -40)),
                             "\u2605", 60, DARK, bold=True)] + lines + [close])])


# --- menu --------------------------------------------------------------------------------------------

def menu_scene():
    m = "Canvas/Menu"
    children = [
        # Between the best-score plate and the audio switches on every shape, 4:3 included.
        obj("Logo", rect((0.5, 1), pivot=(0.5, 1), size=(800, 187), offset=(0, -34)), [image("art/logo_wordhold", raycast=False)]),
        text_button("StartButton", rect((0.5, 0.5), size=(560, 150), offset=(0, 90)),
                    binding(m, "MainMenu", "clickStartButton"), "", 64),
        label("LanguageText", rect((0.5, 0.5), size=(800, 64), offset=(0, -50)), "", 44, DARK),
        icon_button("LanguageLeft", rect((0.5, 0.5), size=(120, 120), offset=(-340, -150)),
                    binding(m, "MainMenu", "clickChangeLanguage", True), "art/icon_arrow_left"),
        obj("LanguagePlate", rect((0.5, 0.5), size=(540, 116), offset=(0, -150)), [image("art/ui_word_plate", raycast=False)],
            [label("LanguageValue", stretch(), "", 60, DARK, bold=True)]),
        icon_button("LanguageRight", rect((0.5, 0.5), size=(120, 120), offset=(340, -150)),
                    binding(m, "MainMenu", "clickChangeLanguage", False), "art/icon_arrow_right"),
        framed("HighscorePlate", rect((0, 1), pivot=(0, 1), size=(470, 190), offset=(30, -30)),
               [label("HighscoreText", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-60, 64), offset=(0, -24)), "", 40, DARK),
                label("HighscoreValue", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-60, 96), offset=(0, 20)), "0", 72, DARK, bold=True)],
               raycast=False),
        text_button("LeaderboardButton", rect((0.5, 0), pivot=(0.5, 0), size=(460, 130), offset=(-280, 40)),
                    binding(m, "MainMenu", "ClickLeaderboardButton"), "", 44),
        text_button("Achievements", rect((0.5, 0), pivot=(0.5, 0), size=(460, 130), offset=(280, 40)),
                    binding(m, "MainMenu", "ClickAchievementsButton"), "", 44),
        obj("MusicButton", rect((1, 1), pivot=(1, 1), size=(130, 130), offset=(-190, -30)),
            [image("art/icon_music_on"), button(binding(m, "MainMenu", "clickMusicButton"))]),
        obj("SoundButton", rect((1, 1), pivot=(1, 1), size=(130, 130), offset=(-40, -30)),
            [image("art/icon_sound_on"), button(binding(m, "MainMenu", "clickSoundButton"))]),
    ] + typist.menu_buttons()
    # The menu's camera keeps the battlefield's width (17.8 units) on every shape, as the game's does, so the
    # castle stands inside the right edge and the sun low on the left, under the best-score plate, on 20:9
    # (the shortest view) as on 4:3.
    castle = obj("Castle", position=[5.7, -3.2], children=[
        obj("Building", position=[1.4, 1.9], components=[sprite("art/castle_level_3", (2.8, 3.8), -60)])])
    scenery = background(night=False)
    for o in scenery[0]["children"]:
        if o["name"] == "Sun":
            o["position"] = [-6.6, 0.75]
    for o in scenery[1]["children"]:  # the hills stand on the menu's lower ground line
        if o["name"].startswith("Hills"):
            o["position"][1] -= 3.2
    objects = [
        obj("Main Camera", position=[0, -1.0], components=[
            {"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.55, 0.78, 0.95, 1]}]),
        *scenery,
        # The walking line at y = -3.2, and the soil down past the bottom of the view.
        obj("Land", position=[0, -3.2], children=[
            obj(f"Tile{i}", position=[-12 + 4 * i, -0.44], components=[sprite("art/ground", (4.02, 1.2), -10)])
            for i in range(7)] + soil(-0.95)),
        castle,
        obj("Canvas", components=[{"type": "Canvas", "sortOrder": 0}, scaler(), {"type": "ScreenFitter", "fitCamera": True}], children=[
            obj("Menu", stretch(), [{"type": "MainMenu", **MENU_ICONS}], children)]),
        obj("Leaderboard", components=[{"type": "Leaderboard"}]),
        achievements_canvas(),
        *typist.menu_objects(),
    ]
    labels = {"startLabel": "StartButton", "languageText": "LanguageText", "languageValue": "LanguageValue",
              "highscoreText": "HighscoreText", "highscoreValue": "HighscoreValue",
              "leaderboardLabel": "LeaderboardButton", "achievementsLabel": "Canvas/Menu/Achievements"}
    menu = wiring.component(objects, "MainMenu")
    for field, suffix in labels.items():
        menu[field] = wiring.holding(objects, suffix, "Text")
    wiring.wire(objects, "MainMenu", musicButtonImage="Menu/MusicButton", soundButtonImage="Menu/SoundButton",
                canvasScaler="Canvas")
    wiring.wire(objects, "TypistMenu", report="ReportCanvas")
    return {"name": "Menu", "objects": objects}


# --- game --------------------------------------------------------------------------------------------

UI = "Canvas"
# The pause, lose and short-of-gold boxes sit a little above the middle, in the band between the gold and
# score panels at the top and the language and audio panels at the bottom, so they cover neither.
CENTRE_LIFT = 62


def ui_call(op, arg=None):
    return binding(UI, "UserInterface", op, arg)


GOLD_TEXT = [1, 0.86, 0.35, 1]
TYPED_ON_SKY = [0.62, 0.95, 0.5, 1]
ERROR_TEXT = [1, 0.42, 0.35, 1]
SUCCESS_TEXT = [0.55, 0.95, 0.45, 1]


def word_plate():
    """The current word on its plate. The duel writes the plain word into "ChosenWord", which stays as its
    record but is not drawn; "Letters" shows the same word with the typed letters marked in it (green,
    underlined) and the rest dark."""
    chosen = label("ChosenWord", stretch(10), "", 86, DARK, bold=True)
    chosen["components"][0]["enabled"] = False
    letters = obj("Letters", stretch(10), [dict(text("", 86, DARK, bold=True), richText=True),
                                            {"type": "WordProgress", "typedColor": [0.1, 0.5, 0.15, 1],
                                             "restColor": DARK}])
    return obj("WordPlate", rect((0.5, 1), pivot=(0.5, 1), size=(780, 132), offset=(0, -96)),
               [image("art/ui_word_plate", raycast=False)], [chosen, letters])


def key(path, name, label_text, flagged, size):
    return obj(name, rect((0, 1), pivot=(0, 1), size=size), [
        image("art/ui_key_cap"), button(binding(path, "KeyboardButton", "pressLetter")),
        {"type": "KeyboardButton", "turkishLetterI": flagged}],
        [label("Label", stretch(6), label_text, 64, DARK, bold=True)])


KEYS_RIGHT = 530  # canvas units at the board's right kept for the four commands


def keyboard(code, layout):
    """One language's keys, filling the board from its left edge to the commands. Each key's rect is a share
    of the keyboard's width, so on a wider screen (20:9, where the canvas is wider) the keys widen with it
    and no empty stretch opens between them and the commands; rows of 11 to 13 keys keep the same margins."""
    name = f"Keyboard{code}"
    rows = keyboards.rows(layout)
    width, height, gap, margin = 1920 - KEYS_RIGHT - 24, 450, 8, 0
    widest = max(len(r) for r in rows)
    key_w = min(126, (width - 2 * margin - gap * (widest - 1)) / widest)
    key_h = round((height - gap * (len(rows) - 1)) / len(rows), 1)
    keys = []
    for r, row in enumerate(rows):
        row_w = len(row) * key_w + (len(row) - 1) * gap
        left = (width - row_w) / 2
        for i, k in enumerate(row):
            flagged = k.endswith("*")
            letter = k.rstrip("*")
            kname = f"Key{r + 1}_{i + 1}"
            path = f"{UI}/Keyboards/{name}/{kname}"
            o = key(path, kname, letter, flagged, (key_w, key_h))
            x0 = left + i * (key_w + gap)
            o["rect"] = rect((round(x0 / width, 5), 1), (round((x0 + key_w) / width, 5), 1), pivot=(0, 1),
                             size=(0, key_h), offset=(0, round(-(r * (key_h + gap)), 1)))
            keys.append(o)
    return obj(name, rect((0, 0), (1, 0), pivot=(0, 0), size=(-KEYS_RIGHT - 24, height), offset=(24, 18)),
               active=code == "ENG", children=keys)


COMMAND_TITLE_SIZE = 28


def command_button(name, op, icon, cost=None, tint=False):
    children = [obj("Icon", rect((0.5, 1), pivot=(0.5, 1), size=(88, 88), offset=(0, -12)), [image(icon, raycast=False)]),
                # One size for all four titles in every language (the longest, "Slow Down (4)" and its kin,
                # fit at it); a long title breaks onto a second line rather than shrinking alone.
                label("Title", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-16, 76), offset=(0, 44)), "", COMMAND_TITLE_SIZE, CREAM, bold=True)]
    children.append(label("Cost", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-20, 36), offset=(0, 10)),
                          "" if cost is None else str(cost), 30, [1, 0.86, 0.35, 1], bold=True))
    if tint:
        children.insert(0, obj("Tint", stretch(), [image("art/ui_progress_tint", fill="Vertical", fill_amount=0, raycast=False)]))
    # The face greys and the price reddens while the purse cannot pay it.
    return obj(name, rect((0, 0), pivot=(0, 0), size=(230, 222)),
               [image("art/ui_button_normal"), button(ui_call(op)),
                {"type": "AffordableLook", "priceLabel": f"{UI}/Keyboards/{name}/Cost"}], children)


def game_canvas():
    hud = [
        hud_label("Score", rect((0, 1), pivot=(0, 1), size=(420, 110), offset=(30, -18)), "", 38, CREAM, "UpperLeft"),
        obj("MoneyArea", rect((0, 1), pivot=(0, 1), size=(300, 72), offset=(30, -136)), children=[
            obj("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)), [image("art/ui_coin", raycast=False)]),
            hud_label("MoneyCount", rect((0, 0), (1, 1), size=(-80, 0), offset=(40, 0)), "0", 48, GOLD_TEXT, "MiddleLeft")]),
        hud_label("WaveNo", rect((0.5, 1), pivot=(0.5, 1), size=(600, 64), offset=(0, -16)), "", 44),
        obj("LifeBar", rect((1, 1), pivot=(1, 1), size=(440, 110), offset=(-160, -16)), children=[
            hud_label("Title", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 44)), "", 32),
            obj("Back", rect((0.5, 0), pivot=(0.5, 0), size=(404, 32), offset=(0, 14)), [image("art/ui_health_bar_back", raycast=False)]),
            obj("RedBar", rect((0.5, 0), pivot=(0.5, 0), size=(404, 32), offset=(0, 14)),
                [image("art/ui_health_bar_red", fill="Horizontal", fill_amount=0, raycast=False)]),
            obj("Frame", rect((0.5, 0), pivot=(0.5, 0), size=(420, 48), offset=(0, 6)), [image("art/ui_health_bar_frame", raycast=False)]),
            label("Health", rect((0.5, 0), pivot=(0.5, 0), size=(404, 48), offset=(0, 6)), "", 30, WHITE, bold=True, outline=3)]),
        icon_button("PauseButton", rect((1, 1), pivot=(1, 1), size=(120, 120), offset=(-24, -16)),
                    ui_call("clickPauseButton"), "art/icon_pause"),
        word_plate(),
        hud_label("UserWord", rect((0.5, 1), pivot=(0.5, 1), size=(780, 80), offset=(0, -232)), "", 60, TYPED_ON_SKY),
        obj("BonusBarFrame", rect((0.5, 1), pivot=(0.5, 1), size=(600, 48), offset=(0, -312)), [image("art/ui_bonus_bar_frame", raycast=False)], [
            obj("BonusBar", rect((0.5, 0.5), size=(584, 32)), [image("art/ui_bonus_bar_fill", fill="Horizontal", fill_amount=0, raycast=False)])]),
        obj("BonusSpawner", rect((0.5, 1), pivot=(0.5, 1), size=(10, 10), offset=(420, -150))),
        obj("Info", rect((0.5, 1), pivot=(0.5, 1), size=(1300, 70), offset=(0, -370)),
            [text("", 42, ERROR_TEXT, bold=True, outline=HUD_OUTLINE),
             {"type": "ShowInfo", "errorColor": ERROR_TEXT, "successColor": SUCCESS_TEXT}]),
    ]
    # The four commands, two by two at the right of the keys, directly under "Keyboards"; the castle, the duel
    # and the screen reach their titles through the fields that the wiring below writes.
    commands = [command_button("UpgradeButton", "clickUpgradeButton", "art/icon_upgrade", tint=True),
                command_button("RepairButton", "clickRepairButton", "art/icon_repair"),
                command_button("MortarButton", "clickMortarButton", "art/icon_mortar"),
                command_button("SlowButton", "clickSlowDownButton", "art/icon_slow")]
    for i, b in enumerate(commands):
        b["rect"] = rect((1, 0), pivot=(1, 0), size=(230, 222), offset=(-14 - (1 - i % 2) * 246, 14 + (1 - i // 2) * 238))
    kb = [keyboard(code, layout) for code, layout in keyboards.LAYOUTS]
    keyboards_panel = panel_group("Keyboards", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 490)), [
        # Square corners, past the screen's sides and bottom: no sky at its corners.
        obj("Board", rect((0, 0), (1, 1), size=(40, 20), offset=(0, -10)), [image("art/ui_board")]),
        obj("KeyboardMain", components=[{"type": "KeyboardMain"},
                                        {"type": "NextKeyHint", "hintSprite": "art/ui_key_cap_hint"}]),
        *kb, *commands], shown=True)

    def centre_panel(name, size, children):
        """A framed box in the middle of the screen; its labels sit directly under the group ("EndPanel/Score"),
        laid out inside the frame."""
        w, h = size
        inner = []
        for c in children:
            r = c["rect"]
            # Re-anchor each child from the frame's box onto the whole screen.
            ax, ay = r["anchorMin"]
            c["rect"] = rect((0.5, 0.5), pivot=r["pivot"], size=r["size"],
                             offset=(r["offset"][0] + (ax - 0.5) * w, r["offset"][1] + (ay - 0.5) * h + CENTRE_LIFT))
            inner.append(c)
        return panel_group(name, stretch(), [framed("Frame", rect((0.5, 0.5), size=size, offset=(0, CENTRE_LIFT)))] + inner)

    def small(name, icon, op, offset, size=(150, 150), anchor=(0.5, 0)):
        return icon_button(name, rect(anchor, pivot=(0.5, 0), size=size, offset=offset), ui_call(op), icon)

    pause = centre_panel("PausePanel", (1000, 500), [
        label("Heading", rect((0.5, 1), pivot=(0.5, 1), size=(860, 90), offset=(0, -34)), "II", 76, DARK, bold=True),
        label("Explanation_Gold", rect((0.5, 0.5), size=(860, 120), offset=(0, 30)), "", 40, DARK),
        small("VideoButton", "art/icon_video", "clickWatchAdsButton", (-330, 44), (140, 140)),
        small("ContinueButton", "art/icon_play", "clickContinueButton", (-110, 44), (140, 140)),
        small("RestartButton", "art/icon_restart", "clickRestartButton", (110, 44), (140, 140)),
        small("BackButton", "art/icon_home", "clickBackButton", (330, 44), (140, 140))])
    end = centre_panel("EndPanel", (1100, 540), [
        label("Title", rect((0.5, 1), pivot=(0.5, 1), size=(960, 80), offset=(0, -30)), "", 64, [0.6, 0.1, 0.08, 1], bold=True),
        label("Explanation", rect((0.5, 1), pivot=(0.5, 1), size=(960, 56), offset=(0, -108)), "", 32, DARK),
        label("Score", rect((0.5, 1), pivot=(0.5, 1), size=(440, 96), offset=(-240, -166)), "", 38, DARK, bold=True),
        label("Highscore", rect((0.5, 1), pivot=(0.5, 1), size=(440, 96), offset=(240, -166)), "", 38, DARK, bold=True),
        # The price labels sit over their buttons as direct children of the panel.
        obj("LastDefenseButton", rect((0.5, 0), pivot=(0.5, 0), size=(440, 110), offset=(-240, 156)),
            [image("art/ui_button_normal"), button(ui_call("clickActivateLastDefenseButton")),
             # Greys while the purse is short; a press still opens the short-of-gold screen.
             {"type": "AffordableLook", "priceLabel": f"{UI}/EndPanel/LastDefensePrice"}], [
                obj("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(80, 80), offset=(22, 0)), [image("art/icon_mortar", raycast=False)])]),
        label("LastDefensePrice", rect((0.5, 0), pivot=(0.5, 0), size=(300, 96), offset=(-190, 163)), "", 38, CREAM, bold=True),
        obj("VideoButton", rect((0.5, 0), pivot=(0.5, 0), size=(440, 110), offset=(240, 156)),
            [image("art/ui_button_normal"), button(ui_call("clickWatchAdsButton"))], [
                obj("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(80, 80), offset=(22, 0)), [image("art/icon_video", raycast=False)])]),
        label("AdsPayment", rect((0.5, 0), pivot=(0.5, 0), size=(300, 96), offset=(290, 163)), "", 38, CREAM, bold=True),
        small("ContinueButton", "art/icon_play", "clickContinueButton", (-190, 30), (116, 116)),
        small("RestartButton", "art/icon_restart", "clickRestartButton", (0, 30), (116, 116)),
        small("BackButton", "art/icon_home", "clickBackButton", (190, 30), (116, 116)),
        typist.end_panel_report_button()])
    ads = centre_panel("AdsPanel", (1000, 500), [
        label("Explanation_Error", rect((0.5, 1), pivot=(0.5, 1), size=(860, 110), offset=(0, -40)), "", 44, [0.6, 0.1, 0.08, 1], bold=True),
        label("Explanation_Gold", rect((0.5, 0.5), size=(860, 110), offset=(0, 20)), "", 40, DARK),
        small("VideoButton", "art/icon_video", "clickWatchAdsButton", (-220, 44), (140, 140)),
        small("RestartButton", "art/icon_restart", "clickRestartButton", (0, 44), (140, 140)),
        small("BackButton", "art/icon_home", "clickBackButton", (220, 44), (140, 140))])
    money = panel_group("MoneyPanel", rect((0, 1), pivot=(0, 1), size=(400, 170), offset=(24, -24)), [
        framed("Frame", stretch()),
        label("Title", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-60, 56), offset=(0, -22)), "", 36, DARK, bold=True),
        obj("Coin", rect((0, 0), pivot=(0, 0), size=(60, 60), offset=(40, 28)), [image("art/ui_coin", raycast=False)]),
        label("MoneyCount", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-150, 76), offset=(42, 20)), "0", 54, DARK, "MiddleLeft", True)])
    score = panel_group("ScorePanel", rect((1, 1), pivot=(1, 1), size=(680, 170), offset=(-24, -24)), [
        framed("Frame", stretch()),
        label("Score", rect((0, 0), (0.5, 1), size=(-50, -44), offset=(14, 0)), "", 36, DARK, bold=True),
        label("Highscore", rect((0.5, 0), (1, 1), size=(-50, -44), offset=(-14, 0)), "", 36, DARK, bold=True)])
    language = panel_group("LanguagePanel", rect((0, 0), pivot=(0, 0), size=(740, 290), offset=(24, 24)), [
        framed("Frame", stretch()),
        label("Title", rect((0.5, 1), pivot=(0.5, 1), size=(620, 50), offset=(0, -24)), "", 34, DARK),
        icon_button("Left", rect((0.5, 1), size=(96, 96), offset=(-270, -122)), ui_call("clickChangeLanguage", True), "art/icon_arrow_left"),
        label("Value", rect((0.5, 1), size=(420, 86), offset=(0, -122)), "", 50, DARK, bold=True),
        icon_button("Right", rect((0.5, 1), size=(96, 96), offset=(270, -122)), ui_call("clickChangeLanguage", False), "art/icon_arrow_right"),
        text_button("Leaderboard", rect((0.5, 0), pivot=(0.5, 0), size=(330, 90), offset=(-174, 28)), ui_call("ClickLeaderboardButton"), "", 32, label_name="Title"),
        text_button("Achievements", rect((0.5, 0), pivot=(0.5, 0), size=(330, 90), offset=(174, 28)), ui_call("clickAchievementButton"), "", 32, label_name="Title")])
    audio = panel_group("AudioPanel", rect((1, 0), pivot=(1, 0), size=(330, 180), offset=(-24, 24)), [
        framed("Frame", stretch()),
        obj("MusicButton", rect((0.5, 0.5), size=(120, 120), offset=(-75, 0)), [image("art/icon_music_on"), button(ui_call("clickMusicButton"))]),
        obj("SoundButton", rect((0.5, 0.5), size=(120, 120), offset=(75, 0)), [image("art/icon_sound_on"), button(ui_call("clickSoundButton"))])])
    game_panel = panel_group("GamePanel", stretch(), hud, shown=True)
    ui = {"type": "UserInterface", "spendMoneySound": "sounds/coin_spend", "repairSound": "sounds/repair_hammer",
          **MENU_ICONS, "keyboards": [f"{UI}/Keyboards/Keyboard{code}" for code, _ in keyboards.LAYOUTS]}
    return obj(UI, components=[{"type": "Canvas", "sortOrder": 0}, scaler(), {"type": "AudioSource"}, ui,
                               {"type": "ScreenFitter"}],
               children=[game_panel, keyboards_panel, money, score, language, audio, pause, ads, end])


def castle():
    """Origin at the bottom-left of the castle's canvas, on the ground line; mount points from the art."""
    buildings = [obj(f"Level{i + 1}", position=[1.4, 1.9], active=i == 0,
                     components=[sprite(f"art/castle_level_{i + 1}", (2.8, 3.8), 0)]) for i in range(3)]
    archers = obj("Archers", children=[
        obj(f"Archer{i + 1}", position=[x, 2.4], components=[
            sprite("art/castle_archer", (0.6, 0.75), 2, (0.46, 1.0)),
            {"type": "CommonArrowSpawner", "arrow": "templates/arrow",
             "arrowSounds": ["sounds/bow_twang_1", "sounds/bow_twang_2"]}]) for i, x in enumerate((1.40, 1.85, 2.30))])
    ballista = obj("Ballista", position=[0.6, 1.5], components=[
        {"type": "AudioSource"}, {"type": "Animator", "controller": "animations/ballista"},
        {"type": "Ballista", "arrow": "templates/ballista_bolt", "fireSound": "sounds/ballista_thunk"}], children=[
        obj("Ballista_Base", position=[0, 0.25], components=[sprite("art/ballista_base", (0.7, 0.5), 3)]),
        obj("Ballista_Head", position=[0, 0.42], components=[sprite("art/ballista_head", (0.9, 0.5), 4)])])
    mortar = obj("Mortar", position=[-0.7, 0], active=False, components=[
        {"type": "Animator", "controller": "animations/mortar"},
        {"type": "Mortar", "headAnimator": "Castle/Mortar/Mortar_Head"}], children=[
        obj("Mortar_Base", position=[0, 0.25], components=[sprite("art/mortar_base", (1.0, 0.5), 3)]),
        obj("Mortar_Head", position=[0, 0.34], components=[
            sprite("art/mortar_head", (0.8, 0.8), 2), {"type": "Animator", "controller": "animations/mortar_head"}],
            children=[obj("SpawnPoint", position=[-0.21, 0.25])])])
    constructions = obj("Constructions", children=[
        obj("Construction-1", position=[1.25, 0], components=[{"type": "Animator", "controller": "animations/construction_scaffold"}], children=[
            obj("Scaffold", position=[0.85, 1.0], active=False, components=[sprite("art/construction_scaffold", (1.7, 2.0), 6)]),
            obj("ScaffoldHigh", position=[0.85, 1.4], active=False, components=[sprite("art/construction_scaffold_high", (1.7, 2.8), 6)])]),
        obj("Construction-2", position=[2.39, 2.4], components=[{"type": "Animator", "controller": "animations/construction_crane"}], children=[
            obj("Crane", position=[-0.39, 0.9], active=False, components=[sprite("art/construction_crane", (1.4, 1.8), 7)], children=[
                obj("Load", position=[-0.58, -0.9], components=[sprite("art/construction_crane_load", (0.4, 0.6), 8)])])])])
    flag = obj("TurkishFlag", position=[0.14 + 0.3, 1.66 + 0.5], components=[sprite("art/flag_turkish", (0.7, 1.0), 1)])
    wounds = castle_wounds()
    return obj("Castle", tag="Castle", layer="Castle", position=[6.1, 0], components=[
        {"type": "Rigidbody2D", "bodyType": "static"},
        {"type": "BoxCollider2D", "size": [2.7, 3.6], "offset": [1.45, 1.8]},
        {"type": "AudioSource"},
        {"type": "Castle", "castleBuildings": [f"Castle/Level{i + 1}" for i in range(3)], "mortar": "Castle/Mortar",
         "cannonball": "templates/cannonball", "soundRepair": "sounds/repair_hammer", "soundSlow": "sounds/slow_down_whoosh",
         "soundWrong": "sounds/wrong_letter"},
        {"type": "CastleDamage", "stages": [f"Castle/{w['name']}" for w in wounds], "fromShare": [0.66, 0.33, 0]},
        {"type": "SlowTint"}],
        children=buildings + wounds + [flag, archers, ballista, constructions, mortar])


def castle_wounds():
    """Cracks from two thirds of the hit points down, fire from one third, ruins at none; drawn on the
    castle's shared canvas over whichever level stands."""
    return [obj(name, position=[1.4, 1.9], active=False, components=[sprite(art, (2.8, 3.8), order)])
            for name, art, order in (("Cracks", "art/castle_cracks", 1), ("Fire", "art/castle_fire", 1),
                                     ("Ruins", "art/castle_ruins", 9))]


def rate_canvas():
    """The rating prompt is modal: its shade takes every press, and its box sits above the lose screen's
    buttons, so a press meant for one of them (the last defense, just as the castle falls) meets the
    shade and answers nothing."""
    return obj("RateCanvas", components=[{"type": "Canvas", "sortOrder": 30, "enabled": False}, scaler(), {"type": "ScreenFitter"}], children=[
        obj("Shade", stretch(), [image(color=[0, 0, 0, 0.5])]),
        # Over the top of the lose box, so the lose title is hidden whole, never half.
        framed("Frame", rect((0.5, 0.5), size=(1000, 440), offset=(0, 300)), [
            obj("Stars", rect((0.5, 1), pivot=(0.5, 1), size=(240, 80), offset=(0, -30)), [image("art/icon_star", raycast=False)]),
            label("Question", rect((0.5, 1), pivot=(0.5, 1), size=(860, 150), offset=(0, -115)), "", 46, DARK, bold=True),
            icon_button("Yes", rect((0.5, 0), pivot=(0.5, 0), size=(200, 130), offset=(-150, 40)),
                        binding("Rating", "CanvasRate", "ClickYes"), "art/icon_check"),
            icon_button("No", rect((0.5, 0), pivot=(0.5, 0), size=(200, 130), offset=(150, 40)),
                        binding("Rating", "CanvasRate", "ClickNo"), "art/icon_close")])])


def wire_castle(objects):
    wiring.wire(objects, "Castle", lifeBar="RedBar", hpText="Health",
                construction1="Castle/Constructions/Construction-1", construction2="Castle/Constructions/Construction-2",
                upgradeImageTint="UpgradeButton/Tint", upgradeButtonTitle="UpgradeButton/Title",
                repairButtonTitle="RepairButton/Title", slowButtonTitle="SlowButton/Title",
                mortarButtonTitle="MortarButton/Title", repairCostText="RepairButton/Cost",
                upgradeCostText="UpgradeButton/Cost", mortarCostText="MortarButton/Cost", slowCostText="SlowButton/Cost",
                turkishFlag="Castle/TurkishFlag", cannonballSpawnPoint="Castle/Mortar/Mortar_Head/SpawnPoint")
    wiring.wire(objects, "Ballista", head="Castle/Ballista/Ballista_Head")
    wiring.wire(objects, "EnemySpawner", waveNoText="WaveNo")


def wire_duel(objects):
    wiring.wire(objects, "GameManager", chosenWordText="ChosenWord", userWordText="UserWord", wrongEffect="WrongEffect",
                moneyText1="GamePanel/MoneyArea/MoneyCount", moneyText2="MoneyPanel/MoneyCount", bonusBar="BonusBar",
                floatingBonusSpawner="BonusSpawner", scoreText1="GamePanel/Score", scoreText2="ScorePanel/Score",
                scoreText3="EndPanel/Score", highscoreText1="ScorePanel/Highscore", highscoreText2="EndPanel/Highscore",
                powerupTitles=[f"Keyboards/{b}/Title" for b in ("UpgradeButton", "RepairButton", "MortarButton", "SlowButton")])


def wire_screen(objects):
    wiring.wire(objects, "UserInterface",
                endPanel="EndPanel", pausePanel="PausePanel", adsPanel="AdsPanel", moneyPanel="MoneyPanel",
                languagePanel="LanguagePanel", gamePanel="GamePanel", audioPanel="AudioPanel",
                scorePanel="ScorePanel", keyboardsPanel="Canvas/Keyboards", adButton1="PausePanel/VideoButton",
                adButton2="AdsPanel/VideoButton", adButton3="EndPanel/VideoButton",
                upgradeTitle="Keyboards/UpgradeButton/Title", repairTitle="Keyboards/RepairButton/Title",
                slowTitle="Keyboards/SlowButton/Title", mortarTitle="Keyboards/MortarButton/Title",
                scoreTitle="GamePanel/Score", waveNoTitle="GamePanel/WaveNo", lifeBarTitle="GamePanel/LifeBar/Title",
                pauseGoldText="PausePanel/Explanation_Gold", adsErrorText="AdsPanel/Explanation_Error",
                adsGoldText="AdsPanel/Explanation_Gold", endTitle="EndPanel/Title",
                endExplanation="EndPanel/Explanation", languageTitle="LanguagePanel/Title",
                languageValue="LanguagePanel/Value", leaderboardTitle="LanguagePanel/Leaderboard/Title",
                achievementsTitle="LanguagePanel/Achievements/Title", moneyTitle="MoneyPanel/Title",
                endScoreText="EndPanel/Score", endHighscoreText="EndPanel/Highscore",
                lastDefensePriceText="EndPanel/LastDefensePrice", adsPaymentText="EndPanel/AdsPayment",
                musicButtonImage="AudioPanel/MusicButton", soundButtonImage="AudioPanel/SoundButton")


def game_scene():
    objects = game_objects()
    wire_castle(objects)
    wire_duel(objects)
    wire_screen(objects)
    wiring.wire(objects, "TypingReport", duel="GameManager", spawner="Spawner")
    return {"name": "Game", "objects": objects}


def game_objects():
    return [
        obj("Main Camera", position=[0, 0.1], components=[
            {"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.55, 0.78, 0.95, 1]}]),
        *background(),
        ground(),
        castle(),
        obj("WrongEffect", position=[0, 2], components=[
            sprite("art/ui_progress_tint", (20, 12), 300, color=(0.95, 0.15, 0.1, 0)),
            {"type": "Animator", "controller": "animations/wrong_effect"}]),
        # Just past the left edge: a new unit steps into view at once instead of walking unseen while its
        # word already shows.
        obj("Spawner", position=[-9.5, 0], components=[
            {"type": "EnemySpawner", "enemies": [f"templates/enemy_{k}" for k in templates.UNITS]}]),
        obj("WaveManager", components=[{"type": "WaveManager"}]),
        obj("GameManager", components=[{"type": "GameManager", "aimMarker": "templates/aim_marker",
                                        "floatingBonusText": "templates/floating_bonus"}]),
        game_canvas(),
        obj("Leaderboard", components=[{"type": "Leaderboard"}]),
        obj("Rating", components=[{"type": "CanvasRate", "canvas": "RateCanvas", "question": "RateCanvas/Frame/Question"}]),
        rate_canvas(),
        achievements_canvas(),
        *typist.game_objects(),
    ]


# Layers and which of them never touch: units pass each other, the ranged units' feelers meet only the
# castle, bolts start inside the castle, and the dead touch nothing.
LAYERS = ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Dead", "Units", "Reach", "Weapons",
          "Projectiles", "Ground", "Castle"]
IGNORE = ([["Units", "Units"], ["Units", "Reach"], ["Units", "Ground"], ["Units", "Projectiles"],
           ["Reach", "Reach"], ["Reach", "Weapons"], ["Reach", "Projectiles"], ["Reach", "Ground"], ["Reach", "Default"],
           ["Weapons", "Weapons"], ["Weapons", "Projectiles"], ["Weapons", "Castle"], ["Projectiles", "Projectiles"]]
          + [["Dead", other] for other in ["Default", "Dead", "Units", "Reach", "Weapons", "Projectiles", "Ground", "Castle"]])
PROJECT = {"layers": LAYERS,
           "physics": {"gravity": [0, -9.81], "bounds": [[-30, -20], [30, 30]], "ignore": IGNORE}}


def main():
    write("project.json", PROJECT)
    write("Menu.json", menu_scene())
    write("Game.json", game_scene())
    for name, t in templates.all_templates().items():
        write(f"templates/{name}.json", t)
    for name, c in animations.all_controllers(templates.UNIT_ANIMATIONS).items():
        write(f"animations/{name}.json", c)


if __name__ == "__main__":
    main()
