"""Building blocks of the story generator.

The content modules under content/ describe the story: scripts in a small two-language text form
(parsed here), and the places, people, entry situations, tips and questions as Python calls on one
Story object. build_story.py collects them, checks every cross-reference and writes the property lists
that the game reads.
"""

import re

LANGS = ("en", "zh")

# Every event kind the interpreter knows; "event_r" stalls a script for good, so the story never uses it.
EVENT_NAMES = {
    "event_q", "event_is", "event_rs", "event_t", "event_d", "event_m", "event_ha", "event_ga",
    "event_fa", "event_ega", "event_sleep", "event_update", "event_end", "event_follower",
    "event_dfollower", "event_eg", "event_deg", "event_tp", "event_c", "event_add_img",
    "event_del_img", "event_case_end",
}
# Events after which no later step of the script runs.
LEAVING_EVENTS = {"event_q", "event_sleep", "event_update", "event_end", "event_tp", "event_case_end"}
SEATS = ("h", "g", "f", "eg")
HEADER_PREFIXES = ("h:", "g:", "f:", "eg:", "n:")
SECTIONS = ("basic", "event", "stuff")
FOLLOWERS = ("reporter", "xiameng")

# What fits the text box in two lines (0.96 H wide at 0.06 H glyphs).
MAX_LEN = {"en": 70, "zh": 32}


class StoryError(Exception):
    pass


class Script:
    """One script key with its steps in both languages (events shared, texts per language)."""

    def __init__(self, key, origin):
        self.key = key
        self.origin = origin
        self.steps = {"en": [], "zh": []}
        # (kind, value) per step: ("event", step) | ("header", seat) | ("text", None)
        self.shape = []

    def events(self):
        return [s for kind, s in self.shape if kind == "event"]

    def add_event(self, step):
        for lang in LANGS:
            self.steps[lang].append(step)
        self.shape.append(("event", step))


_HEADER_RE = re.compile(r"^(h|g|f|eg) (speak|think)$")


def parse_scripts(text, origin):
    """Parses the script form:

        === key
        event_x:arg            an event step (the same in both languages)
        g speak                a speaker header (h, g, f, eg; speak or think)
        n Name | 名字          a narrator header; a bare "n" names nobody
          en English text      a text step: an "en" line followed by its "zh" line
          zh 中文
        # comment
    """
    scripts = []
    cur = None
    pending_en = None
    for num, raw in enumerate(text.splitlines(), 1):
        where = f"{origin}:{num}"
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("=== "):
            if pending_en is not None:
                raise StoryError(f"{where}: English line without its Chinese line before '{line}'")
            cur = Script(line[4:].strip(), where)
            scripts.append(cur)
            continue
        if cur is None:
            raise StoryError(f"{where}: step outside a script: {line}")
        if line.startswith("en "):
            if pending_en is not None:
                raise StoryError(f"{where}: two English lines in a row")
            pending_en = line[3:].strip()
            continue
        if line.startswith("zh "):
            if pending_en is None:
                raise StoryError(f"{where}: Chinese line without an English line")
            cur.steps["en"].append(pending_en)
            cur.steps["zh"].append(line[3:].strip())
            cur.shape.append(("text", where))
            pending_en = None
            continue
        if pending_en is not None:
            raise StoryError(f"{where}: English line without its Chinese line")
        if line.startswith("event"):
            for lang in LANGS:
                cur.steps[lang].append(line)
            cur.shape.append(("event", line))
            continue
        m = _HEADER_RE.match(line)
        if m:
            for lang in LANGS:
                cur.steps[lang].append(f"{m.group(1)}:{m.group(2)}")
            cur.shape.append(("header", m.group(1)))
            continue
        if line == "n" or line.startswith("n "):
            names = line[1:].strip()
            en, _, zh = names.partition("|")
            cur.steps["en"].append("n:" + en.strip())
            cur.steps["zh"].append("n:" + (zh.strip() if zh else en.strip()))
            cur.shape.append(("header", "n"))
            continue
        raise StoryError(f"{where}: cannot read step: {line}")
    if pending_en is not None:
        raise StoryError(f"{origin}: file ends after an English line")
    return scripts


def split_event(step):
    name, sep, arg = step.partition(":")
    return name, (arg if sep else step)


_COND_RE = re.compile(r"^([a-z]{5})_([A-Za-z0-9_]+):(-?\d+)$")


