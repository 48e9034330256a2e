#!/usr/bin/env python3
"""Records the whole story as replay segments by playing the real game headless and reading its
state dumps before each move (where people stand, whether a line is shown, which question is open).

    python3 tests/playthrough/record_route.py --game build/duskfall --lang en
    python3 tests/playthrough/record_route.py --game build/duskfall --lang en --input keys
    python3 tests/playthrough/record_route.py --game build/duskfall --lang zh --input pad

Each segment starts the game on the save folder the previous one left (title, start, the used
slot) and ends right after a change of scene, when everything is saved. The segments and a dump
at the end of each are written to tests/playthrough/route_<lang>/ (touches for the title, the
slots, check areas, the map, the library and answers; keys for the rest); with --input keys to
route_keys_<lang>/ and with --input pad to route_pad_<lang>/, played with the keyboard alone or
a game controller's buttons alone, every control reached by the focus. PlaythroughTest replays
them in order and checks the story's progress.
"""
import argparse, json, os, pickle, re, shutil, subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
W, H = 960, 540
SEED = 7
SIZE = "64x36"   # tiny frames: the logic is the same and the run is quick

# The controller button that presses each key the route uses (engine/input/ControllerKeys).
PAD = {"return": "a", "escape": "b", "e": "x", "q": "y", "t": "back", "tab": "leftshoulder",
       "up": "dpup", "down": "dpdown", "left": "dpleft", "right": "dpright",
       "d": "dpright", "a": "dpleft", "w": "dpup", "space": "rightshoulder"}

def plist(path):
    import plistlib
    with open(path, "rb") as fh:
        return plistlib.load(fh)

class Bot:
    def __init__(self, game, lang, work, mode="touch"):
        self.game, self.lang, self.work, self.mode = game, lang, work, mode
        shutil.rmtree(work, ignore_errors=True); os.makedirs(work + "/snap0")
        self.snap = work + "/snap0"; self.nsnap = 0; self.segs = []; self.l = []; self.f = 0
        self.names = {}
        src = open(os.path.join(HERE, "..", "..", "tools/story/content/people.py")).read()
        for m in re.finditer(r's\.character\("(\w+)", [\d.]+, "([^"]+)", "([^"]+)"', src):
            self.names[m.group(2)] = m.group(1); self.names[m.group(3)] = m.group(1)

    def line(self, t, at=None): self.l.append((self.f if at is None else at, t))
    def wait(self, n): self.f += n
    def press(self, k, state):
        """The line that presses or lets go of key k: the key itself, or its controller button."""
        return f"button {PAD[k]} {state}" if self.mode == "pad" else f"key {k} {state}"
    def key(self, k, hold=2):
        self.line(self.press(k, "down")); self.line(self.press(k, "up"), self.f + hold); self.f += hold + 1
    def tap(self, x, y): self.line(f"tap {x:.0f} {y:.0f}"); self.f += 1
    def taptext(self, t): self.line(f"tap-text {t}"); self.f += 1

    def run(self, probes=()):
        rd = self.work + "/r"; shutil.rmtree(rd, ignore_errors=True); shutil.copytree(self.snap, rd + "/save")
        probes = sorted(set(list(probes) + [self.f]))
        lines = [x for x in self.l if not x[1].startswith("dump ")] + [(p, f"dump {rd}/d{p}.json") for p in probes]
        lines.sort(key=lambda x: x[0])
        with open(rd + "/replay.txt", "w") as fh:
            fh.write("".join(f"{a} {b}\n" for a, b in lines))
        r = subprocess.run([self.game, "--headless", "--assets", ASSETS, "--seed", str(SEED), "--language",
                            self.lang, "--size", SIZE, "--save-dir", rd + "/save", "--replay", rd + "/replay.txt",
                            "--output-dir", rd],
                           capture_output=True, text=True)
        if r.returncode != 0: raise RuntimeError(f"status {r.returncode}: {r.stdout[-800:]} {r.stderr[-800:]}")
        out = {}
        for p in probes:
            if os.path.exists(f"{rd}/d{p}.json"): out[p] = json.load(open(f"{rd}/d{p}.json"))
        return out
    def state(self): return self.run()[self.f]
    def mark(self, name): self.line(f"dump {name}.json")
    def truncate(self, frame):
        kept = [x for x in self.l if x[0] < frame]; held = set()
        for fr, t in kept:
            p = t.split()
            if p[0] in ("key", "button"): (held.add if p[2] == "down" else held.discard)((p[0], p[1]))
        self.l = kept + [(frame, f"{kind} {k} up") for kind, k in sorted(held)]
        self.f = frame + 1
    def end_seg(self, name):
        self.state()
        self.nsnap += 1; ns = f"{self.work}/snap{self.nsnap}"
        shutil.rmtree(ns, ignore_errors=True); shutil.copytree(self.work + "/r/save", ns)
        self.segs.append((name, list(self.l), self.f)); self.snap = ns; self.l = []; self.f = 0

