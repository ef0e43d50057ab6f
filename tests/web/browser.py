"""The game's page in Debian's Chromium, held like a phone, with a server on 127.0.0.1 of its own.

The game answers script commands from the page (`dump`, `call`, `locate`, ...) through
Module.ccall('wordhold_page_command', ...), so a test reads the same state that the headless runner
dumps, while taps and keys come through the browser's own touch and keyboard events."""

import json
import os
import shutil
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import server as web_server  # noqa: E402

# A phone held sideways: 915 × 412 CSS pixels at 2.625 device pixels each (2402 × 1082 on the panel).
PHONE = {"width": 915, "height": 412, "pixelRatio": 2.625, "touch": True}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0 Mobile Safari/537.36")

# Everything that would make Chromium talk to the world on its own: the test's page is all it may load.
QUIET = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--disable-domain-reliability", "--disable-client-side-phishing-detection",
         "--disable-breakpad", "--no-first-run", "--no-default-browser-check", "--metrics-recording-only",
         "--disable-features=Translate,OptimizationHints,MediaRouter,InterestFeedContentSuggestions",
         "--disable-quic", "--lang=en-US"]


def find_chromium():
    for candidate in (os.environ.get("WORDHOLD_CHROMIUM"), shutil.which("chromium"), shutil.which("chromium-browser")):
        if candidate:
            return candidate
    raise FileNotFoundError("no chromium on PATH (scripts/install-deps installs Debian's)")


def find_chromedriver():
    for candidate in (os.environ.get("WORDHOLD_CHROMEDRIVER"), shutil.which("chromedriver"),
                      "/usr/bin/chromedriver"):
        if candidate and os.path.exists(candidate):
            return candidate
    raise FileNotFoundError("no chromedriver on PATH (scripts/install-deps installs Debian's)")


class Page:
    def __init__(self, build_dir, profile_dir, phone=PHONE):
        self.server = web_server.Server(build_dir).start()
        self.console = []
        self.requests = []
        options = webdriver.ChromeOptions()
        options.binary_location = find_chromium()
        options.add_argument("--headless=new")
        options.add_argument(f"--user-data-dir={profile_dir}")
        for flag in QUIET:
            options.add_argument(flag)
        # Chromium will not start as root with its sandbox; a player's browser keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": phone, "userAgent": PHONE_AGENT})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(find_chromedriver()), options=options)
        self.driver.set_script_timeout(30)

    # The page and the game.

    def open(self, timeout=60):
        self.driver.get(self.server.url)
        self._until_shown(timeout)

    def reload(self, timeout=60):
        self.driver.refresh()
        self._until_shown(timeout)

    def _until_shown(self, timeout):
        self.until(lambda: self.driver.execute_script("return window.wordholdShownAt || null") is not None,
                   "the game shows its first frame", timeout=timeout)

    def shown_at(self):
        """Milliseconds from navigation to the game's first frame on screen."""
        return self.driver.execute_script("return window.wordholdShownAt")

    def command(self, text):
        reply = self.driver.execute_script(
            "return Module.ccall('wordhold_page_command', 'string', ['string'], [arguments[0]]);", text)
        reply = json.loads(reply)
        if reply["code"] != 0:
            raise AssertionError(f"{text!r} failed ({reply['code']}): {reply['err']}")
        return reply["out"]

    def dump(self, path):
        return json.loads(self.command("dump " + path).splitlines()[0])

    def component(self, path, typ):
        for o in self.dump(path)["objects"]:
            if o["path"] == path:
                return o["components"][typ]
        raise AssertionError(f"no {path} in the game")

    def label(self, path):
        return self.component(path, "Text")["text"]

    def duel(self):
        return self.component("GameManager", "GameManager")

    def locate(self, path):
        """Where a UI element's centre is, in CSS pixels of the page."""
        spot = json.loads(self.command("locate " + path))
        return spot["x"], spot["y"]

    def wait_for_storage(self, timeout=10):
        self.until(lambda: not self.driver.execute_script("return Module.wordholdStorageBusy()"),
                   "the saved game reaches the browser's storage", timeout=timeout)

    # Input as a phone and a keyboard give it.

    def tap(self, point):
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(self.driver, mouse=finger)
        actions.pointer_action.move_to_location(int(round(point[0])), int(round(point[1])))
        actions.pointer_action.pointer_down().pause(0.05).pointer_up()
        actions.perform()

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def key(self, name):
        ActionChains(self.driver).send_keys(getattr(Keys, name)).perform()

    def set_hidden(self, hidden):
        """What the browser says when a phone sends the tab to the background, and back."""
        self.driver.execute_script(
            "var hidden = arguments[0];"
            "Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});"
            "Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible',"
            " configurable: true});"
            "document.dispatchEvent(new Event('visibilitychange'));", hidden)

    # Waiting and looking.

    def until(self, condition, what, timeout=10):
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            try:
                if condition():
                    return
            except AssertionError as error:
                last = error
            time.sleep(0.05)
        self.drain_logs()
        raise AssertionError(f"not within {timeout} s: {what}" + (f" ({last})" if last else ""))

    def frames_pass(self, count=10):
        """Lets the browser draw a few frames (input taken in one frame shows in the next)."""
        self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1], n = arguments[0];"
            "function step() { if (--n <= 0) done(); else requestAnimationFrame(step); }"
            "requestAnimationFrame(step);", count)

    def save(self, out_dir, name):
        self.frames_pass(2)
        self.driver.save_screenshot(os.path.join(out_dir, name))

    def drain_logs(self):
        for entry in self.driver.get_log("browser"):
            self.console.append(entry["message"])
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                self.requests.append(message["params"]["request"]["url"])

    def requests_outside(self):
        """Every network address the page asked for that is not this machine's test server (the browser's
        own chrome:// pages, data: and blob: URLs never leave it)."""
        self.drain_logs()
        network = ("http:", "https:", "ws:", "wss:", "ftp:")
        return sorted({url for url in self.requests
                       if url.lower().startswith(network) and not url.startswith(self.server.url)})

    def close(self):
        try:
            self.drain_logs()
        except Exception:  # the browser may already be gone; the test's own error matters more
            pass
        self.driver.quit()
        try:
            self.server.stop()
        except OSError:
            pass
