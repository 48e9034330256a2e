#!/usr/bin/env python3
"""Writes the replay files that play the shipped story in the real game, headless.

opening_en/zh: a new game, the opening, the first briefing, a talk with the chief, the map, the
wine estate and its cellar (in Chinese as far as the briefing). case1_en: from a slot saved in the
cellar (tests/playthrough/slots/cellar.xml, where opening_en ends) through the investigation, the
evidence shown to Old Qiu and the answers to Mrs. Fang, to the start of the second case.
case2_en: from slots/case2.xml (where case1_en ends) through the second case to the start of the
third.

    python3 tools/story/make_replay.py [--out tests/playthrough]

The waits come from the scripts themselves: each line is given the time the text box needs to
type it (0.04 s a glyph in English, 0.08 s in Chinese) and a margin before "continue" is pressed,
so the replay stays in step with the game. tests/playthrough/check_replay.py runs the game on a
replay and checks the saved slot. Screen points assume the 960 x 540 design size and a camera
that has settled on the hero.
"""

import argparse
import os
import plistlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
FPS = 60
GLYPH = {"en": 0.04, "zh": 0.08}
FADE = 90                      # a scene change: 1 s of fade and a margin
H = 540
STICK = (0.2 * H, 0.2 * H)      # the joystick's centre
CONTINUE = "继续"               # the action buttons read the same in both languages
TALK = "谈话"


class Replay:
    def __init__(self, lang):
        self.lang = lang
        self.frame = 10
        self.lines = [f"# The opening of Lamplight Cases in {lang}, written by tools/story/make_replay.py"]
        with open(os.path.join(ASSETS, f"script/dialogue/scriptContent_{lang}.xml"), "rb") as fh:
            self.scripts = plistlib.load(fh)
        with open(os.path.join(ASSETS, f"script/ui/uiText_{lang}.xml"), "rb") as fh:
            self.ui = plistlib.load(fh)

    def new_game(self):
        self.act("tap 361 248", 60)                     # the title's start button
        self.act(f"tap-text {self.ui['data0_1']}", FADE)  # an empty case file: a new game

    def act(self, text, wait=0):
        self.lines.append(f"{self.frame} {text}")
        self.frame += wait

    def wait(self, frames):
        self.frame += frames

    def script(self, key, stop_at=None):
        """Presses continue through the script's lines: one press per text step."""
        steps = self.scripts[key]
        for i, step in enumerate(steps):
            if step.startswith("event"):
                if stop_at and step.startswith(stop_at):
                    return
                continue
            if step.startswith(("h:", "g:", "f:", "eg:", "n:")):
                continue
            typing = int(len(step) * GLYPH[self.lang] * FPS) + 1
            self.wait(typing + 40)
            self.act(f"tap-text {CONTINUE}", 5)

    def load_game(self, slot):
        self.act("tap 361 248", 60)
        self.act(f"tap-text {self.ui['data0_0']}{slot}", FADE)

    def look(self, x, y, key, walk=90):
        """Investigates the spot at screen point (x, y) and reads what it says."""
        self.act("tap-text 调查", 20)
        self.act(f"tap {x:.0f} {y:.0f}", walk)
        self.script(key)
        self.wait(30)

    def settle(self):
        """Lets the camera come back from a close-up and catch up with the hero (1/50 a frame)."""
        self.wait(360)

    def show(self, item, who_script):
        """Chooses an item in the evidence library, shows it and talks to the partner."""
        self.act("tap 905 488", 40)
        self.act(f"tap-text {self.ui['select1']}", 60)
        self.act(f"tap-text {item}", 20)
        self.act(f"tap-text {self.ui['show0']}", 60)
        self.act(f"tap-text {TALK}", 120)
        self.script(who_script)
        self.wait(30)
        self.act("tap 480 420", 20)             # a touch on the scene: the item goes back

    def show_then(self, item):
        """Chooses an item and starts the talk that shows it; the caller reads the reaction."""
        self.act("tap 905 488", 40)
        self.act(f"tap-text {self.ui['select1']}", 60)
        self.act(f"tap-text {item}", 20)
        self.act(f"tap-text {self.ui['show0']}", 60)
        self.act(f"tap-text {TALK}", 120)

    def answer(self, question, script):
        """Picks the answer of `question` that leads to `script`, then reads that script."""
        with open(os.path.join(ASSETS, f"script/dialogue/questionList_{self.lang}.xml"), "rb") as fh:
            answers = plistlib.load(fh)[question]
        text = next(a[1] for a in answers if a[0] == script)
        self.wait(30)
        self.act(f"tap-text {text}", 5)
        self.script(script)

    def stick(self, dx, dy, frames):
        self.act(f"down {STICK[0]:.0f} {STICK[1]:.0f}", 2)
        self.act(f"move {STICK[0] + dx:.0f} {STICK[1] + dy:.0f}", frames)
        self.act(f"up {STICK[0] + dx:.0f} {STICK[1] + dy:.0f}", 20)

    def text(self):
        return "\n".join(self.lines) + "\n"


