#!/usr/bin/env python3
"""The typist's screens through the real window: X clicks and keys from xdotool while a script in the game
reports its state and saves screenshots (for the eye; they land in OUTPUT_DIR).

    typist_e2e.py WORDHOLD_BINARY OUTPUT_DIR

Own word lists, good and bad; practice; the daily game, lost, raced again with its ghost; the report from
the lose screen; the board from the Leaderboard buttons; a game recorded in one window and replayed with
--replay in another, reaching the same state. Needs DISPLAY (the suite runs under Xvfb) and xdotool."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from window_e2e import GAME, MENU, STEP, Game, check, component, label, shot  # noqa: E402

DATE = "2026-12-26"


def words_folder(root):
    """A good English list of three letters and a German one with a word too short."""
    folder = os.path.join(root, "words")
    os.makedirs(folder)
    with open(os.path.join(folder, "ENG_3.txt"), "w", encoding="utf-8") as f:
        f.write("cat\ndog\nsun\n")
    with open(os.path.join(folder, "GER_3.txt"), "w", encoding="utf-8") as f:
        f.write("öl\n")
    return folder


def typist_screens(binary, out_dir, width, height, shape):
    """Menu with own words, practice, a lost daily game and its report and board, the ghost next time."""
    root = tempfile.mkdtemp(prefix="wordhold-typist-")
    w = "wait %s" % STEP
    line = "Canvas/Menu/OwnWordsLine"
    ghost = "GhostCanvas/GhostLine"
    steps = [
        "wait 2", f"dump {line}", shot(out_dir, f"typist-menu-english-{shape}.png"),            # 1
        w, f"dump {line}", shot(out_dir, f"typist-menu-german-{shape}.png"),                     # 2: after →
        w, f"dump {line}",                                                                     # 3: after ←
        w, "dump BoardCanvas", shot(out_dir, f"typist-board-empty-english-{shape}.png"),        # 3a: the menu's board
        w, "dump ReportCanvas",                                                                # 3b: closed; report
        w, "dump ReportCanvas",                                                                # 3c: closed
        "wait 3", "dump Persistent",                                       # 4: practice
        w, "dump Persistent",                                                                  # 5: Escape
        "wait 3", "bot 7 6", "wait 20", f"dump {ghost}", shot(out_dir, f"typist-daily-english-{shape}.png"),  # 6
        "bot 0", "call Castle Castle.damageCastle 100000", w, "dump Canvas/EndPanel",           # 7: lost
        w, "dump RateCanvas",                                                                  # 8: no rating
        w, "dump ReportCanvas", shot(out_dir, f"typist-report-english-{shape}.png"),            # 9
        w, "dump ReportCanvas",                                                                # 10: closed
        w, "dump BoardCanvas", shot(out_dir, f"typist-board-english-{shape}.png"),              # 11
        w, "dump BoardCanvas",                                                                 # 12: closed
        "wait 6", f"dump {ghost}", shot(out_dir, f"typist-ghost-english-{shape}.png"),          # 13: restarted
        "wait 30",
    ]
    g = Game(binary, out_dir, width, height, steps, "en", ["--words", words_folder(root), "--date", DATE])
    try:
        r = g.report()
        g.find_window()
        check("lists of 3 letters" in label(r, line), "the menu says the own 3-letter list is used: " + label(r, line))
        g.click(MENU, "Canvas/Menu/LanguageRight")
        text = label(g.report(), line)
        check("GER_3.txt" in text and "abgelehnt" in text and "Zeile 1" in text,
              "in German the menu says why the German list was refused: " + text)
        g.click(MENU, "Canvas/Menu/LanguageLeft")
        g.report()
        g.click(MENU, "Canvas/Menu/LeaderboardButton")
        r = g.report()
        check(component(r, "BoardCanvas", "Canvas")["enabled"], "the menu's Leaderboard button opens the board")
        check(label(r, "BoardCanvas/Panel/Empty") == "No game played in this language yet.", "an empty board says so")
        g.click(MENU, "BoardCanvas/Panel/Close")
        time.sleep(0.3)
        g.click(MENU, "Canvas/Menu/ReportButton")
        r = g.report()
        check(component(r, "ReportCanvas", "Canvas")["enabled"], "the menu's Report button opens the report")
        g.click(MENU, "ReportCanvas/Panel/Close")
        check(not component(g.report(), "ReportCanvas", "Canvas")["enabled"], "OK closes the menu's report")
        g.click(MENU, "Canvas/Menu/PracticeButton")
        r = g.report()
        check(r["scene"] == "Game", "practice opens a game")
        check(component(r, "Persistent", "PlayMode")["mode"] == "practice", "the game is a practice game")
        check(component(r, "Persistent", "WordBank")["words_3"] == ["CAT", "DOG", "SUN"],
              "the own list replaces the 3-letter words")
        g.key("Escape")
        check(g.report()["scene"] == "Menu", "Escape goes back to the menu")
        g.click(MENU, "Canvas/Menu/DailyButton")
        text = label(g.report(), ghost)
        check(text == "Daily challenge " + DATE, "the first daily game of the day has no ghost yet: " + text)
        r = g.report()
        check(r["timeScale"] == 0, "the castle fell")
        g.click(GAME, "RateCanvas/Frame/No")
        g.report()
        g.click(GAME, "Canvas/EndPanel/ReportButton")
        r = g.report()
        summary = label(r, "ReportCanvas/Panel/Summary")
        check(component(r, "ReportCanvas", "Canvas")["enabled"], "the lose screen's Report button opens the report")
        check("words per minute" in summary and "accuracy" in summary, "the report gives speed and accuracy: " + summary)
        check("daily" in label(r, "ReportCanvas/Panel/Title").lower(), "the report names the daily game")
        g.click(GAME, "ReportCanvas/Panel/Close")
        check(not component(g.report(), "ReportCanvas", "Canvas")["enabled"], "OK closes the report")
        g.click(GAME, "Canvas/LanguagePanel/Leaderboard")
        r = g.report()
        check(component(r, "BoardCanvas", "Canvas")["enabled"], "the lose screen's Leaderboard button opens the board")
        check(label(r, "BoardCanvas/Panel/Line1/Place") == "1." and label(r, "BoardCanvas/Panel/Line1/Date") == DATE,
              "the lost game is first on the board")
        g.click(GAME, "BoardCanvas/Panel/Close")
        check(not component(g.report(), "BoardCanvas", "Canvas")["enabled"], "OK closes the board")
        g.click(GAME, "Canvas/EndPanel/RestartButton")
        text = label(g.report(), ghost)
        check(text.startswith("Ghost: ") and "points, wave" in text, "the day's second game races the first: " + text)
        g.key("Escape")
        time.sleep(0.3)
        g.key("Escape")
        g.finish(20)
    finally:
        if g.process.poll() is None:
            g.process.kill()
        shutil.rmtree(root, ignore_errors=True)


def replay_in_window(binary, out_dir):
    """A game played with X events and recorded, then replayed with --replay in a window of its own: the
    replay reaches the state the game was in, frame for frame, with no input of its own."""
    root = tempfile.mkdtemp(prefix="wordhold-replay-")
    recording = os.path.join(root, "game.wreplay")
    steps = lambda name: [  # noqa: E731
        "wait 2", "dump Persistent",                      # the menu
        "wait 4", "dump GameManager",                     # started; the first letters typed next
        "wait 3", "dump GameManager", "dump Castle", shot(out_dir, name)]
    try:
        g = Game(binary, out_dir, 1280, 720, steps("replay-original-16x9.png"), "de", ["--record", recording])
        try:
            g.report()
            g.find_window()
            g.click(MENU, "Canvas/Menu/StartButton")
            word = component(g.report(), "GameManager", "GameManager")["chosenWord"]
            check(word, "an enemy brought a word")
            g.type(word[:3].lower() + "q")  # three right letters and a slip
            duel, castle = component(g.report(), "GameManager", "GameManager"), component(g.report(), "Castle", "Castle")
            check(g.finish(20) == 0, "the recorded game ends with its script")
        finally:
            if g.process.poll() is None:
                g.process.kill()
        check(os.path.getsize(recording) > 0, "the game was recorded")
        r = Game(binary, out_dir, 640, 480, steps("replay-replayed-16x9.png"), "en", ["--replay", recording])
        try:
            r.report()
            r.report()
            again = component(r.report(), "GameManager", "GameManager")
            castle_again = component(r.report(), "Castle", "Castle")
            for field in ("currentScore", "totalMoney", "chosenWord", "userWord", "currentChar", "combo"):
                if field in duel:
                    check(again.get(field) == duel[field],
                          f"the replay's {field} is {again.get(field)!r}, the game's was {duel[field]!r}")
            check(again == duel and castle_again == castle, "the replay reaches the recorded game's state")
            check(r.finish(20) == 0, "the replay ends with its script")
        finally:
            if r.process.poll() is None:
                r.process.kill()
        # An ordinary game is no ghost to race: the game says so and does not start.
        refused = subprocess.run([binary, "--window", "640x480", "--ghost", recording, "--screenshot",
                                  os.path.join(root, "never.png"), "--frames", "2"],
                                 capture_output=True, text=True, timeout=30,
                                 env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        check(refused.returncode == 2 and "not a replay of a daily game" in refused.stderr,
              f"--ghost refuses a replay of an ordinary game: {refused.returncode} {refused.stderr!r}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    binary, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    tests = [lambda b, o: typist_screens(b, o, 1280, 720, "16x9"), replay_in_window]
    for test in tests:
        test(binary, out_dir)
    print(f"{len(tests)} passed, 0 failed")


if __name__ == "__main__":
    main()