def story(s): return s.get("story") or {}
def elsewhere(s): return s.get("scene") not in ("", "story")   # the title menu or the map
def free(s):
    st = story(s)
    return bool(st) and st.get("chara_lock") == 1 and not st.get("line_shown") and not s.get("in_transition") \
        and not st.get("investigating") and "question" not in st
def hero_x(s): return story(s)["hero"]["x"]
def partner(s): return story(s).get("partner")
def files_of(s):
    p = os.path.join(ASSETS, story(s)["cur_scene_path"])
    return plist(p + "_basic.xml"), plist(p + "_check.xml")

def focus_until(b, pred, k="tab", n=40):
    """Presses k until the focused control is the one wanted (read from the dump)."""
    s = b.state()
    if pred(s.get("focus") or {}): return s
    marks = []
    for _ in range(n):
        b.key(k); marks.append(b.f); b.wait(2)
    out = b.run(marks)
    for m in marks:
        if m in out and pred(out[m].get("focus") or {}): b.truncate(m); return out[m]
    raise RuntimeError(f"the focus never got there ({k})")

def choose(b, title, k="tab"):
    """Moves the focus to the control titled `title` and chooses it."""
    focus_until(b, lambda f: f.get("title", "").replace("\n", " ") == title.replace("\n", " "), k)
    b.key("return")

def boot(b):
    b.wait(20)
    if b.mode == "touch":
        b.tap(361, 248); b.wait(25)   # the title's start button (its title breaks in Chinese)
    else:
        b.key("return"); b.wait(40)   # the focus starts on the start button
    slots = b.state()["title_menu"]["slots"]
    used = [x for x in slots if not x.startswith(("Empty", "空"))]
    slot = used[0] if used else slots[0]
    if b.mode == "touch":
        b.taptext(slot)
    else:
        choose(b, slot, "down")
    b.wait(90)

def arrive(b, name):
    b.wait(30); b.end_seg(name); boot(b); return b.state()

def advance(b, step=8, presses=150, rounds=10):
    path0 = None
    for _ in range(rounds):
        marks = []
        for _ in range(presses):
            marks.append(b.f); b.key("return", 1); b.wait(step - 2)
        probes = [p - 1 for p in marks] + [b.f]
        out = b.run(probes)
        if path0 is None: path0 = story(out[probes[0]]).get("cur_scene_path")
        for p in probes:
            s = out.get(p)
            if s is None: continue
            st = story(s)
            if "question" in st or free(s) or elsewhere(s) or s.get("in_transition") \
                    or st.get("cur_scene_path") != path0:
                b.truncate(p); return s
    raise RuntimeError("a conversation did not end")

def walk_until(b, pred, d, run=False, maxf=900, every=3):
    k = "d" if d > 0 else "a"
    b.line(b.press(k, "down"))
    if run: b.line(b.press("space", "down"))
    t0 = b.f; probes = list(range(t0 + every, t0 + maxf, every)); b.f = t0 + maxf
    b.line(b.press(k, "up"))
    if run: b.line(b.press("space", "up"))
    out = b.run(probes)
    for p in probes:
        if p in out and pred(out[p]): b.truncate(p); return out[p]
    raise RuntimeError("never got there")

