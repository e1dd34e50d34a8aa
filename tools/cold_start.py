#!/usr/bin/env python3
"""Times the game's headless cold start to its first home frame against a bare SDL program.

    tools/cold_start.py [--build build] [--runs 60] [--seed N]

Each round runs both programs once, in a shuffled order, so that a busy machine slows both
sides alike. Every game run gets a fresh, empty data folder (a first start). Prints the median,
the 10th and 90th percentiles of each side and the ratio of the medians.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * len(ordered)))]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--runs", type=int, default=60)
    parser.add_argument("--seed", type=int, default=None)
    # Boot replaces itself with the home scene at the end of frame 1: frame 2 is home's first.
    parser.add_argument("--frames", type=int, default=2)
    args = parser.parse_args()

    game = os.path.join(args.build, "nmt-game")
    floor = os.path.join(args.build, "bench", "cold_start_floor")
    for exe in (game, floor):
        if not os.access(exe, os.X_OK):
            sys.exit(f"not built: {exe} (cmake --build --preset release)")

    env = dict(os.environ, NMT_ASSETS=os.path.join(root, "assets"))
    env.pop("SDL_VIDEODRIVER", None)
    work = tempfile.mkdtemp(prefix="nmt-cold-")
    sides = {
        "game": lambda i: [game, "--headless", "--frames", str(args.frames),
                           "--data-dir", os.path.join(work, str(i))],
        "floor": lambda i: [floor],
    }
    times = {name: [] for name in sides}
    rng = random.Random(args.seed)
    try:
        for i in range(-3, args.runs):  # three rounds of warm-up: the page cache, not the code
            order = list(sides)
            rng.shuffle(order)
            for name in order:
                command = sides[name](i)
                start = time.perf_counter()
                done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
                elapsed = time.perf_counter() - start
                if done.returncode != 0:
                    sys.exit(f"{name} failed ({done.returncode}): {' '.join(command)}")
                if i >= 0:
                    times[name].append(elapsed)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    for name, values in times.items():
        print(f"{name:6} median {statistics.median(values) * 1e3:7.2f} ms"
              f"  p10 {percentile(values, 0.1) * 1e3:7.2f}  p90 {percentile(values, 0.9) * 1e3:7.2f}"
              f"  ({len(values)} runs)")
    ratio = statistics.median(times["game"]) / statistics.median(times["floor"])
    print(f"ratio  {ratio:.2f}x")


if __name__ == "__main__":
    main()