def opening(r):
    r.new_game()
    r.script("case_0_1")
    r.wait(FADE)
    r.script("c1_brief")                 # ends with a rebuild: Lin Yue follows from here
    r.wait(FADE + 30)
    r.stick(35, 0, 25)                     # a step towards the chief, until they touch
    r.act(f"tap-text {TALK}", 120)
    r.script("chief_c1")
    r.wait(120)
    r.act("tap 905 488", 40)               # the menu button, top right
    r.act(f"tap-text {r.ui['select0']}", FADE)
    r.act("tap 178 385", FADE)             # the wine estate's tag on the map
    r.script("c1_fang", stop_at="event_tp")
    r.wait(FADE)
    r.script("c1_cellar")
    r.wait(60)


def first_case(r):
    """From the cellar, just after Old Qiu's story, to the end of the first case."""
    r.load_game(1)
    r.settle()
    r.look(475, 250, "chk_c_casks")           # the drained casks: a wet label
    r.settle()
    r.look(135, 260, "chk_c_lock")            # wax in the keyhole
    r.settle()
    r.stick(0, 60, 10)                        # up through the cellar door
    r.wait(FADE)
    r.settle()
    r.look(220, 110, "chk_v_boot")            # hobnailed prints in the mud: a cast
    r.settle()
    r.stick(60, 0, 180)                       # run along the vines to the back gate
    r.settle()
    r.look(840, 110, "chk_v_ruts_key")        # the copied key in the cart ruts
    r.settle()
    r.stick(60, 0, 90)                        # out past the far end: the back stairs
    r.wait(FADE)
    r.settle()
    r.stick(-35, 0, 150)                      # walk up to Old Qiu
    r.wait(60)
    r.show("cellar_key", "qiu_key")           # the copy of his key: he remembers the stranger
    r.settle()
    r.stick(60, 0, 220)                       # the back stairs up to the vineyard's far end
    r.wait(FADE)
    r.settle()
    r.stick(60 * -1, 0, 165)                  # run back to Mrs. Fang
    r.stick(-35, 0, 10)
    r.wait(60)
    r.act(f"tap-text {TALK}", 120)
    r.script("fang_c1_accuse")
    r.answer("q_c1_culprit", "c1_ans_stranger")
    r.answer("q_c1_print", "c1_print_yes")
    r.wait(FADE)
    r.settle()


def second_case(r):
    """From the office at the start of the second case to the start of the third."""
    r.load_game(1)
    r.script("c2_brief")                      # the fire; Lin Yue goes back to the paper
    r.wait(FADE)
    r.settle()
    r.act("tap 905 488", 40)
    r.act(f"tap-text {r.ui['select0']}", FADE)
    r.act("tap 277 137", FADE)                # the food factory on the map
    r.script("c2_yard")                       # Foreman Du, and Xia Meng who joins
    r.wait(FADE)
    r.settle()
    r.stick(0, 60, 10)                        # the hero stands at the hall's gate: in
    r.wait(FADE)
    r.settle()
    r.look(960, 260, "chk_w_fuse")            # the coin in the fuse box
    r.settle()
    r.look(300, 160, "chk_w_ledger")          # the folded ledger page; the market opens
    r.settle()
    r.act("tap 905 488", 40)
    r.act(f"tap-text {r.ui['select0']}", FADE)
    r.act("tap 709 282", FADE)                # the market
    r.settle()
    r.stick(35, 0, 110)                       # up to Auntie Zhou's stall
    r.wait(30)
    r.act(f"tap-text {TALK}", 120)
    r.script("zhou_c2")
    r.settle()
    r.stick(60, 0, 345)                       # along the market to Ma Li's bread stall
    r.stick(35, 0, 20)
    r.wait(30)
    r.act(f"tap-text {TALK}", 120)
    r.script("mali_c2_give")
    r.wait(30)
    r.stick(35, 0, 15)                        # a step back to Ma Li: Xia Meng stands close too
    r.act(f"tap-text {TALK}", 120)
    r.script("mali_c2_more")
    r.settle()
    r.act("tap 905 488", 40)
    r.act(f"tap-text {r.ui['select0']}", FADE)
    r.act("tap 277 137", FADE)                # back to the factory
    r.settle()
    r.stick(60, 0, 191)                       # across the yard to the foreman
    r.wait(30)
    r.show_then("flour_receipt")
    r.script("du_confront")
    r.answer("q_c2_charge", "c2_ans_fire")
    r.wait(FADE)
    r.settle()


def briefing_only(r):
    r.new_game()
    r.script("case_0_1")
    r.wait(FADE)
    r.script("c1_brief")
    r.wait(FADE + 30)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "tests", "playthrough"))
    args = ap.parse_args(argv)
    # The whole opening in English; in Chinese as far as the first briefing (the same events, so
    # the longer road adds little but minutes).
    for lang, route in (("en", opening), ("zh", briefing_only)):
        r = Replay(lang)
        route(r)
        with open(os.path.join(args.out, f"opening_{lang}.replay"), "w") as fh:
            fh.write(r.text())
    for name, route in (("case1_en", first_case), ("case2_en", second_case)):
        r = Replay("en")
        route(r)
        with open(os.path.join(args.out, f"{name}.replay"), "w") as fh:
            fh.write(r.text())
    return 0


if __name__ == "__main__":
    main()
