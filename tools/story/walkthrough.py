#!/usr/bin/env python3
"""Plays the shipped story on its data files, from a new game to the ending, the way the game
decides things: entry situations, placed people, talk and reaction lists, check areas, doors, the
map's closed areas, questions, tips and every event's effect on the saved values.

    python3 tools/story/walkthrough.py [--assets DIR] [--trace FILE] [--doc docs/story.md]

Each step of the route below must be possible when it comes (the person stands there, the spot
gives that text, the door is open, the evidence is held), and the checks between the steps must
hold. Scripts are checked for the seats they speak from: a partner line needs a partner, a follower
line a follower built into the scene, a visitor line a visitor brought in. Every question asked
plays every one of its answers: the route's own goes on, each other one is played on a copy of the
game (and so on for the questions it leads to), and every question of the story must have been
asked. The clock moves only by the scripts' clock events (time spent outdoors is not counted).
Exit status 1 on the first problem. --trace writes the route as a Markdown table (docs/story.md
includes it).
"""

import argparse
import copy
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FOLLOWER_CODES = {"null": 0, "reporter": 1, "xiameng": 2}
AREA_CODES = {"police_station": 0, "wine_estate": 1, "food_factory": 2, "town_daily": 3,
              "agora": 4, "new_district": 5, "old_district": 6, "wharf": 7}
