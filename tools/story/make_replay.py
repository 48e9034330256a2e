#!/usr/bin/env python3
"""Writes the replay files that play the opening of the shipped story in the real game, headless:
a new game, the opening, the first briefing, a talk with the chief, the map, the wine estate and
its cellar (in Chinese as far as the briefing).

    python3 tools/story/make_replay.py [--out tests/playthrough]

The waits come from the scripts themselves: each line is given the time the text box needs to
type it (0.04 s a glyph in English, 0.08 s in Chinese) and a margin before "continue" is pressed,
so the replay stays in step with the game. tests/playthrough/check_replay.py runs the game on a
replay and checks the saved slot.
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
    r.act(f"tap-text {TALK}", 60)
    r.script("chief_c1")
    r.wait(120)
    r.act("tap 905 488", 40)               # the menu button, top right
    r.act(f"tap-text {r.ui['select0']}", FADE)
    r.act("tap 178 385", FADE)             # the wine estate's tag on the map
    r.script("c1_fang", stop_at="event_tp")
    r.wait(FADE)
    r.script("c1_cellar")
    r.wait(60)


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
    return 0


if __name__ == "__main__":
    main()
