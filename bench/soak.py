#!/usr/bin/env python3
"""A long headless game played by the bot: the object count and the resident memory at every game
hour's mark, to show that neither grows without bound.

    bench/soak.py WORDHOLD_BINARY [--hours 10] [--report-minutes 60] [--check]

Each game hour the game scene is loaded afresh (a lost castle would otherwise leave the bot idle on the
end panel), so the run also goes through many scene loads. The run's input recording (kept so that any
game of the run can be kept as a replay) grows with the run by design, the size of its file, up to the
largest replay the game reads back, where it stops: it is reported beside the memory and taken out of it
for the check. With --check the run fails when, after the first hour (the warm-up: caches of art, text
and templates fill), the object count or the resident memory less the recording at a later mark exceeds
the first mark's by more than a margin, or when the recording stopped."""

import argparse
import json
import subprocess
import sys
import tempfile
import threading
import os
import time

OBJECT_MARGIN = 1.5  # later marks may hold at most this many times the first mark's objects
RSS_MARGIN_MB = 6.0  # and this much more resident memory, the recording aside


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except FileNotFoundError:
        pass
    return float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--hours", type=float, default=10)
    parser.add_argument("--report-minutes", type=float, default=60)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    marks = max(1, round(args.hours * 60 / args.report_minutes))
    wait = args.report_minutes * 60
    per_load = max(1, round(60 / args.report_minutes))  # reports per game hour
    lines = ["dt 0.02", "load Game", "bot 8 3", "recording", "dump"]
    for mark in range(1, marks + 1):
        lines += [f"wait {wait}", "recording", "dump"]
        if mark % per_load == 0 and mark < marks:
            lines += ["load Game", "bot 8 3"]
    # A few more seconds of play after the last report, so its memory is read while the game still runs.
    lines += ["wait 600"]
    with tempfile.TemporaryDirectory(prefix="wordhold-soak-") as data:
        script = os.path.join(data, "soak.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        started = time.time()
        process = subprocess.Popen([args.binary, "--headless", "--script", script, "--data-dir", data, "--seed", "3"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
        rows = []
        recording = {}

        def read():
            for line in process.stdout:
                if not line.startswith("{"):
                    continue
                report = json.loads(line)
                if "recordedBytes" in report:
                    recording.update(report)
                    continue
                recorded = recording.get("recordedBytes", 0) / 2**20
                rows.append((report["unscaledTime"] / 3600, len(report["objects"]), rss_mb(process.pid),
                             report["scene"], recorded, recording.get("recordingStopped", False)))
                hours, objects, rss, scene, recorded, _ = rows[-1]
                print(f"{hours:6.2f} game h  {objects:5d} objects  {rss:7.1f} MB RSS  {recorded:5.1f} MB recording  "
                      f"{rss - recorded:7.1f} MB besides  {scene}", flush=True)

        reader = threading.Thread(target=read)
        reader.start()
        code = process.wait()
        reader.join()
        wall = time.time() - started
    print(f"soak: {rows[-1][0] if rows else 0:.2f} game hours in {wall / 60:.1f} minutes, exit code {code}; "
          f"RSS {rows[0][2]:.1f} MB at the start, {rows[-1][2]:.1f} MB at the end, of which {rows[-1][4]:.1f} MB "
          f"the recording; objects {rows[0][1]} at the start, {rows[-1][1]} at the end")
    if code != 0:
        return 1
    if args.check and len(rows) > 2:
        first = rows[1]
        for hours, objects, rss, _, recorded, stopped in rows[2:]:
            if stopped:
                print(f"soak: at {hours:.2f} game hours the recording had stopped", file=sys.stderr)
                return 1
            if objects > first[1] * OBJECT_MARGIN or rss - recorded > first[2] - first[4] + RSS_MARGIN_MB:
                print(f"soak: at {hours:.2f} game hours {objects} objects and {rss - recorded:.1f} MB besides the "
                      f"recording, against {first[1]} and {first[2] - first[4]:.1f} MB after the warm-up",
                      file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
