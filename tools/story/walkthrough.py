#!/usr/bin/env python3
"""Plays the shipped story on its data files, from a new game to the ending, the way the game
decides things: entry situations, placed people, talk and reaction lists, check areas, doors, the
map's closed areas, questions, tips and every event's effect on the saved values.

    python3 tools/story/walkthrough.py [--assets DIR] [--trace FILE] [--doc docs/story.md]

Each step of the route below must be possible when it comes (the person stands there, the spot
gives that text, the door is open, the evidence is held), and the checks between the steps must
hold. Scripts are checked for the seats they speak from: a partner line needs a partner, a follower
line a follower built into the scene, a visitor line a visitor brought in. Exit status 1 on the first
problem. --trace writes the route as a Markdown table (docs/story.md includes it).
"""

import argparse
import copy
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FOLLOWER_CODES = {"null": 0, "reporter": 1, "xiameng": 2}
AREA_CODES = {"police_station": 0, "wine_estate": 1, "food_factory": 2, "town_daily": 3,
              "agora": 4, "new_district": 5, "old_district": 6}


class RouteError(Exception):
    pass


def load(root, rel):
    with open(os.path.join(root, rel), "rb") as fh:
        return plistlib.load(fh)


def atoi(text):
    text = text.lstrip()
    sign, i = 1, 0
    if text[:1] in "+-":
        sign = -1 if text[0] == "-" else 1
        i = 1
    digits = ""
    while i < len(text) and text[i].isdigit():
        digits += text[i]
        i += 1
    return sign * int(digits) if digits else 0


