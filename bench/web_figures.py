#!/usr/bin/python3
"""Figures of the browser build, each beside its reference from the same run:

- what a phone downloads (wasm, data, JS, page; raw and gzip);
- navigation to the first menu frame in headless Chromium from 127.0.0.1, median of 5 cold loads (a new
  profile each, so no service worker or cache helps), beside a bare page's first paint;
- the work of a battle frame (bot at 12 characters a second) in the browser against the native build
  in a window under Xvfb, the same script and screen size, drawing included.

    bench/web_figures.py [BUILD_WEB_DIR] [NATIVE_BINARY]     (defaults: build-web, build/wordhold)

Needs DISPLAY for the native run (run it under xvfb-run)."""

import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402

BATTLE = ["load Game", "seed 1", "bot 12", "frames 300"]
COST = "frame-cost 600"


def sizes(build_dir):
    rows, raw_total, gzip_total = [], 0, 0
    for name in ("index.wasm", "index.data", "index.js", "index.html", "sw.js"):
        data = open(os.path.join(build_dir, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        rows.append((name, len(data), packed))
        raw_total += len(data)
        gzip_total += packed
    rows.append(("all", raw_total, gzip_total))
    return rows


def first_frames(build_dir, runs=5):
    shown, bare = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="wordhold-bench-") as profile:
            page = browser.Page(build_dir, profile)
            try:
                page.open()
                shown.append(page.shown_at())
                page.driver.get(page.server.url + "about.html")
                bare.append(page.driver.execute_script(
                    "var p = performance.getEntriesByName('first-contentful-paint')[0];"
                    "return p ? p.startTime : performance.timing.loadEventEnd - performance.timing.navigationStart;"))
            finally:
                page.close()
    return statistics.median(shown), statistics.median(bare)


def browser_cost(build_dir):
    with tempfile.TemporaryDirectory(prefix="wordhold-bench-") as profile:
        page = browser.Page(build_dir, profile)
        try:
            page.open()
            for line in BATTLE:
                page.command(line)
            return json.loads(page.command(COST)), page.driver.execute_script(
                "return [document.getElementById('canvas').width, document.getElementById('canvas').height]")
        finally:
            page.close()


def native_cost(binary, width, height):
    with tempfile.TemporaryDirectory(prefix="wordhold-bench-") as data:
        script = os.path.join(data, "battle.txt")
        with open(script, "w") as f:
            f.write("\n".join(["wait 1"] + BATTLE + [COST]) + "\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        out = subprocess.run([binary, "--window", f"{width}x{height}", "--dpi", "420", "--data-dir", data,
                              "--system-language", "en", "--script", script],
                             capture_output=True, text=True, env=env, timeout=300)
        for line in out.stdout.splitlines():
            if line.startswith('{"frames"'):
                return json.loads(line)
        raise RuntimeError("the native run printed no frame cost: " + out.stderr[-2000:])


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    binary = sys.argv[2] if len(sys.argv) > 2 else "build/wordhold"
    print("download          raw bytes   gzip bytes")
    for name, raw, packed in sizes(build_dir):
        print(f"{name:14} {raw:12,} {packed:12,}")
    shown, bare = first_frames(build_dir)
    print(f"navigation to first menu frame: {shown:.0f} ms (median of 5); a bare page's first paint: "
          f"{bare:.0f} ms; ratio {shown / bare:.1f}x")
    web, (w, h) = browser_cost(build_dir)
    native = native_cost(binary, w, h)
    print(f"battle frame work at {w}x{h}: browser median {web['medianMs']:.2f} ms (p95 {web['p95Ms']:.2f}), "
          f"native median {native['medianMs']:.2f} ms (p95 {native['p95Ms']:.2f}); "
          f"ratio {web['medianMs'] / native['medianMs']:.2f}x")


if __name__ == "__main__":
    main()
