#!/usr/bin/env python3
"""Writes every story data file of the game from the sources in tools/story/content/.

    python3 tools/story/build_story.py            # writes into assets/
    python3 tools/story/build_story.py --check    # exit 1 when assets/ differs from the sources
    python3 tools/story/build_story.py --out DIR  # writes elsewhere

The output is deterministic (sorted keys, fixed order of lists), so the committed files change only
when the sources do. Before writing, the story is checked as the game will read it: every script key,
question, item, character, scene and condition that anything names must exist, in both languages.
"""

import argparse
import importlib
import os
import plistlib
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from storylib import (FOLLOWERS, HEADER_PREFIXES, LANGS, LEAVING_EVENTS, EVENT_NAMES, MAX_LEN,  # noqa: E402
                      Story, StoryError, check_cond, split_event)

CONTENT_MODULES = ["world", "people", "town", "opening", "case1", "case2", "case3", "case4", "epilogue"]
ANIMATIONS = {"steady", "walk", "run", "talk", "think", "nod", "surprise"}
HERO_ANIMATIONS = ANIMATIONS | {"show"}
MUSIC = {"a", "b", "c", "tension", "memory", "finale"}
PICTURES = {"opening", "cellar_empty", "factory_fire", "front_page", "old_photo", "night_barge",
            "ending"}
# How a person asks to be shown something, in each language.
ASKS_TO_SEE = {"en": re.compile(r"\b(show (it |them |that |this |those )?(to )?me|let me see|"
                                r"bring (it|them) (here|to me))\b", re.IGNORECASE),
               "zh": re.compile("给我看|让我看|拿给我|拿来给我")}


def load_story():
    story = Story()
    for name in CONTENT_MODULES:
        mod = importlib.import_module(f"content.{name}")
        mod.build(story)
    return story


