#!/usr/bin/env python3
"""The window's budget beside the floor, under Xvfb, on the maximal tower.

Runs the floor program (a window that only presents cleared frames) and the game, each a few
times, and prints the medians: exec to the first frame on screen, process CPU per frame, the
game's own update and draw per frame, heap allocations after warm-up (all, and the frame thread's
apart from frames that wrote the save), what a frame submits (draws, texture switches, screens of
pixels covered: stable where times are not), peak memory; and the headless game's peak memory.
The runs: game_start is the normal start, its first 120 frames (the loading screen); game_played
is the normal start played on through the loading screen into the game for --frames more, as a
player runs it (its peak memory is the one to read); game_steady opens the Game scene itself.
Wall-clock figures are noisy on a shared machine: read them with the load. --shader-cache empty
gives every run, the floor's included, an empty Mesa shader cache of its own: a player's very first
start, when the driver compiles each shader variant the first frames use.

  bench/window-budget.py [--build build] [--runs 3] [--frames 600] [--shader-cache kept|empty]
"""
import argparse, json, os, re, shutil, sqlite3, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(cmd, env, stdin=None):
    """Output and rusage of one run; t0 is taken just before exec."""
    t0 = time.time()
    p = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out, _ = p.communicate(stdin)
    # communicate() has reaped it; the rusage of this child alone comes from wait4 on a fresh
    # child, so the peak memory is read by the programs themselves.
    return t0, out


def figures(t0, out):
    f = {}
    m = re.search(r"first frame on screen at ([0-9.]+)|first frame at ([0-9.]+)", out)
    if m: f["exec_to_first_ms"] = (float(m.group(1) or m.group(2)) - t0) * 1e3
    m = re.search(r"process CPU per frame after the first: ([0-9.]+) ms", out)
    if m: f["cpu_per_frame_ms"] = float(m.group(1))
    m = re.search(r"peak memory: ([0-9.]+) MB", out)
    if m: f["peak_mb"] = float(m.group(1))
    for phase in ("update", "draw"):
        m = re.search(r"^%s\s+p50\s+([0-9.]+)\s+p90\s+([0-9.]+)\s+p99\s+([0-9.]+)\s+max\s+([0-9.]+)\s+mean\s+([0-9.]+)" % phase,
                      out, re.M)
        if m: f[phase + "_mean_ms"], f[phase + "_p99_ms"] = float(m.group(5)), float(m.group(3))
    m = re.search(r"submitted per frame: draws ([0-9.]+) \(texture switches ([0-9.]+)\), pixels [0-9.]+ M = ([0-9.]+) screens", out)
    if m: f["draws"], f["texture_switches"], f["screens_covered"] = float(m.group(1)), float(m.group(2)), float(m.group(3))
    m = re.search(r"heap allocations by the game after warm-up \(\d+ frames of each scene; (\d+) frames counted\): "
                  r"(\d+) in (\d+) frames", out)
    if m:
        f["counted_frames"] = int(m.group(1))
        f["allocations_after_warmup"], f["allocating_frames"] = int(m.group(2)), int(m.group(3))
    m = re.search(r"on the frame thread, in frames that did not write the save: (\d+) in (\d+) frames", out)
    if m: f["steady_allocations"], f["steady_allocating_frames"] = int(m.group(1)), int(m.group(2))
    m = re.search(r"on the frame thread, in frames that wrote the save: (\d+) in (\d+) frames", out)
    if m: f["save_frame_allocations"], f["save_frames"] = int(m.group(1)), int(m.group(2))
    m = re.search(r"on other threads \(the save's worker, sound\): (\d+)", out)
    if m: f["other_thread_allocations"] = int(m.group(1))
    m = re.search(r"^scene at the end: (\S+)", out, re.M)
    if m: f["ended_in_game"] = 1.0 if m.group(1) == "Game" else 0.0
    return f