def check_cond(cond):
    """Our own conditions are stricter than what the game accepts: exact section_key:number."""
    m = _COND_RE.match(cond) if isinstance(cond, str) else None
    if not m or m.group(1) not in SECTIONS:
        raise StoryError(f"malformed condition {cond!r}")
    return m.group(1), m.group(2), int(m.group(3))


class Story:
    """Everything the content modules declare, in declaration order."""

    def __init__(self):
        self.scripts = {}
        self.events = []          # entry situations (script/event_list.xml)
        self.areas = {}           # area -> {"entry": scene, "scenes": {scene: Place}}
        self.area_order = []
        self.map_tags = []
        self.characters = {}      # id -> dict(scale, name_en, name_zh, talk, react)
        self.hero_looks = []
        self.walkers = []
        self.random_lists = {}
        self.react_tables = {}
        self.items = []           # (id, en name, en text, zh name, zh text)
        self.questions = {}       # key -> [(script, en, zh)]
        self.tips = {1: [], 2: []}
        self.tip_steps_read = {}      # "what's next" script -> the step recording its reading

    # scripts ------------------------------------------------------------------------------------
    def add_scripts(self, text, origin):
        for s in parse_scripts(text, origin):
            if s.key in self.scripts:
                raise StoryError(f"{s.origin}: script {s.key} already written at "
                                 f"{self.scripts[s.key].origin}")
            self.scripts[s.key] = s

    # places -------------------------------------------------------------------------------------
    def area(self, key, entry, code, tag_xy, name_en, name_cn, closed=None, names=((), ())):
        """names: more ways the tips call the area, besides its map name ([en...], [zh...])."""
        if key in self.areas:
            raise StoryError(f"area {key} declared twice")
        self.areas[key] = {"entry": entry, "scenes": {}, "scene_code": code,
                           "names": {"en": [name_en.replace("\\", " "), *names[0]],
                                     "zh": [name_cn, *names[1]]}}
        self.area_order.append(key)
        tag = {"x": float(tag_xy[0]), "y": float(tag_xy[1]), "path": key,
               "name_en": name_en, "name_cn": name_cn}
        if closed:
            tag["isClosed"] = [list(c) for c in closed]
        self.map_tags.append(tag)

    def place(self, area, scene, **kw):
        p = Place(area, scene, **kw)
        self.areas[area]["scenes"][scene] = p
        return p

    # people -------------------------------------------------------------------------------------
    def character(self, cid, scale, name_en, name_zh, talk=None, react=None):
        """talk / react: what the character says, and which reaction table it uses, when no
        case-specific entry (added with talk() and react()) applies."""
        if cid in self.characters:
            raise StoryError(f"character {cid} declared twice")
        self.characters[cid] = {"scale": float(scale), "name_en": name_en, "name_zh": name_zh,
                                "talk": [], "react": [], "_talk": talk, "_react": react}

    def talk(self, cid, conds, key):
        self.characters[cid]["talk"].append({"conds": list(conds), "name": key})

    def react(self, cid, conds, table):
        self.characters[cid]["react"].append({"conds": list(conds), "name": table})

    def character_entry(self, cid):
        c = self.characters[cid]
        out = {k: v for k, v in c.items() if not k.startswith("_")}
        out["talk"] = list(c["talk"]) + ([{"name": c["_talk"]}] if c["_talk"] else [])
        out["react"] = list(c["react"]) + ([{"name": c["_react"]}] if c["_react"] else [])
        return out

    def walker(self, skeleton, scale, name_en, name_zh, talk, react):
        self.walkers.append({"path_name": skeleton, "name_en": name_en, "name_zh": name_zh,
                             "scale": float(scale), "talk": talk, "react": react})

    def react_table(self, key, no_interest, **by_item):
        if key in self.react_tables:
            raise StoryError(f"reaction table {key} declared twice")
        table = dict(by_item)
        table["no_interest"] = no_interest
        self.react_tables[key] = table

    def item(self, iid, en, zh):
        self.items.append((iid, en[0], en[1], zh[0], zh[1]))

    # story flow ---------------------------------------------------------------------------------
    def entry(self, conds, tag, pos, g=None, f=None, flipped=None):
        e = {"conds": list(conds), "tag": tag, "pos": float(pos)}
        if g:
            e["g"] = g
        if f:
            e["f"] = f
        if flipped is not None:
            e["isFlipped"] = bool(flipped)
        self.events.append(e)

    def question(self, key, *answers):
        if key in self.questions:
            raise StoryError(f"question {key} declared twice")
        self.questions[key] = [tuple(a) for a in answers]

    def tip(self, conds, now, next_):
        self.tips[1].append({"conds": list(conds), "name": now})
        self.tips[2].append({"conds": list(conds), "name": next_})

    def tip_stage(self, conds, now, steps, flag, here=()):
        """One stage of the story in the tips. "What's next" nudges in steps: each reading gives
        the next of `steps` (where to look, then what to look at, then the answer) and the last
        one stays. A step records that it was read in the story flag `flag` + its number (added
        to its script here). here: [(conditions of a place, script or steps)], said instead while
        the player stands there (a tip that names a place must not be read in it)."""
        for place, keys in here:
            self._tip_steps(list(conds) + list(place), now, [keys] if isinstance(keys, str) else keys,
                            flag)
        self._tip_steps(list(conds), now, steps, flag)

    def _tip_steps(self, conds, now, steps, flag):
        for k in reversed(range(len(steps))):
            self.tip(conds + ([f"event_{flag}{k}:1"] if k else []), now, steps[k])
        for k, key in enumerate(steps[:-1], 1):
            step = f"event_d:{flag}{k}"
            if self.tip_steps_read.get(key, step) != step:
                raise StoryError(f"tip {key} is a different step of two stages")
            if key not in self.tip_steps_read:
                self.tip_steps_read[key] = step
                self.scripts[key].add_event(step)


