#!/usr/bin/python3
"""The browser build in a real Chromium, held like a phone: touch taps on the game's own buttons and
keys, a word typed on a hardware keyboard, a lost game whose best score and language survive a reload,
the rating prompt's link, the installable manifest, a start without the network, and no request that
leaves 127.0.0.1.

    browser_e2e.py BUILD_WEB_DIR OUTPUT_DIR

Needs Debian's chromium, chromium-driver and python3-selenium. Screenshots land in OUTPUT_DIR."""

import json
import os
import shutil
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browser  # noqa: E402

LANGUAGE = "Canvas/Menu/LanguagePlate/LanguageValue"
HIGHSCORE = "Canvas/Menu/HighscorePlate/HighscoreValue"


def rating_question(code, element):
    """A question of the rating prompt as the language's services file words it."""
    path = os.path.join(HERE, "..", "..", "resources", code, f"{code}_services.xml")
    return ElementTree.parse(path).getroot().find(f"RatingPrompt/{element}").text


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def key_path(report, letter, code):
    """The on-screen key that carries a letter, from the keyboard's dump."""
    prefix = f"Canvas/Keyboards/Keyboard{code}/Key"
    for o in report["objects"]:
        if o["path"].startswith(prefix) and o["path"].endswith("/Label"):
            if o["components"]["Text"]["text"] == letter:
                return o["path"][: -len("/Label")]
    raise AssertionError("no on-screen key for " + letter)


def play_and_reload(page, out_dir):
    """Menu to game by touch, one letter by touch and the rest by keys, a loss, the rating link, then a
    language change and a reload that keeps both."""
    page.open()
    check(page.label(LANGUAGE) == "English", "an English browser starts in English")
    page.save(out_dir, "menu-english-phone.png")

    # One tap is one step: a touch that also arrived as the browser's mouse click would step twice.
    page.tap(page.locate("Canvas/Menu/LanguageRight"))
    page.until(lambda: page.label(LANGUAGE) == "Deutsch", "one tap on the right arrow steps to German")
    page.frames_pass()
    check(page.label(LANGUAGE) == "Deutsch", "the tap was taken once")
    page.tap(page.locate("Canvas/Menu/LanguageLeft"))
    page.until(lambda: page.label(LANGUAGE) == "English", "the left arrow steps back")

    page.tap(page.locate("Canvas/Menu/StartButton"))
    page.until(lambda: page.dump("GameManager")["scene"] == "Game", "the start button opens the game")
    page.until(lambda: page.duel()["chosenWord"], "an enemy brings a word", timeout=30)
    word = page.duel()["chosenWord"]
    page.tap(page.locate(key_path(page.dump("Canvas/Keyboards/KeyboardENG"), word[0], "ENG")))
    page.until(lambda: page.duel()["userWord"] == word[0], f"the on-screen key types {word[0]}")
    page.frames_pass()
    duel = page.duel()
    check(duel["userWord"] == word[0], f"a tap types its letter once, got {duel['userWord']!r}")
    check(not duel["keyboardDetected"], "an on-screen key is no hardware keyboard")
    page.save(out_dir, "game-english-phone.png")

    page.type(word[1:].lower())
    page.until(lambda: page.duel()["currentScore"] > 0, "typing the rest on the hardware keyboard scores")
    check(page.duel()["keyboardDetected"], "the hardware keyboard was noticed")
    score = page.duel()["currentScore"]

    # A phone that switches apps hides the tab: the game stops on its pause screen and stays there.
    page.set_hidden(True)
    page.until(lambda: page.dump("GameManager")["timeScale"] == 0, "a hidden tab pauses the game")
    page.set_hidden(False)
    page.frames_pass()
    check(page.dump("GameManager")["timeScale"] == 0, "back in view, the game waits for the player")
    page.tap(page.locate("Canvas/PausePanel/ContinueButton"))
    page.until(lambda: page.dump("GameManager")["timeScale"] == 1, "continue starts the clock again")

    page.command("call Castle Castle.damageCastle 100000")
    page.until(lambda: page.dump("Canvas/EndPanel/Title")["timeScale"] == 0, "the fallen castle stops the game")
    page.frames_pass()
    page.save(out_dir, "lose-english-phone.png")
    # The first loss asks for a rating; in a browser "Yes" opens the game's own page, not a store, and the
    # question says so.
    question = page.label("RateCanvas/Frame/Question")
    check(question == rating_question("ENG", "PageQuestion") and question != rating_question("ENG", "Question"),
          "the browser's rating prompt asks about the game's page, not the store: " + question)
    tabs = len(page.driver.window_handles)
    page.tap(page.locate("RateCanvas/Frame/Yes"))
    page.until(lambda: len(page.driver.window_handles) > tabs, "the rating prompt's Yes opens a page")
    main_tab = page.driver.current_window_handle
    page.driver.switch_to.window(page.driver.window_handles[-1])
    page.until(lambda: page.driver.current_url.endswith("/about.html"), "the page opened is the game's own")
    page.driver.close()
    page.driver.switch_to.window(main_tab)

    page.key("ESCAPE")
    page.until(lambda: page.dump(LANGUAGE)["scene"] == "Menu", "Escape goes back to the menu")
    page.tap(page.locate("Canvas/Menu/LanguageRight"))
    page.until(lambda: page.label(LANGUAGE) == "Deutsch", "the right arrow steps to German")
    page.until(lambda: page.label(HIGHSCORE) == str(score), f"the menu shows the best score {score}")
    page.wait_for_storage()

    page.reload()
    check(page.label(LANGUAGE) == "Deutsch", "the language is kept across a reload")
    check(page.label(HIGHSCORE) == str(score), f"the best score {score} is kept across a reload")
    page.save(out_dir, "menu-german-after-reload-phone.png")
    return score


def installs_and_starts_offline(page, out_dir, score):
    """The manifest makes an installable app, and with the server gone the page still starts."""
    errors = page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    check(errors == [], f"the page is installable: {errors}")
    page.until(lambda: page.driver.execute_script("return !!navigator.serviceWorker.controller"),
               "the service worker controls the page", timeout=20)
    page.server.stop()
    page.reload()
    check(page.label(LANGUAGE) == "Deutsch" and page.label(HIGHSCORE) == str(score),
          "offline, the game starts with what it kept")
    page.save(out_dir, "menu-offline-phone.png")


def main():
    build_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="wordhold-browser-")
    page = browser.Page(build_dir, profile)
    passed = 0
    try:
        score = play_and_reload(page, out_dir)
        print("play_and_reload: passed", flush=True)
        passed += 1
        installs_and_starts_offline(page, out_dir, score)
        print("installs_and_starts_offline: passed", flush=True)
        passed += 1
        outside = page.requests_outside()
        check(not outside, f"the page asked for nothing outside 127.0.0.1: {outside}")
        print("stays_on_this_machine: passed", flush=True)
        passed += 1
    except Exception:
        print("the game's log, last lines:\n" + "\n".join(page.console[-40:]), file=sys.stderr)
        print(f"{passed} passed, 1 failed")
        raise
    finally:
        page.close()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{passed} passed, 0 failed")


if __name__ == "__main__":
    main()
