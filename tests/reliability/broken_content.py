#!/usr/bin/env python3
"""Broken content: every shipped data file is damaged in several ways (emptied, cut short, a key
removed, a value of the wrong kind), and pictures and skeletons that locations use are taken
away; for each damage the game starts headless, opens a save that stands in the affected
location and plays a few hundred frames. None may crash or hang. The content checker is run on
the same damaged data and must name the damaged file and key, unless the damage leaves content
that is still sound (the table VALID below says which, and why; the checker must then be silent).

  broken_content.py --game build/duskfall --check build/tools/check/duskfall-check [--quick]

Prints one line per crash, per damage the checker missed and per damage it wrongly reported, and
a summary: damages, runs, crashes, runs that reached the location, damages named by the checker,
damages still valid. Exit status 1 on a crash, a hang, a miss or a wrong report.
"""
import argparse
import concurrent.futures
import json
import os
import plistlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Where the title menu's "start" button and the first save slot sit (design points, origin
# bottom left), as the title menu lays them out at the default size.
START = (361, 248)
FIRST_SLOT = (480, 437)
REPLAY = f"""60 tap {START[0]} {START[1]}
110 tap {FIRST_SLOT[0]} {FIRST_SLOT[1]}
200 key right down
290 key right up
300 tap 480 270
330 key left down
360 key left up
420 dump {{dump}}
"""

# Damages that leave sound content, as the data-files guide allows: (file, damage, key, reason),
# where "*" stands for any text. The checker still runs on them and must find nothing, so a wrong
# entry here shows up. Whether the story can still be won without what was taken away is not the
# checker's question but the story walkthrough's (tools/story).
VALID = [
    ("globalValue.xml", "key removed", "*", 'every global value may be missing: "lan" and "lau" read 0, "msc" 1'),
    ("scene/*/_basic.xml", "key removed", "content", "a scene without scenery: missing reads as empty"),
    ("scene/*/_basic.xml", "key removed", "channel", "a scene without doors: missing reads as empty; the map leads out"),
    ("scene/*/_basic.xml", "key removed", "channel[0].conds", "a door without conditions is always open"),
    ("scene/*/_check.xml", "element removed", "[0]", "one check area fewer; every reference still resolves"),
    ("script/tips/tip*.xml", "element removed", "[0]", "one tip fewer; the list still ends with its fallback"),
    ("script/dialogue/reactList.xml", "key removed", "*.*",
     "one answer to evidence fewer: the character gives its no_interest answer instead"),
    ("scene/path.xml", "key removed", "*.code", "codes read 0 when missing; an area of one scene needs none"),
]


def matches(pattern, text):
    return re.fullmatch(".*".join(map(re.escape, pattern.split("*"))), text) is not None


def still_valid(job):
    """The reason a damage leaves sound content, or None."""
    for file, label, key, reason in VALID:
        if job["label"] == label and matches(file, job["file"]) and matches(key, job["key"]):
            return reason
    return None


def names(job, said):
    """Whether duskfall-check's output ("file: key: problem" lines) names what the damage broke:
    the file (in the line's file or, for a reference into it, in the message) and the damaged
    top-level key. Removed pictures and skeletons must be named by their path."""
    lines = [line.partition(": ") for line in said.splitlines()]
    lines = [(file, rest) for file, sep, rest in lines if sep]
    if job["remove"]:
        return any(job["file"] in rest for _, rest in lines)
    about = [rest for file, rest in lines if file == job["file"] or job["file"] in rest]
    top = re.split(r"[.\[]", job["key"])[0]
    if not top:  # the whole file, or an element of a list (whose indices shift)
        return bool(about)
    word = re.compile(r"\b" + re.escape(top) + r"\b")
    return any(re.split(r"[.\[:]", rest)[0] == top or word.search(rest) for rest in about)


def locations(assets):
    """(area, path) of every location the map knows, from scene/path.xml."""
    with open(os.path.join(assets, "scene/path.xml"), "rb") as f:
        table = plistlib.load(f)
    found = []
    for area, entry in sorted(table.items()):
        if area == "main_street" or not isinstance(entry, dict):
            continue
        for key, value in sorted(entry.items()):
            if key != "code" and isinstance(value, str):
                found.append((area, value))
    return found


def wrong_kind(value):
    if isinstance(value, (dict, list)):
        return "x"
    if isinstance(value, str):
        return 7
    return {}


