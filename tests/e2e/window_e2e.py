#!/usr/bin/env python3
"""The whole game through its real window: X events from xdotool, as a player's mouse and keyboard make
them, while a script in the game reports its state (dump) at each step and saves screenshots.

    window_e2e.py WORDHOLD_BINARY OUTPUT_DIR

Needs DISPLAY (the test suite runs under Xvfb) and xdotool. Screenshots land in OUTPUT_DIR."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ui_geometry  # noqa: E402

SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
MENU = os.path.join(SOURCE, "scenes", "Menu.json")
GAME = os.path.join(SOURCE, "scenes", "Game.json")
STEP = 1.5  # seconds the game runs between two reports: time for an action to take effect


class Game:
    """The game process, its window and the reports its script prints, one JSON line per step."""

    def __init__(self, binary, out_dir, width, height, steps, language, extra=()):
        self.width, self.height, self.out_dir = width, height, out_dir
        self.data = tempfile.mkdtemp(prefix="wordhold-e2e-")
        script = os.path.join(self.data, "steps.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(steps) + "\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LANG="C.UTF-8")
        # The log goes to a file: a pipe nobody reads would fill up and stall the game.
        self.log_path = os.path.join(self.data, "game.log")
        self.log = open(self.log_path, "w", encoding="utf-8")
        self.process = subprocess.Popen(
            [binary, "--window", f"{width}x{height}", "--dpi", "420", "--data-dir", self.data,
             "--system-language", language, "--seed", "7", "--script", script, *extra],
            stdout=subprocess.PIPE, stderr=self.log, text=True, env=env)
        self.window = None

    def report(self, timeout=30):
        """The next dump line of the script."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            line = self.process.stdout.readline()
            if not line:
                with open(self.log_path, encoding="utf-8", errors="replace") as f:
                    raise AssertionError("the game ended early: " + f.read()[-2000:])
            if line.startswith("{"):
                return json.loads(line)
        raise AssertionError("no report in time")

    def find_window(self):
        for _ in range(100):
            out = subprocess.run(["xdotool", "search", "--name", "^Wordhold$"], capture_output=True, text=True)
            if out.stdout.strip():
                self.window = out.stdout.split()[0]
                return
            time.sleep(0.1)
        raise AssertionError("no window")

    def click(self, scene_file, path):
        x, y = ui_geometry.centre(scene_file, path, self.width, self.height)
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--window", self.window, "--delay", "60", text], check=True)

    def key(self, name):
        subprocess.run(["xdotool", "key", "--window", self.window, name], check=True)

    def finish(self, timeout=20):
        try:
            code = self.process.wait(timeout=timeout)
        finally:
            if self.process.poll() is None:
                self.process.kill()
            self.log.close()
            shutil.rmtree(self.data, ignore_errors=True)
        return code


def component(report, path, typ):
    for o in report["objects"]:
        if o["path"] == path:
            return o["components"][typ]
    raise AssertionError(f"{path} not in the report")


def label(report, path):
    return component(report, path, "Text")["text"]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def key_path(report_text, letter, code="ENG"):
    """The on-screen key that carries a letter, from the keyboard's dump."""
    for o in report_text["objects"]:
        if o["path"].startswith(f"Canvas/Keyboards/Keyboard{code}/Key") and o["path"].endswith("/Label"):
            if o["components"]["Text"]["text"] == letter:
                return o["path"][: -len("/Label")]
    raise AssertionError("no key for " + letter)


def shot(out_dir, name):
    return f'screenshot "{os.path.join(out_dir, name)}"'


