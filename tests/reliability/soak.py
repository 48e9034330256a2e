#!/usr/bin/env python3
"""Soak: a seeded monkey plays the game headless, tapping, dragging and pressing keys at random
across the title menu, the story scenes, their panels and the map, for a number of frames in
all (default 200,000), split over parallel streams of their own seeds. When the monkey quits the
game, the stream starts it again on the same saves. The six slots of each stream start in
different locations of the town (in the first case), so that the monkey's loads reach them all.
Run it on a sanitizer build to hear about memory errors, undefined behaviour and leaks. At the
end every save file must still parse.

  soak.py --game build-asan/duskfall [--frames 200000] [--streams 4] [--seed 1]

Prints frames run, sessions, the scenes seen (sampled every 1000 frames) and every crash.
Exit status 1 on a crash, a hang, a sanitizer report or a save that does not parse.
"""
import argparse
import concurrent.futures
import glob
import json
import os
import plistlib
import random
import subprocess
import sys
import tempfile
import time

KEYS = ["left", "right", "up", "down", "space", "return", "escape", "a", "d"]
WIDTH, HEIGHT = 960, 540
SAMPLE = 1000
# The title menu's exit button (design points): the monkey leaves it alone so that a session is
# not over in a moment; quitting is still reached by keys and other screens' buttons.
EXIT_BUTTON = (266, 81, 457, 157)


def point(rng):
    while True:
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        if not (EXIT_BUTTON[0] <= x <= EXIT_BUTTON[2] and EXIT_BUTTON[1] <= y <= EXIT_BUTTON[3]):
            return x, y


def monkey(rng, frames, work, session):
    """A replay of `frames` frames of random input, with a state dump every SAMPLE frames."""
    lines = [f"# seed {rng.randrange(1 << 32)}"]
    frame = 1
    while frame < frames - 1:
        roll = rng.random()
        x, y = point(rng)
        if roll < 0.55:
            lines.append(f"{frame} tap {x:.1f} {y:.1f}")
        elif roll < 0.8:
            lines.append(f"{frame} down {x:.1f} {y:.1f}")
            for _ in range(rng.randrange(1, 6)):
                frame += rng.randrange(1, 8)
                x = min(max(x + rng.uniform(-120, 120), 0), WIDTH)
                y = min(max(y + rng.uniform(-60, 60), 0), HEIGHT)
                lines.append(f"{frame} move {x:.1f} {y:.1f}")
            frame += 1
            lines.append(f"{frame} up {x:.1f} {y:.1f}")
        else:
            key = rng.choice(KEYS)
            lines.append(f"{frame} key {key} down")
            frame += rng.randrange(1, 90)
            lines.append(f"{frame} key {key} up")
        frame += rng.randrange(5, 40)
        while frame // SAMPLE > (len([l for l in lines if " dump " in l])):
            n = len([l for l in lines if " dump " in l]) + 1
            lines.append(f"{n * SAMPLE} dump {os.path.join(work, f'dump-{session}-{n}.json')}")
    # Frames never go backwards: a dump may have been placed behind a long key press.
    def frame_of(line):
        return int(line.split()[0]) if not line.startswith("#") else -1
    return "\n".join(sorted(lines, key=frame_of)) + "\n"


def seed_slots(save, index, assets):
    """Writes the six slots, each standing in another location, from stream `index` on."""
    with open(os.path.join(assets, "scene/path.xml"), "rb") as f:
        table = plistlib.load(f)
    places = [(area, path) for area, scenes in sorted(table.items()) if area != "main_street"
              for key, path in sorted(scenes.items()) if key != "code"]
    with open(os.path.join(assets, "independentValue.xml"), "rb") as f:
        new_game = plistlib.load(f)
    os.makedirs(save, exist_ok=True)
    for slot in range(1, 7):
        area, path = places[(index * 6 + slot - 1) % len(places)]
        scene = os.path.basename(path.rstrip("/"))
        values = dict(new_game, basic=dict(new_game["basic"], case=1, scene=area, path=path,
                                           area=table[area].get("code", {}).get(scene, 0)))
        with open(os.path.join(save, f"independent_value_{slot}.xml"), "wb") as f:
            plistlib.dump(values, f)


