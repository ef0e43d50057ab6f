#!/usr/bin/env python3
"""A monkey at the real window: seeded random taps and keys as X events (xdotool), for a while, starting
the game again whenever it quits, while a script inside the game reports its state; every report is held
to the game's invariants.

    monkey.py WORDHOLD_BINARY [--seconds 120] [--seed N] [--size 960x540]

Needs DISPLAY (the test suite runs under Xvfb) and xdotool. Meant for the sanitizer build: any report of
AddressSanitizer or UndefinedBehaviorSanitizer, a crash, an exit code other than 0, a log line that says
something failed, or a broken invariant fails the run. Prints what it did: minutes, events, reports."""

import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
REPORT_EVERY = 1.0  # game seconds between two reports
MAX_HPS = [200, 400, 600]
# Log lines that mean something went wrong, whatever the monkey did.
BAD_LOG = ("failed", "skipped", "cannot", "unknown", "error", "damaged")
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
KEYS = list("abcdefghijklmnopqrstuvwxyz") + ["1", "2", "3", "4", "BackSpace", "Return", "space"]


def scene_roots(name):
    with open(os.path.join(SOURCE, "scenes", name + ".json"), encoding="utf-8") as f:
        return {o["name"] for o in json.load(f)["objects"]}


ROOTS = {name: scene_roots(name) for name in ("Boot", "Menu", "Game")}


def check(report, problems):
    """The invariants of one report: one scene at a time, gold, hit points and the castle's level."""
    scene = report.get("scene")
    if scene not in ("Menu", "Game"):
        problems.append(f"frame {report['frame']}: scene {scene!r}")
        return
    roots = [o["path"] for o in report["objects"] if "/" not in o["path"]]
    # Every root of a scene file once (a second Canvas would be a second scene), and the menu holds none
    # of the game scene's own.
    twice = sorted({r for r in roots if r in ROOTS["Menu"] | ROOTS["Game"] and roots.count(r) > 1})
    if twice:
        problems.append(f"frame {report['frame']}: {scene} holds these twice: {twice}")
    if scene == "Menu" and set(roots) & (ROOTS["Game"] - ROOTS["Menu"]):
        problems.append(f"frame {report['frame']}: the menu holds {sorted(set(roots) & (ROOTS['Game'] - ROOTS['Menu']))}")
    for o in report["objects"]:
        c = o["components"]
        if "GameManager" in c and c["GameManager"].get("totalMoney", 0) < 0:
            problems.append(f"frame {report['frame']}: gold {c['GameManager']['totalMoney']}")
        if "Castle" in c:
            level, hp = c["Castle"]["currentLevel"], c["Castle"]["currentHP"]
            if not 0 <= level < len(MAX_HPS) or not 0 <= hp <= MAX_HPS[level]:
                problems.append(f"frame {report['frame']}: castle level {level} with {hp} hit points")


def check_the_checker():
    """Each invariant, broken on purpose, is caught: a checker that cannot fail would pass any run."""
    def report(scene, roots, money=0, level=0, hp=100):
        objects = [{"path": r, "components": {}} for r in roots]
        objects.append({"path": "GameManager/State", "components": {"GameManager": {"totalMoney": money},
                                                               "Castle": {"currentLevel": level, "currentHP": hp}}})
        return {"frame": 1, "scene": scene, "objects": objects}
    game_only = sorted(ROOTS["Game"] - ROOTS["Menu"])
    broken = [report("Boot", []), report("Game", ["Canvas", "Canvas"]), report("Game", [], money=-1),
              report("Game", [], level=0, hp=201), report("Game", [], level=3), report("Menu", game_only[:1])]
    for r in broken:
        found = []
        check(r, found)
        assert found, f"the checker let through {r}"
    found = []
    check(report("Game", sorted(ROOTS["Game"]) + ["Swordsman", "Swordsman"], money=10, level=2, hp=600), found)
    assert not found, found


class Run:
    """One start of the game: its window, its reports and its log."""

    def __init__(self, binary, size, data, seed):
        self.script = os.path.join(data, "monkey.txt")
        with open(self.script, "w", encoding="utf-8") as f:
            # Far more steps than a run lasts: the run ends when the game quits or the monkey's time is up.
            f.write("".join(f"wait {REPORT_EVERY}\ndump\nlog\n" for _ in range(100000)))
        self.log_path = os.path.join(data, f"game-{seed}.log")
        self.log = open(self.log_path, "w", encoding="utf-8")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LANG="C.UTF-8")
        self.process = subprocess.Popen(
            [binary, "--window", size, "--data-dir", data, "--seed", str(seed), "--script", self.script],
            stdout=subprocess.PIPE, stderr=self.log, text=True, env=env)
        self.reports, self.lines, self.window = [], [], None
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            if line.startswith("{"):
                self.reports.append(json.loads(line))
            elif line.strip():
                self.lines.append(line.rstrip("\n"))

    def find_window(self, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline and self.process.poll() is None:
            out = subprocess.run(["xdotool", "search", "--name", "^Wordhold$"], capture_output=True, text=True)
            if out.stdout.strip():
                self.window = out.stdout.split()[0]
                return True
            time.sleep(0.2)
        return False

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)  # SDL turns it into a quit: a clean exit, leak check included
            try:
                self.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(timeout=10)
        self.log.close()
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--size", default="960x540")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    check_the_checker()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="wordhold-monkey-")
    problems, events, starts, reports, scenes = [], 0, 0, 0, {}
    started = time.time()
    deadline = started + args.seconds
    while time.time() < deadline and not problems:
        starts += 1
        run = Run(args.binary, args.size, data, args.seed * 1000 + starts)
        if not run.find_window():
            problems.append("no window: " + run.stop()[-2000:])
            break
        while time.time() < deadline and run.process.poll() is None:
            roll = rng.random()
            try:
                if roll < 0.55:
                    x, y = rng.randrange(width), rng.randrange(height)
                    subprocess.run(["xdotool", "mousemove", "--window", run.window, str(x), str(y), "click", "1"],
                                   check=True, capture_output=True)
                elif roll < 0.985:
                    subprocess.run(["xdotool", "key", "--window", run.window, rng.choice(KEYS)],
                                   check=True, capture_output=True)
                else:
                    # Rare: in the game it goes back to the menu, in the menu it quits and the monkey starts
                    # the game again.
                    subprocess.run(["xdotool", "key", "--window", run.window, "Escape"], check=True,
                                   capture_output=True)
                events += 1
            except subprocess.CalledProcessError:
                pass  # the window went away between two events: the game quit
            time.sleep(rng.uniform(0.01, 0.08))
        log = run.stop()
        code = run.process.returncode
        for report in run.reports:
            check(report, problems)
            scenes[report.get("scene")] = scenes.get(report.get("scene"), 0) + 1
        reports += len(run.reports)
        bad = [line for line in run.lines if any(word in line.lower() for word in BAD_LOG)]
        if bad:
            problems.append(f"start {starts}: the log says {bad[:5]}")
        if any(marker in log for marker in SANITIZER):
            problems.append(f"start {starts}: sanitizer report:\n" + log[-4000:])
        if code != 0:
            problems.append(f"start {starts}: exit code {code}\n" + log[-2000:])
    minutes = (time.time() - started) / 60
    seen = ", ".join(f"{name} {count}" for name, count in sorted(scenes.items()))
    print(f"monkey: {minutes:.1f} minutes, {events} events, {starts} starts, {reports} reports ({seen}), "
          f"seed {args.seed}")
    for p in problems:
        print("monkey: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