class Game:
    def __init__(self, root, lang):
        self.root = root
        self.lang = lang
        self.values = load(root, "independentValue.xml")
        self.scripts = load(root, f"script/dialogue/scriptContent_{lang}.xml")
        self.questions = load(root, f"script/dialogue/questionList_{lang}.xml")
        self.area = self.values["basic"]["scene"]
        self.path = self.values["basic"]["path"]
        self.hero_follower = ""
        self.frozen = False
        self.pending_answers = []
        self.played = []          # script keys in order
        self.trace = []
        self.build()

    # values -----------------------------------------------------------------------------------
    def get(self, section, key):
        v = self.values.get(section, {}).get(key, 0)
        return int(v) if isinstance(v, (int, bool)) else 0

    def set(self, section, key, value):
        self.values.setdefault(section, {})[key] = value

    def holds(self, conds):
        for c in conds:
            section = c[:5]
            u, k = c.index("_"), c.index(":")
            if self.get(section, c[u + 1:k]) != atoi(c[k + 1:]):
                return False
        return True

    def flags(self):
        return {k for k, v in self.values["event"].items()
                if v == 1 and k not in ("follower", "scene_code")}

    # building a scene -------------------------------------------------------------------------
    def build(self):
        self.frozen = False
        chars = load(self.root, "db_resource/regular_chara_list.xml")
        self.chars = chars
        entry = next((e for e in load(self.root, "script/event_list.xml") if self.holds(e["conds"])),
                     None)
        if entry and "f" in entry:
            self.follow(entry["f"])
        self.basic = load(self.root, self.path + "_basic.xml")
        if not self.hero_follower:
            self.hero_follower = self.values["basic"].get("follower", "null")
        code = FOLLOWER_CODES.get(self.hero_follower, 0)
        self.follower = self.hero_follower if code else None
        self.set("event", "follower", 1 if code else 0)
        self.roles = [self.follower] if self.follower else []
        for c in self.basic.get("charact", []):
            if self.holds(c["conds"]):
                if c["name"] not in chars:
                    raise RouteError(f"{self.path}: {c['name']} has no character entry")
                self.roles.append(c["name"])
        self.checks = []
        for c in load(self.root, self.path + "_check.xml"):
            if "conds" in c and not self.holds(c["conds"]):
                continue
            key = next((t["name"] for t in c["tag"] if "conds" not in t or self.holds(t["conds"])), "")
            self.checks.append(key)
        self.partner = None
        self.visitor = None
        self.passerby = False
        self.log("arrive", self.path, entry["tag"] if entry else "")
        if entry:
            if "g" in entry:
                self.roles.append(entry["g"])
                self.partner = entry["g"]
            if self.get("basic", "case") == 0:
                # The opening replaces the entry's script after its first line.
                self.run(entry["tag"], stop_at_first_line=True)
            else:
                self.run(entry["tag"])
                return
        if self.get("basic", "case") == 0:
            self.run("case_0_1")

    def follow(self, who):
        self.hero_follower = who
        self.set("basic", "follower", who)
        self.set("basic", "follower_code", FOLLOWER_CODES.get(who, 0))

    def travel(self, scene_key):
        area_map = load(self.root, "scene/path.xml")[self.area]
        if scene_key not in area_map:
            raise RouteError(f"no scene {scene_key} in area {self.area}")
        self.path = area_map[scene_key]
        self.set("basic", "scene", self.area)
        self.set("basic", "path", self.path)
        self.set("basic", "area", int(area_map["code"].get(scene_key, 0)))
        self.build()

    def to_office(self):
        self.area, self.path = "police_station", "scene/police_station/office/"
        self.set("basic", "scene", self.area)
        self.set("basic", "path", self.path)
        self.set("event", "scene_code", 0)
        self.set("basic", "area", 2)
        self.build()

    # scripts ------------------------------------------------------------------------------------
    def run(self, key, stop_at_first_line=False):
        if key not in self.scripts:
            raise RouteError(f"script {key!r} is missing ({self.lang})")
        self.played.append(key)
        steps = self.scripts[key]
        for i, step in enumerate(steps):
            if not step.startswith("event"):
                self.check_seat(key, step)
                if stop_at_first_line:
                    return
                continue
            name, _, arg = step.partition(":")
            if ":" not in step:
                arg = step
            if self.event(key, name, arg):
                return
        # End of script: the partner's conversation is over.

    def check_seat(self, key, step):
        seat = step.split(":", 1)[0] + ":" if step[:2] in ("h:", "g:", "f:") or step[:3] == "eg:" else ""
        if seat == "g:" and not self.partner:
            raise RouteError(f"{key}: a partner line with nobody to talk to")
        if seat == "f:" and not self.follower:
            raise RouteError(f"{key}: a follower line without a follower in the scene")
        if seat == "eg:" and not self.visitor:
            raise RouteError(f"{key}: a visitor line without a visitor")

    def event(self, key, name, arg):
        """Applies one event; True when the script does not go on."""
        if name == "event_q":
            answers = self.questions[arg]
            if not self.pending_answers:
                raise RouteError(f"{key}: question {arg} asked, but the route has no answer ready")
            want = self.pending_answers.pop(0)
            chosen = [a for a in answers if a[0] == want]
            if not chosen:
                raise RouteError(f"{key}: question {arg} has no answer {want}")
            self.log("answer", want, chosen[0][1])
            self.run(want)
            return True
        if name == "event_is":
            if self.get("stuff", arg) == 0:
                self.set("stuff", arg, 1)
        elif name == "event_rs":
            self.set("stuff", arg, self.get("stuff", arg) + 1)
        elif name == "event_r":
            raise RouteError(f"{key}: event_r stalls the script for good")
        elif name == "event_t":
            if not self.passerby:
                raise RouteError(f"{key}: event_t without a passer-by partner")
        elif name == "event_d":
            self.set("event", arg, 1)
        elif name in ("event_ga",) and not self.partner:
            raise RouteError(f"{key}: {name} without a partner")
        elif name == "event_fa" and not self.follower:
            raise RouteError(f"{key}: {name} without a follower")
        elif name == "event_ega" and not self.visitor:
            raise RouteError(f"{key}: {name} without a visitor")
        elif name == "event_follower":
            self.follow(arg)
        elif name == "event_dfollower":
            self.follow("null")
        elif name == "event_eg":
            if not self.partner:
                raise RouteError(f"{key}: a visitor needs a partner to stand behind")
            self.visitor = arg
        elif name == "event_deg":
            if not self.visitor:
                raise RouteError(f"{key}: event_deg without a visitor")
        elif name == "event_sleep":
            self.frozen = True
            return True
        elif name == "event_update":
            self.build()
            return True
        elif name == "event_tp":
            self.travel(arg)
            return True
        elif name == "event_case_end":
            self.set("basic", "case", self.get("basic", "case") + 1)
            self.to_office()
            return True
        elif name == "event_end":
            self.log("ending", "", "")
            self.to_office()
            return True
        return False

    # the player's actions -----------------------------------------------------------------------
    def require_free(self):
        if self.frozen:
            raise RouteError("the scene is frozen; only the menu leads on")

    def talk(self, who, answers=(), show=None):
        self.require_free()
        if who not in self.roles:
            raise RouteError(f"{who} is not in {self.path} (there: {self.roles})")
        entry = self.chars[who]
        if show:
            if self.get("stuff", show) < 1:
                raise RouteError(f"showing {show}, which is not held")
            table = next((e["name"] for e in entry["react"]
                          if "conds" not in e or self.holds(e["conds"])), "")
            tables = load(self.root, "script/dialogue/reactList.xml")
            if table not in tables:
                raise RouteError(f"{who}: no reaction table applies")
            key = tables[table].get(show, tables[table]["no_interest"])
        else:
            key = next((e["name"] for e in entry["talk"]
                        if "conds" not in e or self.holds(e["conds"])), "")
        if not key:
            raise RouteError(f"{who} has nothing to say: the scene would be stuck")
        self.partner = who
        self.passerby = False
        self.pending_answers = list(answers)
        self.log("show " + show + " to" if show else "talk", who, key)
        self.run(key)
        return key

    def passerby_talk(self, list_key):
        self.require_free()
        if int(self.basic["regular"].get("stream", 0)) not in (1, 2) or self.basic["regular"].get("inside"):
            raise RouteError(f"no passers-by in {self.path}")
        for key in load(self.root, "script/dialogue/randomList.xml")[list_key]:
            self.partner, self.passerby = "passer-by", True
            self.run(key)
        self.passerby = False

    def look(self, key):
        self.require_free()
        if key not in self.checks:
            raise RouteError(f"no spot gives {key} in {self.path} (spots: {self.checks})")
        self.partner = None
        self.log("investigate", key, "")
        self.run(key)

    def door(self, scene_key):
        self.require_free()
        for d in self.basic.get("channel", []):
            if d["des"].split(":")[0] == scene_key and ("conds" not in d or self.holds(d["conds"])):
                self.log("door", scene_key, "")
                self.travel(scene_key)
                return
        raise RouteError(f"no open door to {scene_key} in {self.path}")

    def margin(self, side):
        self.require_free()
        value = self.basic["regular"][f"margin_{side}"]
        if value == "null":
            raise RouteError(f"the {side} end of {self.path} leads nowhere")
        self.log("walk out", side, "")
        self.travel(value.split(":")[0])

    def map(self, area):
        for tag in load(self.root, "scene/tag_list.xml"):
            if tag["path"] == area:
                if any(self.holds(c) for c in tag.get("isClosed", [])):
                    raise RouteError(f"{area} is closed on the map")
                break
        else:
            raise RouteError(f"{area} is not on the map")
        path_map = load(self.root, "scene/path.xml")
        self.area = area
        self.path = path_map[area][path_map["main_street"][area]]
        self.set("basic", "area", 0)
        self.set("basic", "scene", area)
        self.set("basic", "path", self.path)
        self.set("event", "scene_code", AREA_CODES.get(area, 0))
        self.log("map", area, "")
        self.build()

    def map_closed(self, area):
        tag = next(t for t in load(self.root, "scene/tag_list.xml") if t["path"] == area)
        return any(self.holds(c) for c in tag.get("isClosed", []))

    def tips(self):
        out = []
        for n in (1, 2):
            key = next((e["name"] for e in load(self.root, f"script/tips/tip{n}.xml")
                        if self.holds(e["conds"])), None)
            if key is None:
                raise RouteError(f"tip{n}: no entry holds")
            self.partner = None
            self.run(key)
            out.append(key)
        return out

    def discard(self, item):
        if self.get("stuff", item) < 1:
            raise RouteError(f"discarding {item}, which is not held")
        self.log("discard", item, "")
        self.set("stuff", item, self.get("stuff", item) - 1)

    def log(self, action, what, script):
        self.trace.append((self.get("basic", "case"), action, what, script,
                           sorted(self.flags()), dict(self.values["stuff"])))


