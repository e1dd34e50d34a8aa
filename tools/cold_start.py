#!/usr/bin/env python3
"""Times the game's headless cold start to its first home frame against a bare SDL program.

    tools/cold_start.py [--build build] [--runs 60] [--seed N] [--before other-build]
                        [--data-root folder] [--x-server]

Each round runs every program once, in a shuffled order, so that a busy machine slows all
sides alike. Every game run gets a fresh, empty data folder (a first start) under --data-root
(the system's temporary folder by default; the saves of a first start are flushed to disk, so
on a slow disk most of the wall-clock time is the disk's). --before adds the game of another
build (an older commit) as a third side, to measure a change in the same run. Prints, for the
wall-clock time and for the processor time (user + system, which other work on the machine
disturbs less), the median, the 10th and 90th percentiles of each side and the ratios of the
medians. Every program runs as a copy of its file made in the temporary folder, as an installed
program is a copied file: one just written by the linker was measured to start about 0.1x
slower than a copy of itself, which would make the ratios hang on when each was linked.
--x-server runs every side on a virtual X server of its own (Xvfb and xauth, which
tools/setup.sh installs), as the windowed tests do, and adds the game in its window ("window":
no --headless, SDL's software renderer, OpenAL's null driver) as one more side.
"""
import argparse
import os
import random
import shutil
import secrets
import statistics
import subprocess
import sys
import tempfile
import time


def start_x_server(folder):
    """An Xvfb on a free display that takes only clients with its cookie: (process, env)."""
    authority = os.path.join(folder, "Xauthority")
    for number in range(100 + os.getpid() % 400 * 2, 140 + os.getpid() % 400 * 2):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        subprocess.run(["xauth", "-q", "-f", authority, "add", display, ".",
                        secrets.token_hex(16)], check=True, stderr=subprocess.DEVNULL)
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten",
                                   "tcp", "-noreset", "-auth", authority,
                                   "-displayfd", str(write)],
                                  pass_fds=(write,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as ready:
            if ready.readline().strip():  # written once the server takes clients
                return server, {"DISPLAY": display, "XAUTHORITY": authority}
        server.kill()
        server.wait()
    sys.exit("Xvfb did not start (tools/setup.sh installs it and xauth)")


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
    parser.add_argument("--before", default=None)
    parser.add_argument("--data-root", default=None)
    parser.add_argument("--x-server", action="store_true")
    args = parser.parse_args()

    game = os.path.join(args.build, "nmt-game")
    floor = os.path.join(args.build, "bench", "cold_start_floor")
    before = os.path.join(args.before, "nmt-game") if args.before else None
    for exe in (game, floor, before):
        if exe and not os.access(exe, os.X_OK):
            sys.exit(f"not built: {exe} (cmake --build --preset release)")

    env = dict(os.environ, NMT_ASSETS=os.path.join(root, "assets"))
    for name in ("SDL_VIDEODRIVER", "DISPLAY", "XAUTHORITY"):
        env.pop(name, None)
    work = tempfile.mkdtemp(prefix="nmt-cold-", dir=args.data_root)
    copies = os.path.join(work, "programs")
    os.mkdir(copies)

    def copied(exe, name):
        if not exe:
            return None
        os.mkdir(os.path.join(copies, name))
        return shutil.copy2(exe, os.path.join(copies, name, os.path.basename(exe)))

    game, floor, before = copied(game, "game"), copied(floor, "floor"), copied(before, "before")
    server = None
    if args.x_server:
        server, x_env = start_x_server(work)
        env.update(x_env)
    window_env = dict(env, SDL_RENDER_DRIVER="software", ALSOFT_DRIVERS="null")

    def run_of(exe, side):
        return lambda i: [exe, "--headless", "--frames", str(args.frames),
                          "--data-dir", os.path.join(work, f"{side}-{i}")]

    sides = {"game": run_of(game, "game"), "floor": lambda i: [floor]}
    if before:
        sides["before"] = run_of(before, "before")
    if args.x_server:
        sides["window"] = lambda i: [game, "--frames", str(args.frames), "--size", "1280x720",
                                     "--data-dir", os.path.join(work, f"window-{i}")]
    wall = {name: [] for name in sides}
    cpu = {name: [] for name in sides}
    rng = random.Random(args.seed)
    try:
        for i in range(-3, args.runs):  # three rounds of warm-up: the page cache, not the code
            order = list(sides)
            rng.shuffle(order)
            for name in order:
                command = sides[name](i)
                start = time.perf_counter()
                child = subprocess.Popen(command, env=window_env if name == "window" else env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                _, status, usage = os.wait4(child.pid, 0)
                elapsed = time.perf_counter() - start
                child.returncode = os.waitstatus_to_exitcode(status)
                if child.returncode != 0:
                    sys.exit(f"{name} failed ({child.returncode}): {' '.join(command)}")
                if i >= 0:
                    wall[name].append(elapsed)
                    cpu[name].append(usage.ru_utime + usage.ru_stime)
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)

    print(f"{args.runs} rounds")
    for label, times in (("wall", wall), ("cpu", cpu)):
        median = {name: statistics.median(values) for name, values in times.items()}
        for name, values in times.items():
            print(f"{label:4} {name:6}  median {median[name] * 1e3:6.2f} ms"
                  f"  p10 {percentile(values, 0.1) * 1e3:6.2f}"
                  f"  p90 {percentile(values, 0.9) * 1e3:6.2f}")
        print(f"{label:4} game/floor    {median['game'] / median['floor']:.2f}x")
        if before:
            print(f"{label:4} before/floor  {median['before'] / median['floor']:.2f}x")
            print(f"{label:4} game/before   {median['game'] / median['before']:.2f}x")
        if "window" in median:
            print(f"{label:4} window/floor  {median['window'] / median['floor']:.2f}x")


if __name__ == "__main__":
    main()
