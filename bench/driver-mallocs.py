#!/usr/bin/env python3
"""What the libraries under the game (GL driver, X client, SDL) allocate a frame, apart from the game.

Preloads build/bench/malloc-count.so, which counts malloc, calloc and realloc on the main thread,
into the game on the maximal tower (`--scene Game`, fixed step) for two run lengths, and into the
floor program; the difference per frame between the runs leaves start-up and shutdown out. The
game's own allocations on its frame thread (all in save frames once warmed up, read from --stats)
are taken off, since they reach malloc too. Counts, not times, so the load does not matter.

  bench/driver-mallocs.py [--build build] [--frames 480] [--more 600]
"""
import argparse, os, re, runpy, shutil, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24"]


def maximal_data_dir(game, env):
    """The window budget's data folder of the maximal tower (its file name is not importable)."""
    budget = runpy.run_path(os.path.join(ROOT, "bench", "window-budget.py"))
    return budget["maximal_data_dir"](game, env)


def run(cmd, shim):
    p = subprocess.run(XVFB + cmd, env=dict(os.environ, LD_PRELOAD=shim), capture_output=True, text=True)
    # xvfb-run's own helpers print counts too; the program's is the largest.
    counts = [int(m) for m in re.findall(r"C heap calls: main thread (\d+)", p.stderr)]
    own = 0
    for line in p.stdout.splitlines():
        m = re.search(r"on the frame thread, in frames that (?:did not write|wrote) the save: (\d+) in", line)
        if m: own += int(m.group(1))
    return max(counts) if counts else 0, own


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--build", default=os.path.join(ROOT, "build"))
    a.add_argument("--frames", type=int, default=480)
    a.add_argument("--more", type=int, default=600)
    args = a.parse_args()
    game = os.path.join(args.build, "idle-restaurant")
    shim = os.path.join(args.build, "bench", "malloc-count.so")
    data = maximal_data_dir(game, dict(os.environ))
    per = {}
    try:
        for name, cmd in (("game", [game, "--scene", "Game", "--seed", "7", "--dt", "0.0166666667", "--stats"]),
                          ("floor", [os.path.join(args.build, "bench", "floor-program")])):
            seen = []
            for frames in (args.frames, args.frames + args.more):
                d = tempfile.mkdtemp(prefix="driver-mallocs-")
                shutil.copytree(data, d, dirs_exist_ok=True)
                full = cmd + (["--frames", str(frames), "--data-dir", d] if name == "game" else [str(frames)])
                seen.append(run(full, shim))
                shutil.rmtree(d, ignore_errors=True)
            (calls0, own0), (calls1, own1) = seen
            per[name] = ((calls1 - calls0) - (own1 - own0)) / args.more
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print("C heap calls a frame on the main thread, apart from the game's own: game %.0f, floor %.0f"
          % (per["game"], per["floor"]))


if __name__ == "__main__":
    sys.exit(main())