def maximal_data_dir(game, env):
    """A data folder whose save is the maximal tower (the golden record's tower)."""
    d = tempfile.mkdtemp(prefix="window-budget-")
    subprocess.run([game, "--headless", "--scene", "Game", "--data-dir", d], input="pause\nquit\n", text=True,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    key = json.load(open(os.path.join(ROOT, "assets", "configuration.json")))["general"]["dataName"]
    record = open(os.path.join(ROOT, "tests", "scenes", "golden", "maximal-tower-record.json")).read()
    db = sqlite3.connect(os.path.join(d, "preferences.sqlite"))
    db.execute("UPDATE preferences SET value = ? WHERE key = ?", (record, key))
    db.commit()
    db.close()
    return d


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--build", default=os.path.join(ROOT, "build"))
    a.add_argument("--runs", type=int, default=3)
    a.add_argument("--frames", type=int, default=600)
    a.add_argument("--shader-cache", choices=("kept", "empty"), default="kept")
    args = a.parse_args()
    game = os.path.join(args.build, "idle-restaurant")
    floor = os.path.join(args.build, "bench", "floor-program")
    # Xvfb picks a free display and names it: a display number of our own choosing may already be
    # another benchmark's server, whose screen would then be measured instead.
    readEnd, writeEnd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writeEnd), "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(writeEnd,))
    os.close(writeEnd)
    with os.fdopen(readEnd) as named:
        number = named.readline().strip()
    if not number.isdigit():
        xvfb.kill()
        sys.exit("window-budget: Xvfb did not start")
    display = ":" + number
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", ""))
    if not env["SDL_AUDIODRIVER"]: del env["SDL_AUDIODRIVER"]
    results = {"floor": [], "game_start": [], "game_played": [], "game_steady": []}
    caches = []

    def shaders(env):
        if args.shader_cache == "kept": return env
        caches.append(tempfile.mkdtemp(prefix="window-budget-shaders-"))
        return dict(env, MESA_SHADER_CACHE_DIR=caches[-1])

    try:
        data = maximal_data_dir(game, env)
        for _ in range(args.runs):
            results["floor"].append(figures(*run([floor, str(args.frames)], shaders(env))))
            start = tempfile.mkdtemp(prefix="window-budget-start-")
            shutil.copytree(data, start, dirs_exist_ok=True)
            results["game_start"].append(
                figures(*run([game, "--data-dir", start, "--frames", "120", "--stats"], shaders(env))))
            played = tempfile.mkdtemp(prefix="window-budget-played-")
            shutil.copytree(data, played, dirs_exist_ok=True)
            # The loading screen holds the game back for two seconds, about 120 frames.
            results["game_played"].append(
                figures(*run([game, "--data-dir", played, "--frames", str(120 + args.frames), "--stats"], shaders(env))))
            steady = tempfile.mkdtemp(prefix="window-budget-steady-")
            shutil.copytree(data, steady, dirs_exist_ok=True)
            results["game_steady"].append(figures(*run(
                [game, "--scene", "Game", "--data-dir", steady, "--frames", str(args.frames), "--stats"], shaders(env))))
            shutil.rmtree(start, ignore_errors=True)
            shutil.rmtree(played, ignore_errors=True)
            shutil.rmtree(steady, ignore_errors=True)
            for c in caches: shutil.rmtree(c, ignore_errors=True)
            caches.clear()
    finally:
        for c in caches: shutil.rmtree(c, ignore_errors=True)
        xvfb.terminate()
        xvfb.wait()
    print("load average: %s; shader cache: %s" % (open("/proc/loadavg").read().split()[:3], args.shader_cache))
    for name, rows in results.items():
        keys = sorted({k for r in rows for k in r})
        med = {k: statistics.median([r[k] for r in rows if k in r]) for k in keys}
        print(name + ": " + ", ".join("%s %.2f" % (k, v) for k, v in med.items()))
        if name == "game_played" and any(r.get("ended_in_game") != 1.0 for r in rows):
            print("  (a game_played run did not reach the Game scene: its peak is not the player's)")
    # Headless peak memory: the maximal tower for 60 simulated seconds.
    d = tempfile.mkdtemp(prefix="window-budget-headless-")
    shutil.copytree(data, d, dirs_exist_ok=True)
    p = subprocess.Popen([game, "--headless", "--scene", "Game", "--data-dir", d], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    p.stdin.write("tick 60\nquit\n")
    p.stdin.close()
    _, _, usage = os.wait4(p.pid, 0)
    print("headless: peak_mb %.1f" % (usage.ru_maxrss / 1024.0))
    shutil.rmtree(d, ignore_errors=True)
    shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
