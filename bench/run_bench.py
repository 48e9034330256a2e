#!/usr/bin/env python3
"""Runs every duskfall benchmark against a Release build and prints one table: figure, value,
goal, ratio (value / goal; under 1 meets the goal; for "higher is better" figures goal / value),
and the command that made the figure. Timed commands cover what only a whole process shows
(start-up, memory, idle CPU); the bench/ programs (Google Benchmark) cover the rest. The machine's
load average is printed at the start and the end: on a shared machine absolute times are noisy.

Usage: bench/run_bench.py BUILD_DIR [--quick] [--markdown]
"""
import json
import os
import plistlib
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_timed(argv, env=None, timeout=60):
    """Wall seconds and peak resident MiB of one child process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if child.returncode != 0:
        raise RuntimeError(f"{' '.join(argv)} exited {child.returncode}: {err.strip()}")
    return wall, usage.ru_maxrss / 1024.0


def time_to_first_frame(argv, env=None):
    """Wall seconds from launch to the end of the first drawn and shown frame (the game notes the
    moment its frame loop ends, so the process's tear-down is not counted), and peak MiB."""
    with tempfile.TemporaryDirectory() as folder:
        note = os.path.join(folder, "loop_end")
        env = dict(env if env is not None else os.environ, DUSKFALL_NOTE_LOOP_END=note)
        start = time.time()
        _, rss = run_timed(argv + ["--frames", "1"], env)
        with open(note) as f:
            return float(f.read()) - start, rss


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def idle_cpu(argv, env, settle, seconds):
    """Share of one core the process uses over `seconds`, after `settle` seconds."""
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if child.poll() is not None:
            raise RuntimeError(f"{' '.join(argv)} ended early ({child.returncode})")
        before, t0 = cpu_seconds(child.pid), time.perf_counter()
        time.sleep(seconds)
        after, t1 = cpu_seconds(child.pid), time.perf_counter()
        return 100.0 * (after - before) / (t1 - t0)
    finally:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()


class Xvfb:
    """A private X server for the window build."""

    def __enter__(self):
        for display in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{display}") and not os.path.exists(f"/tmp/.X{display}-lock"):
                break
        self.display = f":{display}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "2560x1440x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        time.sleep(0.2)
        return self

    def env(self):
        env = dict(os.environ, DISPLAY=self.display)
        env.setdefault("SDL_AUDIODRIVER", "dummy")  # no sound card on a build machine
        return env

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def quiet_story_saves(folder, path="scene/police_station/office/", walk_frames=0):
    """A save folder whose slot 1 stands in a location after the opening, nothing scripted; the
    replay enters it and, with walk_frames, walks that many frames to the right first."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(ROOT, "assets/independentValue.xml"), "rb") as f:
        slot = plistlib.load(f)
    slot["basic"]["case"] = 1
    slot["basic"]["path"] = path
    slot["event"]["c1_brief"] = 1  # the chief's briefing is over: nobody speaks on arrival
    with open(os.path.join(folder, "independent_value_1.xml"), "wb") as f:
        plistlib.dump(slot, f)
    with open(os.path.join(folder, "global_value.xml"), "wb") as f:
        plistlib.dump({"lau": 1, "lan": 0, "msc": 1}, f)
    replay = os.path.join(folder, "enter.txt")
    with open(replay, "w") as f:
        f.write("10 tap-text start\n40 tap-text Case file 1\n")
        if walk_frames:
            f.write(f"100 key d down\n{100 + walk_frames} key d up\n")
    return replay


def google_benchmark(build, name, extra=(), env=None):
    exe = os.path.join(build, "bench", name)
    if not os.path.exists(exe):
        return []
    out = subprocess.run([exe, "--benchmark_format=json", *extra], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=env).stdout
    return [b for b in json.loads(out)["benchmarks"] if "error_occurred" not in b]


def bench_command(name, extra=()):
    """How to make a figure again by hand, for the table."""
    return " ".join([f"build-bench/bench/{name}", *extra])


def load_average():
    return "/".join(f"{x:.1f}" for x in os.getloadavg())


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    quick = "--quick" in sys.argv
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build-bench"))
    game = os.path.join(build, "duskfall")
    assets = os.path.join(ROOT, "assets")
    rows = []  # (figure, value, goal, ratio, command)
    curves = []  # (title, values)

    def row(figure, value, goal, command, higher_is_better=False):
        ratio = goal / value if higher_is_better else value / goal
        rows.append((figure, value, goal, ratio, command))

    runs = 5 if quick else 15
    idle_seconds = 4 if quick else 10
    load_before = load_average()
    scratch = tempfile.mkdtemp(prefix="duskfall-bench-")
    try:
        saves = os.path.join(scratch, "saves")
        os.makedirs(saves)
        common = [game, "--assets", assets, "--save-dir", saves, "--language", "en"]
        run_py = "bench/run_bench.py (timed runs of build-bench/duskfall)"
        # Start to the first drawn title frame: the loop ends right after presenting frame 0.
        headless = [time_to_first_frame(common + ["--headless"]) for _ in range(runs)]
        row("start to title frame, headless (s)", statistics.median(w for w, _ in headless), 0.15,
            "duskfall --headless --frames 1, DUSKFALL_NOTE_LOOP_END")
        with Xvfb() as x:
            env = x.env()
            window = [time_to_first_frame(common, env) for _ in range(runs)]
            row("start to title frame, window/Xvfb (s)", statistics.median(w for w, _ in window), 0.15,
                "duskfall --frames 1 under Xvfb, DUSKFALL_NOTE_LOOP_END")
            _, rss = run_timed(common + ["--frames", "120"], env)
            row("memory at the title, window (MiB)", rss, 60, "duskfall --frames 120 under Xvfb, peak RSS")
            row("idle CPU at the title (% core)", idle_cpu(common, env, 2, idle_seconds), 5,
                "duskfall under Xvfb, CPU time over 10 s")
            # Quiet: the hero stands in the office, the chief and he breathing. By the door, the
            # door's tip pulses as well.
            for where, walk, size, goal in (("mid-office", 90, "960x540", 2), ("mid-office", 90, "2560x1440", 4),
                                            ("by the door", 0, "960x540", 5)):
                story_saves = os.path.join(scratch, f"story-{walk}-{size}")
                replay = quiet_story_saves(story_saves, walk_frames=walk)
                story = [game, "--assets", assets, "--save-dir", story_saves, "--replay", replay, "--size", size]
                row(f"idle CPU in a quiet story scene, {where}, {size} (% core)",
                    idle_cpu(story, env, 6, idle_seconds), goal,
                    f"duskfall --size {size} in the office under Xvfb, CPU time over 10 s")
            window_bench = google_benchmark(build, "window_bench", env=env)
            for b in window_bench:
                row(f"frames shown a second scrolling in a window, {b['label']}", b["shown_per_second"], 60,
                    bench_command("window_bench") + " (under Xvfb)", higher_is_better=True)

        scene_args = ["--benchmark_min_time=0.2"] if quick else []
        create_cmd = bench_command("scene_bench", ["--benchmark_filter=CreateLocation"])
        scene = google_benchmark(build, "scene_bench", scene_args + ["--benchmark_filter=CreateLocation"])
        for kind in ("cold", "warm"):
            create = [b for b in scene if b["label"].endswith(kind)]
            if create:
                worst = max(create, key=lambda b: b["real_time"])
                row(f"building a location, main thread, worst {worst['label']} (ms)", worst["real_time"], 1000 / 60,
                    create_cmd)
                slowest = max(create, key=lambda b: b["pictures_in_ms"])
                row(f"its pictures in, from the request, worst {slowest['label']} (ms)", slowest["pictures_in_ms"],
                    500, create_cmd + " (pictures_in_ms; the fade-out lasts 500 ms)")
        enter_cmd = bench_command("scene_bench", ["--benchmark_filter=EnterLocation"])
        for b in google_benchmark(build, "scene_bench", ["--benchmark_filter=EnterLocation"]):
            size = b["name"].split("/")[1][2:] + "x" + b["name"].split("/")[2][2:]
            row(f"entering every location {size}, {b['label'].split(',')[0]}: longest frame, "
                f"{int(b['late_frames'])} of {int(b['frames'])} over 16.7 ms (ms)", b["worst_frame_ms"], 1000 / 60,
                enter_cmd)
        memory_cmd = bench_command("scene_bench", ["--benchmark_filter=MemoryOverLocations"])
        for b in google_benchmark(build, "scene_bench", ["--benchmark_filter=MemoryOverLocations"]):
            row("memory after the first location (MiB)", b["first_MiB"], 60, memory_cmd)
            row("memory after every location twice / after the first", b["last_over_first"], 1.5, memory_cmd)
            curve = [b[k] for k in sorted(k for k in b if k.startswith("rss_"))]
            curves.append(("resident MiB after each location entered (eleven, twice)", curve))

        frames = google_benchmark(build, "scene_bench", scene_args + ["--benchmark_filter=Frame"])
        logic = [b for b in frames if b["name"].startswith("FrameLogic")]
        if logic:
            busiest = max(logic, key=lambda b: (b["characters"], b["p99_us"]))
            cmd = bench_command("scene_bench", ["--benchmark_filter=FrameLogic"])
            row(f"frame logic p50, {busiest['label']} (ms)", busiest["p50_us"] / 1000, 0.5, cmd)
            row(f"frame logic p99, {busiest['label']} (ms)", busiest["p99_us"] / 1000, 0.5, cmd)
        draw = [b for b in frames if b["name"].startswith("FrameDraw/")]
        if draw:
            busiest = max(draw, key=lambda b: (b["characters"], b["p99_us"]))
            cmd = bench_command("scene_bench", ["--benchmark_filter=FrameDraw/"])
            row(f"drawing as the game does p50, {busiest['label']} (ms)", busiest["p50_us"] / 1000, 1000 / 120, cmd)
            row(f"drawing as the game does p99, {busiest['label']} (ms)", busiest["p99_us"] / 1000, 1000 / 120, cmd)
        # Every frame whole, as while the camera scrolls: logic and drawing, the worst location.
        for width, goal in ((960, 1000 / 120), (1920, 1000 / 120), (2560, 1000 / 60)):
            whole = [b for b in frames if b["name"].startswith("FrameDrawWhole/") and b["name"].split("/")[3] == str(width)]
            if whole:
                worst = max(whole, key=lambda b: b["p99_us"])
                cmd = bench_command("scene_bench", ["--benchmark_filter=FrameDrawWhole"])
                row(f"scrolling busy time p50, {worst['label']} (ms)", worst["p50_us"] / 1000, goal, cmd)
                row(f"scrolling busy time p99, {worst['label']} (ms)", worst["p99_us"] / 1000, goal, cmd)

        render = google_benchmark(build, "render_bench", ["--benchmark_filter=Kind|Memcpy"])
        copy = [b for b in render if b["name"].startswith("BM_CopyFrameWithMemcpy")]
        if copy:
            floor = copy[0]["ns_per_pixel"]
            cmd = bench_command("render_bench", ["--benchmark_filter=Kind|Memcpy"])
            row("memcpy of a 1920x1080 frame (ns a pixel; the copy floor)", floor, floor, cmd)
            for b in render:
                if b["name"].startswith("BM_DrawKind"):
                    row(f"drawing: {b['label']} (ns a pixel; goal the copy floor)", b["ns_per_pixel"], floor, cmd)

        plist = {b["name"]: b for b in google_benchmark(build, "plist_bench", ["--benchmark_filter=Shipped"])}
        plist_cmd = bench_command("plist_bench", ["--benchmark_filter=Shipped"])
        if "ShippedScriptVsPugixml" in plist:
            row("script read time / pugixml parse", plist["ShippedScriptVsPugixml"]["ratio_to_pugixml"], 1.5, plist_cmd)
        if "ShippedScriptVsLibplist" in plist:
            row("script read time / libplist plist_from_xml", plist["ShippedScriptVsLibplist"]["ratio_to_libplist"],
                1.0, plist_cmd)

        save = google_benchmark(build, "save_bench")
        if save:
            row("slot write p50, atomic + fsync (ms)", save[0]["p50_us"] / 1000, 3, bench_command("save_bench"))
            row("slot write p99, atomic + fsync (ms)", save[0]["p99_us"] / 1000, 3, bench_command("save_bench"))
            if len(save) > 1:
                row("slot write p99 with a full history (ms)", save[1]["p99_us"] / 1000, 3,
                    bench_command("save_bench"))

        growth = google_benchmark(build, "growth_bench")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    load_after = load_average()

    markdown = "--markdown" in sys.argv
    print(f"load average (1/5/15 min): {load_before} at the start, {load_after} at the end")
    print()
    if markdown:
        print("| figure | value | goal | ratio | command |\n|---|---|---|---|---|")
    else:
        print(f"{'figure':<100} {'value':>10} {'goal':>8} {'ratio':>7}")
    for figure, value, goal, ratio, command in rows:
        if markdown:
            cell = command.replace("|", "\\|")  # a bar in a table cell must be escaped, even in code
            print(f"| {figure} | {value:.4g} | {goal:.4g} | {ratio:.2f} | `{cell}` |")
        else:
            print(f"{figure:<100} {value:>10.4g} {goal:>8.4g} {ratio:>7.2f}")
    for title, values in curves:
        print()
        print(f"{title}: " + ", ".join(f"{v:.0f}" for v in values))
    if growth:
        print()
        print_growth(growth, markdown)


def print_growth(growth, markdown):
    """Per kind of content: frame time and memory at 10, 100, 1000, and the growth per 10 times
    more (10 would be linear)."""
    kinds = {}
    for b in growth:
        if "error_occurred" in b:
            continue
        kind, n = b["name"].split("/")[0], int(b["name"].split("/")[1])
        kinds.setdefault(kind, {})[n] = b
    if markdown:
        print("| growth | n=10 | n=100 | n=1000 | x per 10x (time) | x per 10x (memory) |\n|---|---|---|---|---|---|")
    else:
        print(f"{'growth (time ms / memory MiB)':<40} {'n=10':>14} {'n=100':>14} {'n=1000':>14} {'x/10x t':>8} {'x/10x m':>8}")
    for kind, by_n in sorted(kinds.items()):
        ns = sorted(by_n)
        cells = [f"{by_n[n]['real_time']:.3g} / {by_n[n]['memory_MiB']:.3g}" for n in ns]
        t = by_n[ns[-1]]["real_time"] / max(by_n[ns[-2]]["real_time"], 1e-9)
        m = by_n[ns[-1]]["memory_MiB"] / max(by_n[ns[-2]]["memory_MiB"], 1e-9)
        label = by_n[ns[0]].get("label", kind)
        if markdown:
            print(f"| {label} | " + " | ".join(cells) + f" | {t:.2f} | {m:.2f} |")
        else:
            print(f"{label:<40} " + " ".join(f"{c:>14}" for c in cells) + f" {t:>8.2f} {m:>8.2f}")


if __name__ == "__main__":
    main()