def expect(cond, msg):
    if not cond:
        raise RouteError("expected " + msg)


def route(g):
    """The shortest honest play-through, with the detours that matter."""
    expect(g.get("basic", "case") == 1, "the opening to close case 0")
    expect("c1_brief" in g.flags() and g.follower == "reporter", "Lin Yue to follow after the briefing")
    expect(g.tips()[0] == "tip_now_c1_start", "a first-case tip")
    g.talk("chief")
    g.look("chk_o_desk")
    g.door("street")
    g.passerby_talk("walk_boatman")
    g.passerby_talk("walk_postman")
    expect(not g.map_closed("wine_estate") and g.map_closed("food_factory"), "only the estate open")
    g.map("wine_estate")                       # Mrs. Fang, then down to the cellar
    expect(g.path == "scene/wine_estate/cellar/" and {"c1_fang", "c1_cellar"} <= g.flags(),
           "the estate's welcome to lead into the cellar")
    g.talk("cellarman")
    g.look("chk_c_casks")
    g.look("chk_c_lock")
    g.talk("reporter", show="wine_label")      # no interest
    g.door("vineyard")
    g.look("chk_v_boot")
    g.look("chk_v_ruts_key")
    expect(g.get("stuff", "cellar_key") == 1, "the copied key")
    g.talk("vintner", show="cellar_key")
    g.talk("vintner")                          # not ready to name anyone yet
    g.margin("right")                          # the back stairs down to the cellar
    g.talk("cellarman", show="cellar_key")
    expect("c1_qiu_confess" in g.flags(), "Old Qiu to confess")
    g.discard("wine_label")                    # thrown away, then found again
    g.look("chk_c_casks_again")
    expect(g.get("stuff", "wine_label") == 1, "the label to be found again")
    g.margin("right")
    g.talk("vintner", answers=["c1_ans_qiu"])  # a wrong answer keeps the case open
    expect(g.get("basic", "case") == 1, "the case to stay open after a wrong answer")
    g.talk("vintner", answers=["c1_ans_stranger", "c1_print_yes"])

    expect(g.get("basic", "case") == 2, "case 2 after the cellar")
    expect("c2_brief" in g.flags() and g.follower is None, "Lin Yue to leave for the paper")
    g.talk("chief")
    g.map("food_factory")
    expect(g.follower == "xiameng", "Xia Meng to follow from the yard")
    g.look("chk_y_store")
    g.passerby_talk("walk_flowers")
    g.door("workshop")
    g.look("chk_w_fuse")
    expect(g.map_closed("agora"), "the market to wait for the ledger")
    g.look("chk_w_ledger")
    g.talk("xiameng", show="burnt_fuse")
    g.map("agora")
    g.talk("vendor")
    g.talk("baker")
    g.talk("baker")
    expect(g.get("stuff", "flour_receipt") == 2, "two receipts")
    g.look("chk_m_crates")
    g.map("food_factory")
    g.talk("foreman", show="flour_receipt", answers=["c2_ans_guard"])
    expect(g.get("basic", "case") == 2, "the case to stay open after blaming the guard")
    g.talk("foreman", show="flour_receipt", answers=["c2_ans_fire"])

    expect(g.get("basic", "case") == 3, "case 3 after the fire")
    expect(g.follower == "reporter", "Lin Yue back for the last case")
    expect(g.map_closed("old_district") and g.map_closed("new_district"), "the last areas closed")
    g.map("town_daily")
    g.look("chk_n_window")
    g.talk("editor", show="press_pass")
    g.look("chk_n_drawer")
    g.map("old_district")
    g.look("chk_a_notice")
    g.door("teahouse")
    expect(g.get("stuff", "tea_tin") == 1, "Master Lu's tin")
    g.talk("teamaster", show="press_pass")
    g.talk("xiameng")
    g.talk("reporter", show="tea_tin")
    expect(g.get("stuff", "photo_negative") == 1, "the second negative")
    g.talk("xiameng")
    expect(g.get("stuff", "signet_ring") == 1 and not g.map_closed("new_district"), "the ring")
    g.map("new_district")
    g.look("chk_p_board")
    g.talk("architect", show="photo_negative")     # too early: he shrugs
    g.talk("architect", show="signet_ring")
    g.talk("architect", show="photo_negative", answers=["c3_ans_bribe"])
    expect(g.frozen, "the bribe to be a dead end")
    g.map("new_district")                          # the menu's map is the way out
    g.talk("architect", show="photo_negative", answers=["c3_ans_arrest"])

    expect("c3_solved" in g.flags(), "the ending")
    expect("epilogue" in g.flags() and g.follower is None, "the epilogue in the office")
    expect(g.tips() == ["tip_now_end", "tip_next_end"], "the after-story tips")
    g.talk("chief")
    for area in AREA_CODES:
        expect(not g.map_closed(area), f"{area} open after the ending")
    # Everyone has something new to say once the town is safe.
    after = [("wine_estate", None, "vintner", "fang_after"),
             ("wine_estate", "cellar", "cellarman", "qiu_after"),
             ("agora", None, "baker", "mali_after"),
             ("agora", None, "vendor", "zhou_after"),
             ("town_daily", None, "editor", "wen_after"),
             ("old_district", "teahouse", "teamaster", "lu_after"),
             ("old_district", "teahouse", "xiameng", "xia_after")]
    for area, door, who, key in after:
        g.map(area)
        if door:
            g.door(door)
        expect(g.talk(who) == key, f"{who} to say {key} after the ending")