def stream(index, args):
    rng = random.Random(args.seed * 7919 + index)
    work = tempfile.mkdtemp(prefix=f"duskfall-soak-{index}-")
    save = os.path.join(work, "save")
    seed_slots(save, index, args.assets)
    goal = args.frames // args.streams
    done, sessions, problems, scenes = 0, 0, [], set()
    while done < goal:
        if args.deadline and time.monotonic() > args.deadline:
            break  # out of time: the figures say how far it got
        frames = min(args.session_frames, goal - done)
        replay = os.path.join(work, f"replay-{sessions}.txt")
        with open(replay, "w") as f:
            f.write(monkey(rng, frames, work, sessions))
        try:
            end = os.path.join(work, f"dump-{sessions}-end.json")
            p = subprocess.run([args.game, "--headless", "--save-dir", save, "--replay", replay, "--output-dir", work,
                                "--frames", str(frames), "--dump", end], capture_output=True, timeout=args.timeout)
            err = p.stderr.decode(errors="replace")
            if p.returncode < 0 or "Sanitizer" in err or "runtime error:" in err:
                problems.append(f"stream {index} session {sessions} (exit {p.returncode}, {replay}): " +
                                " | ".join(l for l in err.splitlines() if "ERROR" in l or "runtime error" in l
                                           or "SUMMARY" in l)[:800])
        except subprocess.TimeoutExpired:
            problems.append(f"stream {index} session {sessions} hung ({replay})")
        ran = frames
        dumps = sorted(glob.glob(os.path.join(work, f"dump-{sessions}-*.json")))
        last = 0
        for d in dumps:
            try:
                with open(d) as f:
                    state = json.load(f)
            except (OSError, ValueError):
                continue
            last = max(last, state.get("frame", 0))
            story = state.get("story") or {}
            scenes.add(story.get("cur_scene_path") or state.get("scene") or "?")
            if (story.get("panels") or {}).get("open"):
                scenes.add("panel:" + story["panels"]["open"])
            os.remove(d)
        # The dump at the end says how far the session got (the monkey may have quit the game).
        done += max(last, 1) if last else ran
        sessions += 1
    for path in glob.glob(os.path.join(save, "*.xml")):
        try:
            with open(path, "rb") as f:
                value = plistlib.load(f)
            if not isinstance(value, dict):
                problems.append(f"{path} is not a dictionary")
        except Exception as e:  # noqa: BLE001 - any failure to read is the finding
            problems.append(f"{path} does not parse: {e}")
    return done, sessions, problems, scenes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../assets"),
                        help="where the slots' locations are read from")
    parser.add_argument("--frames", type=int, default=200000)
    parser.add_argument("--streams", type=int, default=4)
    parser.add_argument("--session-frames", type=int, default=5000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=int, default=1800)
    parser.add_argument("--seconds", type=int, default=0, help="start no session after this many seconds")
    args = parser.parse_args()
    args.deadline = time.monotonic() + args.seconds if args.seconds else 0
    with concurrent.futures.ThreadPoolExecutor(args.streams) as pool:
        results = list(pool.map(lambda i: stream(i, args), range(args.streams)))
    frames = sum(r[0] for r in results)
    sessions = sum(r[1] for r in results)
    problems = [p for r in results for p in r[2]]
    scenes = set().union(*(r[3] for r in results))
    for p in problems:
        print("PROBLEM:", p)
    if frames < args.frames // args.streams * args.streams:
        print(f"  out of time after {args.seconds}s: {frames} of {args.frames} frames run")
    print(f"soak: {frames} frames in {sessions} sessions over {args.streams} streams (seed {args.seed}); "
          f"{len(problems)} problems; {len(scenes)} scenes and panels seen: {', '.join(sorted(scenes))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