def play_through(binary, out_dir):
    """Menu, language, start, hardware and on-screen typing, a power-up by its digit, pause, loss,
    restart, back to the menu and quit, in a 16:9 window."""
    value = "Canvas/Menu/LanguagePlate/LanguageValue"
    w = "wait %s" % STEP
    steps = [
        "wait 2", f"dump {value}", shot(out_dir, "menu-english-16x9.png"),                      # 1
        w, f"dump {value}",                                                                    # 2: after →
        w, f"dump {value}", shot(out_dir, "menu-russian-16x9.png"),                            # 3: after ← ← ←
        w, f"dump {value}",                                                                    # 4: back to English
        "wait 8", "dump GameManager", "dump Canvas/Keyboards/KeyboardENG",                       # 5: in the game
        w, "dump GameManager",                                                                 # 6: an on-screen key
        w, "dump GameManager", shot(out_dir, "game-english-16x9.png"),                         # 7: typed the rest
        "set GameManager GameManager.totalMoney 500", "dump GameManager",                      # 9
        w, "dump Castle",                                                                      # 10: pressed 4
        w, "dump GameManager",                                                                 # 11: paused
        w, "dump GameManager",                                                                 # 12: continued
        "call Castle Castle.damageCastle 100000", w, "dump Canvas/EndPanel/Title", shot(out_dir, "lose-english-16x9.png"),  # 13
        w, "dump GameManager",                                                                 # 14: restarted
        w, "dump Persistent",                                                                  # 15: Escape
        "wait 30",
    ]
    g = Game(binary, out_dir, 1280, 720, steps, "en")
    try:
        r = g.report()
        g.find_window()
        check(label(r, value) == "English", "menu starts in English")
        g.click(MENU, "Canvas/Menu/LanguageRight")
        check(label(g.report(), value) == "Deutsch", "the right arrow steps to German")
        for _ in range(3):
            g.click(MENU, "Canvas/Menu/LanguageLeft")
            time.sleep(0.15)
        check(label(g.report(), value) == "русский", "three steps left wrap round to Russian")
        for _ in range(2):
            g.click(MENU, "Canvas/Menu/LanguageRight")
            time.sleep(0.15)
        check(label(g.report(), value) == "English", "and two right come back to English")
        g.click(MENU, "Canvas/Menu/StartButton")

        r = g.report()
        check(r["scene"] == "Game", "the start button opens the game")
        duel = component(r, "GameManager", "GameManager")
        check(duel["currentEnemy"] is not None and duel["chosenWord"], "an enemy brought a word")
        word = duel["chosenWord"]
        g.click(GAME, key_path(g.report(), word[0]))
        duel = component(g.report(), "GameManager", "GameManager")
        check(duel["userWord"] == word[0], f"the on-screen key typed {word[0]} once, got {duel['userWord']!r}")
        check(not duel["keyboardDetected"], "an on-screen key is no hardware keyboard")
        g.type(word[1:].lower())
        duel = component(g.report(), "GameManager", "GameManager")
        check(duel["currentScore"] > 0, "typing the rest of the word on the keyboard scores")
        check(duel["keyboardDetected"], "the hardware keyboard was noticed")

        check(component(g.report(), "GameManager", "GameManager")["totalMoney"] == 500, "gold for the test")
        g.key("4")
        castle = component(g.report(), "Castle", "Castle")
        check(castle["slowedDown"], "the digit 4 bought a slow-down")
        g.click(GAME, "Canvas/GamePanel/PauseButton")
        r = g.report()
        check(r["timeScale"] == 0, "the pause button stops the clock")
        check(component(r, "GameManager", "GameManager")["totalMoney"] == 450, "the slow-down cost 50")
        g.click(GAME, "Canvas/PausePanel/ContinueButton")
        check(g.report()["timeScale"] == 1, "continue starts the clock again")

        r = g.report()
        check(r["timeScale"] == 0 and label(r, "Canvas/EndPanel/Title"), "the fallen castle shows the lose screen")
        g.click(GAME, "RateCanvas/Frame/No")  # the first loss of an installation asks for a rating
        time.sleep(0.3)
        g.click(GAME, "Canvas/EndPanel/RestartButton")
        r = g.report()
        duel = component(r, "GameManager", "GameManager")
        check(r["scene"] == "Game" and r["timeScale"] == 1 and duel["currentScore"] == 0, "restart gives a new game")
        g.key("Escape")
        check(g.report()["scene"] == "Menu", "Escape goes back to the menu")
        g.key("Escape")
        check(g.finish() == 0, "Escape in the menu quits")
    finally:
        if g.process.poll() is None:
            g.process.kill()


def wide_screen(binary, out_dir):
    """A 20:9 window in Turkish: the menu and the battle, for the eye."""
    steps = ["wait 2", "dump Persistent", shot(out_dir, "menu-turkish-20x9.png"),
             "wait 8", "dump GameManager", shot(out_dir, "game-turkish-20x9.png"), "wait 30"]
    g = Game(binary, out_dir, 1600, 720, steps, "tr")
    try:
        g.report()
        g.find_window()
        g.click(MENU, "Canvas/Menu/StartButton")
        r = g.report()
        check(r["scene"] == "Game", "the start button opens the game on a wide screen")
        g.key("Escape")
        time.sleep(0.5)
    finally:
        g.process.kill()
        g.finish(5)


def main():
    binary, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for test in (play_through, wide_screen):
        test(binary, out_dir)
        print(f"{test.__name__}: passed")
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