class Checker:
    def __init__(self, story, every_event=True):
        self.s = story
        self.every_event = every_event
        self.errors = []

    def err(self, msg):
        self.errors.append(msg)

    def conds(self, conds, where):
        if not isinstance(conds, list):
            self.err(f"{where}: conditions must be a list")
            return
        for c in conds:
            try:
                check_cond(c)
            except StoryError as e:
                self.err(f"{where}: {e}")

    def script_key(self, key, where):
        if key not in self.s.scripts:
            self.err(f"{where}: script {key!r} is not written")

    def item_id(self, iid, where):
        if iid not in {i[0] for i in self.s.items}:
            self.err(f"{where}: item {iid!r} has no texts")

    def run(self):
        s = self.s
        scene_keys = {sc for a in s.areas.values() for sc in a["scenes"]}
        # Scripts themselves, and every kind of event that does something is told at least once.
        used = set()
        for key, sc in s.scripts.items():
            self.script_steps(sc, scene_keys)
            used.update(split_event(e)[0] for e in sc.events())
        for name in sorted(EVENT_NAMES - used) if self.every_event else ():
            self.err(f"no script uses {name}")
        # Entry situations.
        for i, e in enumerate(s.events):
            where = f"event_list[{i}]"
            self.conds(e["conds"], where)
            self.script_key(e["tag"], where)
            for k in ("g", "f"):
                if k in e and e[k] not in s.characters:
                    self.err(f"{where}: unknown character {e[k]!r}")
            if "f" in e and e["f"] not in FOLLOWERS:
                self.err(f"{where}: {e['f']!r} cannot follow the hero")
        if "case_0_1" not in s.scripts:
            self.err("the opening script case_0_1 is not written")
        # People.
        if "songshan" not in s.characters:
            self.err("the hero songshan is missing from the character list")
        if not any("conds" not in h for h in s.hero_looks):
            self.err("main_character needs an entry without conditions")
        for h in s.hero_looks:
            self.conds(h.get("conds", []), "main_character")
        for cid in s.characters:
            c = s.character_entry(cid)
            for lst, kind in ((c["talk"], "talk"), (c["react"], "react")):
                if cid != "songshan" and (not lst or "conds" in lst[-1]):
                    self.err(f"{cid}: {kind} list must end with an entry without conditions")
                for e in lst:
                    self.conds(e.get("conds", []), f"{cid} {kind}")
                    if kind == "talk":
                        self.script_key(e["name"], f"{cid} talk")
                    elif e["name"] not in s.react_tables:
                        self.err(f"{cid}: reaction table {e['name']!r} missing")
        if len(s.walkers) < 4:
            self.err("fewer than four passers-by")
        for w in s.walkers:
            if w["talk"] not in s.random_lists:
                self.err(f"passer-by {w['path_name']}: random list {w['talk']!r} missing")
            if w["react"] not in s.react_tables:
                self.err(f"passer-by {w['path_name']}: reaction table {w['react']!r} missing")
        for key, lst in s.random_lists.items():
            if not lst:
                self.err(f"random list {key} is empty")
            for k in lst:
                self.script_key(k, f"random list {key}")
        for key, table in s.react_tables.items():
            for iid, k in table.items():
                if iid != "no_interest":
                    self.item_id(iid, f"reaction table {key}")
                self.script_key(k, f"reaction table {key}")
        # Questions and tips.
        for key, answers in s.questions.items():
            if not answers:
                self.err(f"question {key} has no answers")
            for a in answers:
                self.script_key(a[0], f"question {key}")
        for n in (1, 2):
            for e in s.tips[n]:
                self.conds(e["conds"], f"tip{n}")
                self.script_key(e["name"], f"tip{n}")
            if not s.tips[n] or s.tips[n][-1]["conds"]:
                self.err(f"tip{n} must end with an entry whose conditions are empty")
        # Places.
        for tag in s.map_tags:
            if tag["path"] not in s.areas:
                self.err(f"map tag {tag['path']!r} is not an area")
            for cl in tag.get("isClosed", []):
                self.conds(cl, f"map tag {tag['path']}")
        for akey, a in s.areas.items():
            if a["entry"] not in a["scenes"]:
                self.err(f"area {akey}: entry scene {a['entry']!r} missing")
            elif a["scenes"][a["entry"]].code != 0:
                self.err(f"area {akey}: the map entry scene must have code 0")
            for skey, p in a["scenes"].items():
                self.place(akey, p)
        self.partnerless()
        self.follower_side()
        self.clock_once()
        self.tips_name_no_place_read_in()
        self.asks_to_see_answered()
        return self.errors

    def texts(self, key, seat=None):
        """The texts of a script in each language, all of them or only those spoken from `seat`."""
        sc = self.s.scripts.get(key)
        out = {lang: [] for lang in LANGS}
        if sc is None:
            return out
        speaker = None
        for i, (kind, val) in enumerate(sc.shape):
            if kind == "header":
                speaker = val
            elif kind == "text" and (seat is None or speaker == seat):
                for lang in LANGS:
                    out[lang].append(sc.steps[lang][i])
        return out

    def tips_name_no_place_read_in(self):
        """A "what's next" tip sends the player to the places it names, so it must not be read in
        one of them: there an earlier entry, made for the place, says "here" instead. A tip is
        read in a location when its conditions can hold there (none tests another place) and no
        earlier entry's conditions all hold whenever its own do and the player stands there."""
        s = self.s
        places = []   # (what, [conditions of each of its locations], names per language)
        for akey, a in s.areas.items():
            locs = [{f"event_scene_code:{a['scene_code']}", f"basic_area:{p.code}"}
                    for p in a["scenes"].values()]
            places.append((akey, locs, a["names"]))
            for skey, p in a["scenes"].items():
                places.append((f"{akey}/{skey}", [locs[list(a["scenes"]).index(skey)]], p.names))

        def named(texts, names):
            for lang in LANGS:
                for name in names[lang]:
                    pattern = (r"\b" + re.escape(name) + r"\b") if lang == "en" else re.escape(name)
                    if any(re.search(pattern, t, re.IGNORECASE) for t in texts[lang]):
                        return True
            return False

        def values(conds):
            return {c.rsplit(":", 1)[0]: c.rsplit(":", 1)[1] for c in conds}

        entries = s.tips[2]
        for i, e in enumerate(entries):
            texts = self.texts(e["name"])
            for what, locs, names in places:
                if not named(texts, names):
                    continue
                for loc in locs:
                    own, here = values(e["conds"]), values(loc)
                    if any(k in own and own[k] != v for k, v in here.items()):
                        continue  # the tip is for somewhere else
                    held = set(e["conds"]) | loc
                    if any(set(earlier["conds"]) <= held for earlier in entries[:i]):
                        continue  # the place has its own entry before this one
                    self.err(f"tip2[{i}] ({e['name']}): names {what} as a place to go, and can "
                             f"be read there; give the place its own entry first")
                    break

    def asks_to_see_answered(self):
        """A person who asks to be shown something must react to some piece of evidence when it
        is shown in that talk: one of the reaction tables that can apply then answers an item."""
        s = self.s

        def values(conds):
            return {c.rsplit(":", 1)[0]: c.rsplit(":", 1)[1] for c in conds}

        for cid in s.characters:
            entry = s.character_entry(cid)
            for talk in entry["talk"]:
                texts = self.texts(talk["name"], seat="g")
                if not any(ASKS_TO_SEE[lang].search(t) for lang in LANGS for t in texts[lang]):
                    continue
                conds = set(talk.get("conds", []))
                own = values(conds)
                tables = []
                for react in entry["react"]:
                    theirs = values(react.get("conds", []))
                    if any(k in own and own[k] != v for k, v in theirs.items()):
                        continue  # never holds with this talk
                    tables.append(react["name"])
                    if set(react.get("conds", [])) <= conds:
                        break      # always holds with this talk: later ones are never reached
                if not any(item != "no_interest" for t in tables for item in s.react_tables.get(t, {})):
                    self.err(f"{talk['name']}: {cid} asks to be shown something, but no reaction "
                             f"of {cid} then answers any evidence")

    def clock_once(self):
        """An entry script plays again on every arrival until it has recorded that it played (set
        the flag its conditions test for 0, or closed the case), so a player who quits in the
        middle sees it again. Setting the clock is not undone by that: a second event_c to the
        same hour moves the calendar a day. So an entry script may set the clock only where no
        line or question can stop it before that record; the hour a case opens at belongs at the
        end of the script that leads to it."""
        for i, e in enumerate(self.s.events):
            sc = self.s.scripts.get(e["tag"])
            if sc is None:
                continue
            own = {c.split(":")[0][len("event_"):] for c in e["conds"]
                   if c.startswith("event_") and c.endswith(":0")}
            settled = clock = False
            for n, (kind, step) in enumerate(sc.shape, 1):
                name, arg = split_event(step) if kind == "event" else ("", "")
                if name == "event_d" and arg in own or name == "event_case_end":
                    settled = True
                elif name == "event_c" and not settled:
                    clock = True
                waits = kind == "text" or name == "event_q"
                if clock and not settled and (waits or n == len(sc.shape)):
                    self.err(f"event_list[{i}] ({e['tag']}): sets the clock before it records that "
                             f"it played; played again after a quit, it moves the calendar a day")
                    break
    def follower_side(self):
        """When an entry's partner stands there, the hero faces it from half his height away; a
        follower built into that scene (after a rebuild) stands on the side of the scene's half the
        hero is in. It must come out behind the hero, not between him and the partner."""
        s = self.s
        hero = s.characters["songshan"]["scale"] if "songshan" in s.characters else 0.4
        by_codes = {}
        for akey, a in s.areas.items():
            for p in a["scenes"].values():
                by_codes[(a["scene_code"], p.code)] = p
        for i, e in enumerate(s.events):
            sc = [c for c in e["conds"] if c.startswith("event_scene_code:")]
            ar = [c for c in e["conds"] if c.startswith("basic_area:")]
            if "g" not in e or not sc or not ar:
                continue
            place = by_codes.get((int(sc[0].split(":")[1]), int(ar[0].split(":")[1])))
            if place is None:
                self.err(f"event_list[{i}]: its conditions name no location")
                continue
            half = max(place.length, 1.0) / 2
            x = e["pos"]
            faces_left = x > half or "isFlipped" in e
            hero_x = x - hero * 540 / 960 / 2 if faces_left else x + hero * 540 / 960 / 2
            if faces_left == (hero_x > half):
                self.err(f"event_list[{i}] ({e['tag']}): a follower would stand between the hero "
                         f"and {e['g']}; move the partner (pos {x}, half the scene {half})")

    def partnerless(self):
        """Tips, check areas and entries without a partner have nobody in the partner's seat, and
        neither have the scripts their questions lead to: no "g" lines, no partner animation, no
        visitor (a visitor stands behind the partner)."""
        s = self.s
        roots = [e["name"] for n in (1, 2) for e in s.tips[n]]
        roots += [t["name"] for a in s.areas.values() for p in a["scenes"].values()
                  for c in p.checks for t in c["tag"]]
        roots += [e["tag"] for e in s.events if "g" not in e]
        seen, todo = set(), list(roots)
        while todo:
            key = todo.pop()
            if key in seen or key not in s.scripts:
                continue
            seen.add(key)
            for kind, val in s.scripts[key].shape:
                if kind == "header" and val == "g" or kind == "event" and (
                        val.startswith("event_ga:") or val.startswith("event_eg:")):
                    self.err(f"{key}: needs a partner, but is played where there is none")
                    break
            for e in s.scripts[key].events():
                name, arg = split_event(e)
                if name == "event_q" and arg in s.questions:
                    todo += [a[0] for a in s.questions[arg]]

    def destination(self, area, des, where):
        key, sep, frac = des.partition(":")
        scenes = self.s.areas[area]["scenes"]
        if not sep or key not in scenes:
            self.err(f"{where}: destination {des!r} is not a scene of {area}")
            return
        try:
            f = float(frac)
        except ValueError:
            self.err(f"{where}: destination {des!r} has no fraction")
            return
        if not 0 < f < max(scenes[key].length, 1.0):
            self.err(f"{where}: destination {des!r} lies outside {key}")

    def place(self, area, p):
        where = p.prefix
        for m in ("margin_left", "margin_right"):
            if p.regular[m] != "null":
                self.destination(area, p.regular[m], f"{where} {m}")
        for c in p.content:
            self.conds(c.get("conds", []), f"{where} content")
        for c in p.charact:
            self.conds(c["conds"], f"{where} charact")
            if c["name"] not in self.s.characters:
                self.err(f"{where}: unknown character {c['name']!r}")
        for d in p.channel:
            self.conds(d.get("conds", []), f"{where} door")
            self.destination(area, d["des"], f"{where} door")
        for c in p.checks:
            self.conds(c.get("conds", []), f"{where} check")
            for t in c["tag"]:
                self.conds(t.get("conds", []), f"{where} check")
                self.script_key(t["name"], f"{where} check")
            if "conds" in c["tag"][-1]:
                self.err(f"{where}: check area tag list must end with an entry without conditions")

    def script_steps(self, sc, scene_keys):
        where = f"{sc.key} ({sc.origin})"
        if not sc.shape:
            self.err(f"{where}: empty script")
            return
        for i, (kind, val) in enumerate(sc.shape):
            if kind == "header":
                if i + 1 >= len(sc.shape) or sc.shape[i + 1][0] != "text":
                    self.err(f"{where}: header at step {i} is not followed by a text")
            elif kind == "text":
                for lang in LANGS:
                    t = sc.steps[lang][i]
                    if t.startswith("event") or t.startswith(HEADER_PREFIXES):
                        self.err(f"{val}: text reads like a step prefix: {t!r}")
                    if "\\\\" in t:
                        self.err(f"{val}: two backslashes stop the typing: {t!r}")
                    if not t:
                        self.err(f"{val}: empty text")
                    if len(t) > MAX_LEN[lang]:
                        self.err(f"{val}: {lang} text too long for the box "
                                 f"({len(t)} > {MAX_LEN[lang]}): {t!r}")
            else:
                name, arg = split_event(val)
                if name not in EVENT_NAMES:
                    self.err(f"{where}: unknown event {name!r}")
                    continue
                if name in LEAVING_EVENTS and i != len(sc.shape) - 1:
                    self.err(f"{where}: steps after {name} never run")
                if name == "event_q" and arg not in self.s.questions:
                    self.err(f"{where}: question {arg!r} missing")
                elif name in ("event_is", "event_rs"):
                    self.item_id(arg, where)
                elif name == "event_t":
                    self.script_key(arg, where)
                elif name == "event_d":
                    try:
                        check_cond(f"event_{arg}:1")
                    except StoryError:
                        self.err(f"{where}: flag {arg!r} cannot be tested")
                elif name == "event_m" and arg != "stop" and arg not in MUSIC:
                    self.err(f"{where}: no music {arg!r}")
                elif name == "event_ha" and arg not in HERO_ANIMATIONS:
                    self.err(f"{where}: hero has no animation {arg!r}")
                elif name in ("event_ga", "event_fa", "event_ega") and arg not in ANIMATIONS:
                    self.err(f"{where}: no animation {arg!r}")
                elif name in ("event_follower",) and arg not in FOLLOWERS:
                    self.err(f"{where}: {arg!r} cannot follow")
                elif name == "event_eg" and arg not in self.s.characters:
                    self.err(f"{where}: unknown visitor {arg!r}")
                elif name == "event_tp" and arg not in scene_keys:
                    self.err(f"{where}: unknown scene {arg!r}")
                elif name == "event_c" and not (arg.isdigit() and 0 <= int(arg) <= 23):
                    self.err(f"{where}: bad hour {arg!r}")
                elif name == "event_add_img" and arg not in PICTURES:
                    self.err(f"{where}: no picture {arg!r}")
        # "eg:" needs a visitor brought in earlier in the same script.
        seen_eg = False
        for kind, val in sc.shape:
            if kind == "event" and val.startswith("event_eg:"):
                seen_eg = True
            if kind == "header" and val == "eg" and not seen_eg:
                self.err(f"{where}: 'eg' speaks before any visitor came in")
                break