def markdown(g):
    """One row per action: the flags it (and whatever it led to) set, and the evidence after it."""
    lines = ["| case | action | what | script | flags set | evidence held after |",
             "|---|---|---|---|---|---|"]
    rows = g.trace + [(None, None, None, None, sorted(g.flags()), dict(g.values["stuff"]))]
    for (case, action, what, script, flags, _), nxt in zip(rows, rows[1:]):
        new = [f for f in nxt[4] if f not in flags]
        held = ", ".join(f"{k}" + (f" x{v}" if v > 1 else "") for k, v in sorted(nxt[5].items()) if v)
        lines.append(f"| {case} | {action} | {what} | {script} | {', '.join(new)} | {held} |")
    return "\n".join(lines) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--trace", help="write the route as a Markdown table")
    ap.add_argument("--doc", help="fail unless this file holds the route's table as it is now")
    args = ap.parse_args(argv)
    for lang in ("en", "zh"):
        try:
            g = Game(args.assets, lang)
            route(g)
        except RouteError as e:
            print(f"walkthrough ({lang}): {e}", file=sys.stderr)
            return 1
        print(f"walkthrough ({lang}): the ending is reached; {len(set(g.played))} of "
              f"{len(g.scripts)} scripts played")
        if args.trace and lang == "en":
            with open(args.trace, "w") as fh:
                fh.write(markdown(g))
        if args.doc and lang == "en":
            with open(args.doc) as fh:
                if markdown(g) not in fh.read():
                    print(f"walkthrough: the route table in {args.doc} is out of date; "
                          f"rewrite it with --trace", file=sys.stderr)
                    return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