def mutations_of(assets, rel, quick):
    """(label, key, bytes) for one data file."""
    path = os.path.join(assets, rel)
    with open(path, "rb") as f:
        raw = f.read()
    out = [("empty", "", b"")]
    if not quick:
        out.append(("cut in half", "", raw[: len(raw) // 2]))
    try:
        root = plistlib.loads(raw)
    except Exception:
        return out
    keys = []
    if isinstance(root, dict):
        names = sorted(root)
        picks = names[:1] if quick else sorted({names[0], names[len(names) // 2], names[-1]}) if names else []
        for key in picks:
            removed = dict(root)
            del removed[key]
            out.append(("key removed", key, plistlib.dumps(removed)))
            if not quick:
                changed = dict(root)
                changed[key] = wrong_kind(root[key])
                out.append(("wrong kind", key, plistlib.dumps(changed)))
        # One level down as well: the first dictionary or list of dictionaries inside.
        for key in names if not quick else []:
            inner = root[key]
            if isinstance(inner, list) and inner and isinstance(inner[0], dict) and inner[0]:
                first = sorted(inner[0])[0]
                copy = dict(root)
                copy[key] = [dict(inner[0])] + inner[1:]
                del copy[key][0][first]
                out.append(("key removed", f"{key}[0].{first}", plistlib.dumps(copy)))
                copy = dict(root)
                copy[key] = [dict(inner[0])] + inner[1:]
                copy[key][0][first] = wrong_kind(inner[0][first])
                out.append(("wrong kind", f"{key}[0].{first}", plistlib.dumps(copy)))
                break
            if isinstance(inner, dict) and inner:
                first = sorted(inner)[0]
                copy = dict(root)
                copy[key] = dict(inner)
                del copy[key][first]
                out.append(("key removed", f"{key}.{first}", plistlib.dumps(copy)))
                break
    elif isinstance(root, list) and root:
        out.append(("element removed", "[0]", plistlib.dumps(root[1:])))
        if not quick:
            out.append(("wrong kind", "[0]", plistlib.dumps([wrong_kind(root[0])] + root[1:])))
    return out


def plan(assets, quick):
    """Every damage with the locations it is tried in."""
    places = locations(assets)
    default_places = [("police_station", "scene/police_station/office/"), ("agora", "scene/agora/market/")]
    jobs = []
    for dirpath, _, files in os.walk(assets):
        for name in sorted(files):
            if not name.endswith(".xml"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, name), assets)
            where = [p for p in places if rel.startswith(p[1])] or default_places
            for label, key, data in mutations_of(assets, rel, quick):
                for place in where[:1] if quick else where:
                    jobs.append({"file": rel, "label": label, "key": key, "data": data, "remove": None,
                                 "place": place})
    # Pictures and skeletons a location uses, taken away.
    for area, path in places:
        with open(os.path.join(assets, path, "_basic.xml"), "rb") as f:
            basic = plistlib.load(f)
        gone = []
        regular = basic.get("regular", {}) if isinstance(basic.get("regular"), dict) else {}
        if regular.get("ground"):
            gone.append(("missing picture", regular["ground"] + ".png"))
        for item in basic.get("content", [])[:1 if quick else 3]:
            gone.append(("missing picture", item.get("path", "") + ".png"))
        for role in basic.get("charact", [])[:1 if quick else 3]:
            gone.append(("missing skeleton", "db_resource/" + role.get("name", "")))
        for label, rel in gone:
            jobs.append({"file": rel, "label": label, "key": "", "data": None, "remove": rel, "place": (area, path)})
    jobs.append({"file": "db_resource/songshan", "label": "missing skeleton", "key": "", "data": None,
                 "remove": "db_resource/songshan", "place": default_places[0]})
    return jobs


def play(args, assets, save, replay):
    """Plays the replay on the damaged data; what went wrong, or None."""
    try:
        p = subprocess.run([args.game, "--headless", "--assets", assets, "--save-dir", save, "--language", "en",
                            "--seed", "7", "--replay", replay, "--output-dir", os.path.dirname(replay)],
                           capture_output=True, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return f"hung for {args.timeout}s"
    sanitizer = b"ERROR: AddressSanitizer" in p.stderr or b"runtime error:" in p.stderr or \
        b"ERROR: LeakSanitizer" in p.stderr
    if p.returncode < 0 or sanitizer:
        tail = p.stderr.decode(errors="replace").strip().splitlines()[-6:]
        return f"exit {p.returncode}: " + " | ".join(tail)
    return None


def run(job, args, shipped):
    if args.deadline and time.monotonic() > args.deadline:
        return None  # out of time: not tried
    work = tempfile.mkdtemp(prefix="duskfall-broken-")
    try:
        assets = os.path.join(work, "assets")
        # A tree of hard links to the shipped files (a copy across file systems); only the damaged
        # file is a file of its own. Symbolic links would lead out of the folder, which the game
        # refuses to follow.
        if subprocess.run(["cp", "-rl", shipped, assets], capture_output=True).returncode != 0:
            shutil.rmtree(assets, ignore_errors=True)
            shutil.copytree(shipped, assets)
        target = os.path.join(assets, job["file"])
        if job["remove"]:
            if os.path.isdir(target):
                shutil.rmtree(target)
            elif os.path.lexists(target):
                os.remove(target)
        else:
            os.remove(target)
            with open(target, "wb") as f:
                f.write(job["data"])
        save = os.path.join(work, "save")
        os.makedirs(save)
        with open(os.path.join(shipped, "independentValue.xml"), "rb") as f:
            slot = plistlib.load(f)
        area, path = job["place"]
        slot["basic"].update({"case": 1, "scene": area, "path": path})
        with open(os.path.join(save, "independent_value_1.xml"), "wb") as f:
            plistlib.dump(slot, f)
        dump = os.path.join(work, "dump.json")
        replay = os.path.join(work, "replay.txt")
        with open(replay, "w") as f:
            f.write(REPLAY.format(dump=dump))
        result = {"crash": None, "entered": False}
        if not args.check_only:
            result["crash"] = play(args, assets, save, replay)
            if result["crash"] is None and os.path.exists(dump):
                with open(dump) as f:
                    state = json.load(f)
                result["entered"] = state.get("story", {}).get("cur_scene_path") == path
        try:
            c = subprocess.run([args.check, assets], capture_output=True, timeout=args.timeout)
            said = (c.stdout + c.stderr).decode(errors="replace")
            result.update(said=said, clean=c.returncode == 0, named=names(job, said))
        except subprocess.TimeoutExpired:
            result.update(said="", clean=False, named=False)
            result["crash"] = result["crash"] or f"the checker hung for {args.timeout}s"
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--assets", default=os.path.join(here, "../../assets"))
    parser.add_argument("--quick", action="store_true", help="fewer damages per file, one location each")
    parser.add_argument("--limit", type=int, default=0, help="try only this many damages, spread over the plan")
    parser.add_argument("--check-only", action="store_true", help="run only the checker, not the game")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=int, default=120)
    parser.add_argument("--seconds", type=int, default=0,
                        help="start no damage after this many seconds (every file's first damages go first)")
    args = parser.parse_args()
    args.deadline = time.monotonic() + args.seconds if args.seconds else 0
    shipped = os.path.abspath(args.assets)
    jobs = plan(shipped, args.quick)
    if args.limit and len(jobs) > args.limit:
        step = len(jobs) / args.limit
        jobs = [jobs[int(i * step)] for i in range(args.limit)]
    rank = {}
    for job in jobs:
        job["rank"] = rank[job["file"]] = rank.get(job["file"], -1) + 1
    jobs.sort(key=lambda j: j["rank"])
    crashes = entered = untried = 0
    damages = {}  # (file, damage, key) -> the checker's verdict, the same in every location
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for job, result in zip(jobs, pool.map(lambda j: run(j, args, shipped), jobs)):
            if result is None:
                untried += 1
                continue
            what = f"{job['file']} {job['label']} {job['key']}".strip()
            if result["crash"]:
                crashes += 1
                print(f"CRASH: {what} at {job['place'][1]}: {result['crash']}")
            entered += result["entered"]
            damages[what] = (job, result)
    named, valid, missed, wrong = 0, {}, [], []
    for what, (job, result) in sorted(damages.items()):
        reason = still_valid(job)
        if reason:
            valid[reason] = valid.get(reason, 0) + 1
            if not result["clean"]:
                wrong.append(f"{what} ({reason}): " + " | ".join(result["said"].splitlines()[:3]))
        elif result["named"]:
            named += 1
        else:
            missed.append(f"{what}: " + " | ".join(result["said"].splitlines()[:3]))
    for line in missed:
        print(f"NOT NAMED by the checker: {line}")
    for line in wrong:
        print(f"REPORTED though still valid: {line}")
    for reason, count in valid.items():
        print(f"  still valid as damaged ({count}): {reason}")
    if untried:
        print(f"  out of time after {args.seconds}s: {untried} of {len(jobs)} runs not tried")
    files = len({job["file"] for job, _ in damages.values()})
    print(f"broken content: {len(damages)} damages over {files} files and folders, {len(jobs) - untried} runs; "
          f"crashes or hangs {crashes}; reached the location {entered if not args.check_only else 'not run'}; "
          f"named by the checker {named}; still valid as damaged {sum(valid.values())}; missed {len(missed)}; "
          f"wrongly reported {len(wrong)}")
    return 1 if crashes or missed or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