def outputs(story):
    """Path (relative to the assets folder) -> Python value to write as a property list."""
    s = story
    out = {}
    for lang in LANGS:
        out[f"script/dialogue/scriptContent_{lang}.xml"] = {
            k: list(sc.steps[lang]) for k, sc in s.scripts.items()}
        out[f"script/dialogue/questionList_{lang}.xml"] = {
            k: [[a[0], a[1] if lang == "en" else a[2]] for a in answers]
            for k, answers in s.questions.items()}
        out[f"script/details/info_{lang}.xml"] = {
            i[0]: ([i[1], i[2]] if lang == "en" else [i[3], i[4]]) for i in s.items}
    out["script/event_list.xml"] = s.events
    out["script/dialogue/randomList.xml"] = s.random_lists
    out["script/dialogue/reactList.xml"] = s.react_tables
    out["script/tips/tip1.xml"] = s.tips[1]
    out["script/tips/tip2.xml"] = s.tips[2]
    out["script/details/stuff_order.xml"] = [i[0] for i in s.items]
    chars = {"main_character": s.hero_looks}
    chars.update({cid: s.character_entry(cid) for cid in s.characters})
    out["db_resource/regular_chara_list.xml"] = chars
    out["db_resource/random_chara_list.xml"] = s.walkers
    path = {"main_street": {a: s.areas[a]["entry"] for a in s.area_order}}
    for akey in s.area_order:
        scenes = s.areas[akey]["scenes"]
        m = {sk: p.prefix for sk, p in scenes.items()}
        m["code"] = {sk: p.code for sk, p in scenes.items()}
        path[akey] = m
        for p in scenes.values():
            out[p.prefix + "_basic.xml"] = p.basic()
            out[p.prefix + "_check.xml"] = p.checks
    out["scene/path.xml"] = path
    out["scene/tag_list.xml"] = s.map_tags
    return out


def render(value):
    return plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--check", action="store_true",
                    help="compare with the files in --out instead of writing them")
    args = ap.parse_args(argv)
    try:
        story = load_story()
    except StoryError as e:
        print(f"story: {e}", file=sys.stderr)
        return 1
    errors = Checker(story).run()
    if errors:
        for e in errors:
            print(f"story: {e}", file=sys.stderr)
        print(f"story: {len(errors)} problem(s); nothing written", file=sys.stderr)
        return 1
    stale = 0
    for rel, value in sorted(outputs(story).items()):
        data = render(value)
        path = os.path.join(args.out, rel)
        if args.check:
            try:
                with open(path, "rb") as fh:
                    same = fh.read() == data
            except OSError:
                same = False
            if not same:
                print(f"story: {rel} is out of date; run tools/story/build_story.py", file=sys.stderr)
                stale += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(data)
    if not args.check:
        n_lines = sum(1 for sc in story.scripts.values() for k, _ in sc.shape if k == "text")
        print(f"story: {len(story.scripts)} scripts, {n_lines} lines per language, "
              f"written to {os.path.normpath(args.out)}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