MONTH_DAYS = (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)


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
        self.answered = set()     # (question, answer) pairs played, on the route or on a copy
        self.exploring = False    # a copy playing one branch: its questions play every answer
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
        self.pictures = [c["path"].rsplit("/", 1)[1] for c in self.basic.get("content", [])
                         if "conds" not in c or self.holds(c["conds"])]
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
            answers = [a[0] for a in self.questions[arg]]
            if self.exploring:
                for other in answers:
                    self.branch(arg, other)
                return True
            if not self.pending_answers:
                raise RouteError(f"{key}: question {arg} asked, but the route has no answer ready")
            want = self.pending_answers.pop(0)
            if want not in answers:
                raise RouteError(f"{key}: question {arg} has no answer {want}")
            for other in answers:
                if other != want:
                    self.branch(arg, other)
            self.answered.add((arg, want))
            self.log("answer", want, next(a[1] for a in self.questions[arg] if a[0] == want))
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
        elif name == "event_c":
            self.set_clock(atoi(arg))
        return False

    def set_clock(self, hour):
        """The hour given, the next day when it is not later than the hour now."""
        if hour <= self.get("basic", "hour"):
            day, month = self.get("basic", "day") + 1, self.get("basic", "month")
            if day > MONTH_DAYS[(month - 1) % 12]:
                day, month = 1, month % 12 + 1
            self.set("basic", "day", day)
            self.set("basic", "month", month)
        self.set("basic", "hour", hour)

    def branch(self, question, answer):
        """Plays one answer of a question on a copy of the game, with every answer of each
        question it leads to, and keeps only the record of what was answered."""
        answered, self.answered = self.answered, set()
        other = copy.deepcopy(self)
        self.answered = other.answered = answered   # shared: the copy's answers count too
        other.pending_answers = []
        other.exploring = True
        answered.add((question, answer))
        other.run(answer)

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

    def door_open(self, scene_key):
        return any(d["des"].split(":")[0] == scene_key and ("conds" not in d or self.holds(d["conds"]))
                   for d in self.basic.get("channel", []))

    def shown(self, picture):
        """The scenery picture is drawn in this scene."""
        return picture in self.pictures

    def door(self, scene_key):
        self.require_free()
        if not self.door_open(scene_key):
            raise RouteError(f"no open door to {scene_key} in {self.path}")
        self.log("door", scene_key, "")
        self.travel(scene_key)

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
    expect(g.shown("key"), "the copied key to glint in its rut once the wax is found")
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
    expect(not g.shown("key"), "no key left to glint once it is found")
    expect([g.tips()[1] for _ in range(3)] == ["tip_next_c1_confess_here"] * 3,
           "Mrs. Fang's own tip where she stands")
    g.talk("vintner", answers=["c1_ans_qiu"])  # a wrong answer keeps the case open
    expect(g.get("basic", "case") == 1, "the case to stay open after a wrong answer")
    g.talk("vintner", answers=["c1_ans_stranger", "c1_print_yes"])

    expect(g.get("basic", "case") == 2, "case 2 after the cellar")
    expect("c2_brief" in g.flags() and g.follower is None, "Lin Yue to leave for the paper")
    expect([g.tips()[1] for _ in range(3)] == ["tip_next_c2_start_1", "tip_next_c2_start_2",
                                              "tip_next_c2_start_2"], "a tip that nudges in steps")
    g.talk("chief")
    g.map("food_factory")
    expect(g.follower == "xiameng", "Xia Meng to follow from the yard")
    expect(g.shown("soot"), "the burnt storehouse")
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
    expect(g.follower == "reporter", "Lin Yue back for the third case")
    expect(g.map_closed("old_district") and g.map_closed("new_district"), "the last areas closed")
    g.map("town_daily")
    expect(g.shown("window_forced") and g.shown("drawer_open"), "the forced window and drawer")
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
    expect(g.talk("xiameng") == "xia_c3_shown", "Xia Meng to ask to see what the tin held")
    g.talk("xiameng", show="photo_negative")
    expect(g.get("stuff", "signet_ring") == 1 and not g.map_closed("new_district"), "the ring")
    g.map("new_district")
    g.look("chk_p_board")
    g.talk("architect", show="photo_negative")     # too early: he shrugs
    g.talk("architect", show="signet_ring")
    g.talk("architect", show="photo_negative", answers=["c3_ans_bribe"])
    expect(g.frozen, "the bribe to be a dead end")
    g.map("new_district")                          # the menu's map is the way out
    g.talk("architect", show="photo_negative", answers=["c3_ans_arrest"])

    expect(g.get("basic", "case") == 4 and "c3_solved" in g.flags(), "case 4 after Shen's arrest")
    expect("c4_brief" in g.flags() and g.follower == "reporter", "Lin Yue at the fourth briefing")
    expect(g.get("stuff", "merchant_letter") == 1, "Mrs. Fang's letter")
    expect(not g.map_closed("wharf"), "the briefing to open the wharf")
    g.talk("chief", show="merchant_letter")
    g.map("wharf")                                 # by day: Captain Luo, and a shut shed
    expect("c4_quay" in g.flags() and "c4_night" not in g.flags(), "the wharf by day")
    expect(not g.door_open("shed") and g.shown("door") and not g.shown("door_open"),
           "the salt shed shut by day")
    g.talk("bargeman")
    g.look("chk_q_barge")
    g.talk("bargeman", show="merchant_letter")     # the red herring: he carried the wine
    g.look("chk_q_wait")                           # wait on the bench until dark
    expect(g.get("basic", "hour") == 20 and "c4_night" in g.flags(), "the loading at night")
    expect(g.shown("door_open") and g.shown("lantern_lit"), "the shed open and the mast lantern lit")
    g.talk("bargeman")                             # Kang walks in on the talk
    expect("c4_kang" in g.flags(), "Warden Kang met")
    g.talk("bargeman", show="boot_cast")           # boatmen wear rubber
    g.door("shed")
    g.talk("warden")
    g.look("chk_s_table")
    g.look("chk_s_stove")
    g.look("chk_s_barrels")
    expect(g.talk("reporter", show="boot_cast") == "lin_boot_match", "the cast against the boots")
    expect(g.talk("reporter", show="wine_label") == "lin_label_match", "the label against the stack")
    g.talk("warden", show="press_pass")
    g.talk("warden", answers=["c4_ans_shen"])      # wrong: Kang asks again
    expect("warden" in g.roles, "Kang to stay after a wrong answer that costs nothing")
    g.talk("warden", answers=["c4_ans_luo"])       # wrong, and it costs: Kang runs
    expect("c4_kang_fled" in g.flags() and "warden" not in g.roles, "Kang to run off")
    expect(g.tips()[0] == "tip_now_c4_fled", "the tip to tell where Kang ran")
    g.map("new_district")
    g.talk("warden", answers=["c4_ans_kang"])

    expect("c4_solved" in g.flags(), "the ending")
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
             ("old_district", "teahouse", "xiameng", "xia_after"),
             ("wharf", None, "bargeman", "luo_after")]
    for area, door, who, key in after:
        g.map(area)
        if door:
            g.door(door)
        expect(g.talk(who) == key, f"{who} to say {key} after the ending")


def unanswered(g, root, lang):
    """The answers of the story's questions that neither the route nor a copy played."""
    questions = load(root, f"script/dialogue/questionList_{lang}.xml")
    return [f"{q}: {a[0]}" for q, answers in sorted(questions.items()) for a in answers
            if (q, a[0]) not in g.answered]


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
            missing = unanswered(g, args.assets, lang)
            if missing:
                raise RouteError("answers never played: " + ", ".join(missing))
        except RouteError as e:
            print(f"walkthrough ({lang}): {e}", file=sys.stderr)
            return 1
        print(f"walkthrough ({lang}): the ending is reached and every answer of the "
              f"{len({q for q, _ in g.answered})} questions played; {len(set(g.played))} of "
              f"{len(g.scripts)} scripts played on the route")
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