def _choice_list(entries):
    out = []
    for e in entries:
        if isinstance(e, str):
            out.append({"name": e})
        else:
            conds, name = e
            out.append({"conds": list(conds), "name": name} if conds else {"name": name})
    return out


def _r(v):
    """Positions are written rounded, so a computed 0.7 - 0.1 reads as 0.6 in the files."""
    return round(float(v), 4)


class Place:
    """One location: its settings, pictures, people, doors and check areas."""

    def __init__(self, area, scene, code, length, inside, stream=0, edge=None,
                 margin_left="null", margin_right="null", ground="floor", names=((), ())):
        self.area = area
        self.scene = scene
        self.code = code
        self.names = {"en": list(names[0]), "zh": list(names[1])}  # what the tips call it
        self.prefix = f"scene/{area}/{scene}/"
        self.length = float(length)
        self.regular = {
            "ground": self.prefix + ground,
            "length": float(length),
            "edge": bool(inside if edge is None else edge),
            "inside": bool(inside),
            "stream": int(stream),
            "margin_left": margin_left,
            "margin_right": margin_right,
        }
        self.content = []
        self.charact = []
        self.channel = []
        self.checks = []

    def picture(self, name, x, y, scale, layer=None, flip=False, conds=None, angle=None):
        c = {"path": self.prefix + name, "x": _r(x), "y": _r(y), "scale": _r(scale)}
        if layer is not None:
            c["edit_layer"] = int(layer)
        if flip:
            c["flip"] = True
        if conds is not None:
            c["conds"] = list(conds)
        if angle is not None:
            c["angle"] = int(angle)
        self.content.append(c)

    def show_when(self, name, conds):
        """Shows the scenery picture `name` only while conds hold (a clue drawn for a case)."""
        found = [c for c in self.content if c["path"] == self.prefix + name]
        if not found:
            raise StoryError(f"{self.prefix}: no picture {name!r} to show")
        for c in found:
            c["conds"] = list(conds)

    def person(self, name, x, when, y=0.06, layer=2, left=None):
        """Places the character once for each condition list in `when` (one of them holds at a time)."""
        for conds in when:
            c = {"conds": list(conds), "name": name, "x": _r(x), "y": _r(y), "layer": int(layer)}
            if left is not None:
                c["isLeft"] = bool(left)
            self.charact.append(c)

    def door(self, pos, des, conds=None):
        d = {"pos": _r(pos), "des": des}
        if conds is not None:
            d["conds"] = list(conds)
        self.channel.append(d)

    def check(self, x, y, width, height, tags, conds=None):
        """tags: [(conds, script key)...]; the last one should hold always."""
        c = {"x": _r(x), "y": _r(y), "width": _r(width), "height": _r(height),
             "tag": _choice_list(tags)}
        if conds is not None:
            c["conds"] = list(conds)
        self.checks.append(c)

    def basic(self):
        return {"regular": self.regular, "content": self.content, "charact": self.charact,
                "channel": self.channel}