def wait_until(b, pred, maxf, every=5):
    t0 = b.f; probes = list(range(t0 + every, t0 + maxf, every)); b.f = t0 + maxf
    out = b.run(probes)
    for p in probes:
        if p in out and pred(out[p]): b.truncate(p); return out[p]
    raise RuntimeError("it never happened")

class Route:
    def __init__(self, b): self.b = b; self.n = 0
    def name(self, s):
        self.n += 1
        path = story(s).get("cur_scene_path", "")
        return f"{self.n:02d}_" + ("_".join(path.split("/")[1:3]) if path else s.get("scene") or "scene")
    def play_on(self, s):
        b = self.b
        for _ in range(16):
            if s.get("in_transition") or elsewhere(s):
                # End the segment only once the story scene it changes to runs: its place is saved then.
                for _ in range(10):
                    b.wait(60); s = b.state()
                    if story(s).get("cur_scene_path") and not s.get("in_transition"): break
                s = arrive(b, self.name(s)); continue
            if "question" in story(s) or free(s): return s
            if story(s).get("line_shown") or story(s).get("chara_lock") == 0: s = advance(b); continue
            b.wait(30); s = b.state()
        raise RuntimeError("stuck")
    def investigate(self, tag):
        b = self.b; b.wait(150); s = b.state(); basic, checks = files_of(s)
        area = next(c for c in checks if any(t.get("name") == tag for t in c["tag"]))
        L = basic["regular"]["length"] * W
        cam = lambda s: min(0, max(W - L, W / 2 - hero_x(s)))
        wx = (area["x"] + area["width"] / 2) * W
        cx = wx + cam(s)
        if not (80 < cx < W - 130):
            d = 1 if cx > W / 2 else -1
            walk_until(b, lambda s: abs(hero_x(s) - wx) < 0.05 * W or (hero_x(s) - wx) * d > 0, d, False, 1500)
            b.wait(200); s = b.state(); cx = wx + cam(s)
        cy = (area["y"] + area["height"] / 2) * H
        b.key("q"); b.wait(10)
        if b.mode == "touch":
            b.tap(cx, cy)
        else:
            inside = lambda f: f.get("kind") == "check_area" and f["rect"]["x"] <= cx <= f["rect"]["x"] + f["rect"]["width"] \
                and f["rect"]["y"] <= cy <= f["rect"]["y"] + f["rect"]["height"]
            focus_until(b, inside); b.key("return")
        b.wait(5)
        return self.play_on(advance(b))
    def door(self, i=0):
        b = self.b; s = b.state(); x = files_of(s)[0]["channel"][i]["pos"] * W
        if abs(hero_x(s) - x) > 0.07 * W:
            d = 1 if x > hero_x(s) else -1
            walk_until(b, lambda s: abs(hero_x(s) - x) < 0.07 * W, d, False, 1500)
        b.wait(10); b.key("w", 3); b.wait(100)
        return self.play_on(b.state())
    def put_away(self):
        """Escape lowers evidence still held out to show (after a question, say), so the next
        Escape opens the menu and the next talk is an ordinary one."""
        b = self.b
        if story(b.state()).get("panels", {}).get("library", {}).get("show_stuff"):
            b.key("escape"); b.wait(10)
    def walk_out(self, d):
        """Walks (running) past the scene's end on side d (1 right, -1 left) into the next scene."""
        b = self.b; path = story(b.state())["cur_scene_path"]
        walk_until(b, lambda s: s.get("in_transition") or story(s).get("cur_scene_path") != path,
                   d, True, 3000)
        return self.play_on(b.state())
    def menu(self, option):
        b = self.b; self.put_away(); b.key("escape"); b.wait(40)
        title = {"map": {"en": "Map", "zh": "地图"}, "ev": {"en": "Evidence", "zh": "证物"}}[option][b.lang]
        if b.mode == "touch":
            b.taptext(title)
        else:
            choose(b, title)
    def map(self, area):
        b = self.b; self.menu("map"); b.wait(100); s = b.state()
        tag = next(t for t in s["map"]["tags"] if t["area"] == area)
        assert tag["open"], tag
        if b.mode == "touch":
            for _ in range(3):
                found = [c for c in s["controls"] if c["title"] == tag["caption"]]
                if found: break
                # Off the edge of the screen: drag the map to the left, slowly so it does not fling.
                b.line(f"down 800 {H / 2:.0f}")
                for i in range(1, 21):
                    b.line(f"move {800 - 20 * i} {H / 2:.0f}", b.f + 2 * i)
                b.f += 42; b.line(f"up 400 {H / 2:.0f}"); b.wait(60); s = b.state()
            r = found[0]["rect"]
            # The map is wider than the screen: touch the part of the tag that is on it.
            x0, x1 = max(r["x"], 0), min(r["x"] + r["width"], W)
            b.tap((x0 + x1) / 2, r["y"] + r["height"] / 2)
        else:
            choose(b, tag["caption"])
        b.wait(100)
        return self.play_on(b.state())
    def talk(self, name, showing=False):
        b = self.b
        if not showing: self.put_away()
        s = b.state()
        if partner(s) != name:
            basic = files_of(s)[0]; ident = b.names.get(name)
            xs = [c["x"] * W for c in basic.get("charact", []) if c["name"] == ident]
            hx = hero_x(s)
            if xs:
                tx = xs[0]; d = 1 if tx > hx else -1
                if abs(tx - hx) < 60:
                    walk_until(b, lambda s: abs(hero_x(s) - hx) > 150, -d, False, 600); b.wait(5)
                    d = 1 if tx > hero_x(b.state()) else -1
                # Up to the person; a passer-by walking along with the hero is picked before
                # anyone placed, so wait there until it has gone by.
                s = walk_until(b, lambda s: partner(s) == name or (hero_x(s) - tx) * d > 0, d, False, 1500)
                if partner(s) != name: wait_until(b, lambda s: partner(s) == name, 1200)
            else:  # the follower: step away and let it catch up
                d = -1 if hx > W / 2 else 1
                walk_until(b, lambda s: abs(hero_x(s) - hx) > 150, d, False, 600); b.wait(40); d = -d
                walk_until(b, lambda s: partner(s) == name, d, False, 1500)
        b.wait(3); b.key("e"); b.wait(5)
        return self.play_on(advance(b))
    def show(self, item, to):
        """Opens the evidence library, selects the item (scrolling the list to it) and shows it."""
        b = self.b; self.menu("ev"); b.wait(60)
        if b.mode != "touch":
            # Down into the list (the focus may come back to the show button chosen last time),
            # then along it towards the item; the list scrolls along as the focus moves.
            s = focus_until(b, lambda f: f.get("kind") == "list_item", "down")
            entries = story(s)["panels"]["library"]["entries"]
            here = entries.index(s["focus"]["title"])
            focus_until(b, lambda f: f.get("kind") == "list_item" and f.get("title") == item,
                        "right" if entries.index(item) > here else "left")
            b.key("return"); b.wait(10)
            choose(b, {"en": "Show", "zh": "出示"}[b.lang]); b.wait(60)
            s = self.talk(to, showing=True)
            if "question" not in story(s):
                self.put_away(); s = b.state()
            return s
        for _ in range(4):
            s = b.state()
            view = next(c for c in s["controls"] if c["kind"] == "list_view")["rect"]
            inside = [c["rect"] for c in s["controls"] if c["kind"] == "list_item" and c["title"] == item
                      and c["rect"]["x"] >= view["x"] - 1 and c["rect"]["x"] + c["rect"]["width"] <= view["x"] + view["width"] + 1]
            if inside: break
            y = view["y"] + view["height"] / 2   # drag the list to the left, slowly so it does not fling
            b.line(f"down {view['x'] + view['width'] - 40:.0f} {y:.0f}")
            for i in range(1, 21):
                b.line(f"move {view['x'] + view['width'] - 40 - 20 * i:.0f} {y:.0f}", b.f + 2 * i)
            b.f += 42; b.line(f"up {view['x'] + view['width'] - 440:.0f} {y:.0f}"); b.wait(60)
        r = inside[0]
        b.tap(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2); b.wait(20)
        b.taptext({"en": "Show", "zh": "出示"}[b.lang]); b.wait(60)
        s = self.talk(to, showing=True)
        # Put the evidence away at once (the keyboard's Escape); otherwise the next talk shows it too.
        if "question" not in story(s):
            self.put_away(); s = b.state()
        return s
    def ending(self, en, zh):
        """The last answer: presses on until the ending's title shows, dumps there, then plays on."""
        b = self.b; s = b.state(); text = en if b.lang == "en" else zh
        assert text in story(s).get("question", []), story(s).get("question")
        b.wait(20); self.pick_answer(text); b.wait(10)
        marks = []
        for _ in range(300):
            marks.append(b.f); b.key("return", 1); b.wait(6)
        out = b.run(marks)
        hit = next(p for p in marks if p in out and story(out[p]).get("ending", {}).get("title0"))
        b.truncate(hit); b.wait(5); b.mark("ending"); b.wait(600)
        return self.play_on(b.state())
    def answer(self, en, zh):
        b = self.b; s = b.state(); text = en if b.lang == "en" else zh
        assert text in story(s).get("question", []), story(s).get("question")
        b.wait(20); self.pick_answer(text); b.wait(10)
        return self.play_on(advance(b))
    def pick_answer(self, text):
        if self.b.mode == "touch":
            self.b.taptext(text)
        else:
            choose(self.b, text, "down")

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True); ap.add_argument("--lang", required=True)
    ap.add_argument("--work", default=None)
    ap.add_argument("--input", choices=("touch", "keys", "pad"), default="touch",
                    help="touch: as a phone player; keys: the keyboard alone; pad: a controller alone")
    ap.add_argument("--resume", default=None, help="go on after this stage of an earlier run")
    a = ap.parse_args()
    kind = "" if a.input == "touch" else a.input + "_"
    work = a.work or os.path.join(os.path.dirname(os.path.abspath(a.game)), f"route_work_{kind}{a.lang}")
    out = os.path.join(HERE, f"route_{kind}{a.lang}")
    if a.resume:
        b = Bot.__new__(Bot); r = Route(b)
        with open(os.path.join(work, f"ck_{a.resume}.pkl"), "rb") as fh:
            d, r.n = pickle.load(fh)
        b.__dict__.update(d); b.game = os.path.abspath(a.game)
    else:
        b = Bot(os.path.abspath(a.game), a.lang, work, a.input); r = Route(b)
    N = lambda en, zh: en if a.lang == "en" else zh
    stages = [
        ("brief", lambda: (boot(b), r.play_on(advance(b)))[1]),
        ("estate", lambda: (r.talk(N("Chief Gao", "高局长")), r.door(), r.map("wine_estate"))[-1]),
        ("cellar", lambda: (r.investigate("chk_c_casks"), r.investigate("chk_c_lock"))[-1]),
        ("vineyard", lambda: (r.door(), r.investigate("chk_v_boot"), r.investigate("chk_v_ruts_key"))[-1]),
        ("confession", lambda: (r.walk_out(1), r.show("cellar_key", N("Old Qiu", "老邱")))[-1]),
        ("accuse", lambda: (r.door(), r.talk(N("Mrs. Fang", "方夫人")),
                            r.answer("Old Qiu drained it himself.", "老邱自己放空的。"),
                            r.talk(N("Mrs. Fang", "方夫人")),
                            r.answer("A stranger copied Qiu's key.", "有个陌生人配了老邱的钥匙。"),
                            r.answer("Let her print it.", "让她登报。"))[-1]),
        ("factory", lambda: (r.map("food_factory"), r.investigate("chk_y_store"), r.door(),
                             r.investigate("chk_w_fuse"), r.investigate("chk_w_ledger"))[-1]),
        ("market", lambda: (r.map("agora"), r.talk(N("Ma Li", "马莉")), r.talk(N("Ma Li", "马莉")))[-1]),
        ("charge", lambda: (r.map("food_factory"), r.show("flour_receipt", N("Foreman Du", "杜工头")),
                            r.answer("You sold the flour and set the fire.", "你卖了面粉，又放了火。"))[-1]),
        ("newsroom", lambda: (r.map("town_daily"), r.investigate("chk_n_window"),
                              r.show("press_pass", N("Editor Wen", "温主编")), r.investigate("chk_n_drawer"))[-1]),
        ("teahouse", lambda: (r.map("old_district"), r.door())[-1]),
        ("ring", lambda: (r.show("tea_tin", N("Lin Yue", "林悦")),
                          r.show("photo_negative", N("Xia Meng", "夏梦")))[-1]),
        ("plaza", lambda: (r.map("new_district"), r.show("signet_ring", N("Mr. Shen", "沈先生")))[-1]),
        ("arrest", lambda: (r.show("photo_negative", N("Mr. Shen", "沈先生")),
                            r.answer("Arrest him.", "逮捕他。"))[-1]),
        ("wharf", lambda: (r.map("wharf"), r.talk(N("Captain Luo", "罗老大")))[-1]),
        ("night", lambda: r.investigate("chk_q_wait")),
        ("kang", lambda: r.talk(N("Captain Luo", "罗老大"))),
        ("shed", lambda: (r.door(), r.investigate("chk_s_table"), r.investigate("chk_s_stove"),
                          r.show("boot_cast", N("Lin Yue", "林悦")))[-1]),
        ("fled", lambda: (r.talk(N("Warden Kang", "康监工")),
                          r.answer("Captain Luo drained it.", "是罗老大干的。"))[-1]),
        ("ending", lambda: (r.map("new_district"), r.talk(N("Warden Kang", "康监工")),
                            r.ending("You drained it, Kang.", "是你干的，康监工。"))[-1]),
    ]
    names = [n for n, _ in stages]
    start = names.index(a.resume) + 1 if a.resume else 0
    try:
        for name, stage in stages[start:]:
            s = stage()
            v = (s.get("values") or {}).get("independent", {})
            print(name, v.get("basic", {}).get("case"), sorted(k for k, x in v.get("event", {}).items() if x == 1),
                  {k: x for k, x in v.get("stuff", {}).items() if x}, flush=True)
            with open(os.path.join(work, f"ck_{name}.pkl"), "wb") as fh:
                pickle.dump((b.__dict__, r.n), fh)
    finally:
        export(b, out)

def export(b, out):
    # A route of one input holds nothing else (dumps aside).
    allowed = {"touch": None, "keys": ("key", "dump"), "pad": ("button", "dump")}[b.mode]
    for _, lines, _ in b.segs + [("", b.l, b.f)]:
        for _, t in lines:
            assert allowed is None or t.split()[0] in allowed, t
    os.makedirs(out, exist_ok=True)
    for f in os.listdir(out):
        if f.endswith((".replay")): os.remove(os.path.join(out, f))
    segs = b.segs + [("%02d_last" % (len(b.segs) + 1), b.l, b.f)]
    for name, lines, end in segs:
        body = sorted(lines + [(end, f"dump {name}.json")], key=lambda x: x[0])
        with open(os.path.join(out, name + ".replay"), "w") as fh:
            fh.write(f"# {b.lang}: written by record_route.py; the game starts on the previous segment's saves\n")
            fh.write("".join(f"{x} {y}\n" for x, y in body))

if __name__ == "__main__":
    main()
