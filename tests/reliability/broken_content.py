#!/usr/bin/env python3
"""Broken content: every shipped data file is damaged in several ways (emptied, cut short, a key
removed, a value of the wrong kind), and pictures and skeletons that locations use are taken
away; for each damage the game starts headless, opens a save that stands in the affected
location and plays a few hundred frames. None may crash or hang. The content checker is run on
the same damaged data and should name the damaged file.

  broken_content.py --game build/duskfall --check build/tools/check/duskfall-check [--quick]

Prints one line per crash and a summary: mutations, runs, crashes, runs that reached the
location, and how many damages the checker named. Exit status 1 when anything crashed or hung.
"""
import argparse
import concurrent.futures
import json
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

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


def run(job, args, shipped):
    work = tempfile.mkdtemp(prefix="duskfall-broken-")
    try:
        assets = os.path.join(work, "assets")
        # A tree of links to the shipped files; only the damaged file is a file of its own.
        subprocess.run(["cp", "-rs", shipped, assets], check=True)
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
        result = {"crash": None, "entered": False, "named": None}
        try:
            p = subprocess.run([args.game, "--headless", "--assets", assets, "--save-dir", save, "--language", "en",
                                "--seed", "7", "--replay", replay], capture_output=True, timeout=args.timeout)
            sanitizer = b"ERROR: AddressSanitizer" in p.stderr or b"runtime error:" in p.stderr or \
                b"ERROR: LeakSanitizer" in p.stderr
            if p.returncode < 0 or sanitizer:
                tail = p.stderr.decode(errors="replace").strip().splitlines()[-6:]
                result["crash"] = f"exit {p.returncode}: " + " | ".join(tail)
        except subprocess.TimeoutExpired:
            result["crash"] = f"hung for {args.timeout}s"
        if result["crash"] is None and os.path.exists(dump):
            with open(dump) as f:
                state = json.load(f)
            result["entered"] = state.get("story", {}).get("cur_scene_path") == path
        if args.check:
            c = subprocess.run([args.check, assets], capture_output=True, timeout=args.timeout)
            said = (c.stdout + c.stderr).decode(errors="replace")
            name = job["file"] if not job["remove"] else os.path.splitext(os.path.basename(job["file"]))[0]
            result["named"] = name in said and (not job["key"] or job["key"].split("[")[0].split(".")[0] in said)
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--check")
    parser.add_argument("--assets", default=os.path.join(here, "../../assets"))
    parser.add_argument("--quick", action="store_true", help="fewer damages per file, one location each")
    parser.add_argument("--limit", type=int, default=0, help="try only this many damages, spread over the plan")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=int, default=120)
    args = parser.parse_args()
    shipped = os.path.abspath(args.assets)
    jobs = plan(shipped, args.quick)
    if args.limit and len(jobs) > args.limit:
        step = len(jobs) / args.limit
        jobs = [jobs[int(i * step)] for i in range(args.limit)]
    crashes = entered = named = checked = 0
    unnamed = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for job, result in zip(jobs, pool.map(lambda j: run(j, args, shipped), jobs)):
            what = f"{job['file']} {job['label']} {job['key']} at {job['place'][1]}".replace("  ", " ")
            if result["crash"]:
                crashes += 1
                print(f"CRASH: {what}: {result['crash']}")
            entered += result["entered"]
            if result["named"] is not None:
                checked += 1
                named += result["named"]
                if not result["named"]:
                    unnamed.append(what)
    files = len({j["file"] for j in jobs})
    print(f"broken content: {len(jobs)} damaged runs over {files} files and folders; crashes or hangs {crashes}; "
          f"reached the location {entered}; the checker named {named} of {checked}")
    for what in unnamed[:40]:
        print(f"  not named by the checker: {what}")
    return 1 if crashes else 0


if __name__ == "__main__":
    sys.exit(main())
