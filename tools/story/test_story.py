#!/usr/bin/env python3
"""Tests of the story generator: the script form, the checks it makes before writing, and the
comparison with the committed files."""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build_story  # noqa: E402
from storylib import Story, StoryError, parse_scripts  # noqa: E402

MINIMAL_SCRIPTS = r"""
=== case_0_1
n
  en Night.
  zh 夜。
event_case_end
=== hello
g speak
  en Hello.
  zh 你好。
=== tip
h think
  en Hm.
  zh 嗯。
"""


def minimal_story():
    """The smallest story the checks accept: one area, one person, four passers-by."""
    s = Story()
    s.add_scripts(MINIMAL_SCRIPTS, "fixture")
    s.area("police_station", "street", 0, (0.5, 0.5), "Old\\Town", "老城")
    street = s.place("police_station", "street", code=0, length=2.0, inside=False, stream=1,
                     names=(["street"], ["街上"]))
    office = s.place("police_station", "office", code=2, length=1.5, inside=True,
                     names=(["office"], ["办公室"]))
    street.door(0.5, "office:0.4")
    office.door(0.3, "street:0.5")
    s.hero_looks = [{"name": "songshan"}]
    s.character("songshan", 0.4, "Song", "宋")
    s.character("chief", 0.4, "Gao", "高", talk="hello", react="chief_react")
    s.react_table("chief_react", "hello")
    s.item("tea_tin", ("Tin", "A tin."), ("罐", "一个罐。"))
    for n in range(4):
        s.walker(f"walker_{n}", 0.4, "W", "路人", "walk", "chief_react")
    s.random_lists["walk"] = ["hello"]
    s.entry(["basic_case:0"], "case_0_1", 0.5, g="chief")
    s.tip([], "tip", "tip")
    return s


def problems(story):
    return build_story.Checker(story, every_event=False).run()


class ScriptFormTest(unittest.TestCase):
    def test_steps_in_both_languages(self):
        (sc,) = parse_scripts("=== k\nevent_d:x\ng think\n  en One.\n  zh 一。\nn Clerk | 文书\n"
                              "  en Two.\n  zh 二。\n", "t")
        self.assertEqual(sc.steps["en"], ["event_d:x", "g:think", "One.", "n:Clerk", "Two."])
        self.assertEqual(sc.steps["zh"], ["event_d:x", "g:think", "一。", "n:文书", "二。"])

    def test_unpaired_or_unknown_lines_are_refused(self):
        cases = {
            "English without Chinese": "=== k\n  en One.\ng speak\n",
            "Chinese without English": "=== k\n  zh 一。\n",
            "English at the end": "=== k\n  en One.\n",
            "unknown header": "=== k\nx speak\n",
            "step before any key": "event_d:x\n",
        }
        for label, text in cases.items():
            with self.subTest(label), self.assertRaises(StoryError):
                parse_scripts(text, "t")

    def test_a_key_written_twice_is_refused(self):
        s = Story()
        s.add_scripts("=== k\n  en A.\n  zh 甲。\n", "one")
        with self.assertRaises(StoryError):
            s.add_scripts("=== k\n  en B.\n  zh 乙。\n", "two")


class CheckTest(unittest.TestCase):
    def test_the_minimal_story_passes(self):
        self.assertEqual(problems(minimal_story()), [])

    def test_the_full_story_must_use_every_event_kind(self):
        found = build_story.Checker(minimal_story(), every_event=True).run()
        self.assertIn("no script uses event_add_img", found)
        self.assertNotIn("no script uses event_case_end", found)

    def test_each_fault_is_reported(self):
        def more_script(text):
            return lambda s: s.add_scripts(text, "fault")

        faults = [
            ("missing talk script", lambda s: s.talk("chief", ["event_x:1"], "nowhere"), "nowhere"),
            ("malformed condition", lambda s: s.talk("chief", ["event_x"], "hello"), "malformed"),
            ("unknown section", lambda s: s.talk("chief", ["eventx_y:1"], "hello"), "malformed"),
            ("unknown event", more_script("=== bad\nevent_zap:1\n"), "event_zap"),
            ("the stalling event", more_script("=== bad\nevent_r\n"), "event_r"),
            ("header without text", more_script("=== bad\ng speak\nevent_d:x\n"), "not followed"),
            ("steps after leaving", more_script("=== bad\nevent_update\nevent_d:x\n"), "never run"),
            ("text too long", more_script("=== bad\nh speak\n  en " + "x" * 80 + "\n  zh 好\n"),
             "too long"),
            ("text like an event", more_script("=== bad\nh speak\n  en events\n  zh 事\n"),
             "step prefix"),
            ("double backslash", more_script("=== bad\nh speak\n  en a\\\\b\n  zh 好\n"),
             "backslashes"),
            ("unknown item", more_script("=== bad\nevent_is:knife\n"), "knife"),
            ("unknown question", more_script("=== bad\nevent_q:why\n"), "why"),
            ("visitor before coming in", more_script("=== bad\neg speak\n  en Hi.\n  zh 嗨。\n"),
             "visitor"),
            ("follower that cannot follow", more_script("=== bad\nevent_follower:chief\n"),
             "cannot follow"),
            ("partner line in a tip", lambda s: s.tip([], "hello", "hello"), "needs a partner"),
            ("follower between the hero and the partner",
             lambda s: s.entry(["event_scene_code:0", "basic_area:2"], "hello", 1.0, g="chief"),
             "between"),
            ("door outside its scene",
             lambda s: s.areas["police_station"]["scenes"]["street"].door(1.0, "office:1.6"),
             "outside"),
            ("door to another area",
             lambda s: s.areas["police_station"]["scenes"]["street"].door(1.0, "cellar:0.5"),
             "not a scene"),
            ("tips without a last resort", lambda s: s.tip(["basic_case:1"], "tip", "tip"),
             "tip1 must end"),
            ("too few passers-by", lambda s: s.walkers.pop(), "four"),
            ("hero without a default look", lambda s: setattr(
                s, "hero_looks", [{"name": "songshan", "conds": ["basic_case:1"]}]),
             "main_character"),
            ("react table without its item", lambda s: s.react_table("t2", "hello", knife="hello"),
             "knife"),
            ("entry that sets the clock before its flag",
             lambda s: (s.add_scripts("=== brief\nevent_c:8\nh think\n  en Hm.\n  zh 嗯。\n"
                                          "event_d:briefed\n", "fault"),
                        s.entry(["basic_case:1", "event_briefed:0"], "brief", 0.5)),
             "sets the clock"),
        ]
        for label, mutate, words in faults:
            with self.subTest(label):
                s = minimal_story()
                mutate(s)
                found = problems(s)
                self.assertTrue(any(words in p for p in found), f"{label}: got {found}")


GO_TO_THE_STREET = "=== go\nh think\n  en Go out to the street.\n  zh 去街上。\n"
ASK_TO_SEE = "=== ask\ng speak\n  en If you find anything, show it to me.\n  zh 找到什么就拿给我看看。\n"


def with_tip(s, conds, key):
    """Puts a tip before the last-resort entry."""
    s.tip(conds, "tip", key)
    for n in (1, 2):
        s.tips[n].insert(-1, s.tips[n].pop())


class PlaceAndEvidenceChecksTest(unittest.TestCase):
    """A tip must not send the player to where he stands; a person who asks to be shown something
    must react to some evidence."""

    def test_a_tip_naming_the_place_it_is_read_in_is_refused(self):
        cases = [
            # (label, what the tips hold before the last resort, refused)
            ("read anywhere, the street among them", [(["basic_case:1"], "go")], True),
            ("read only in the office", [(["basic_case:1", "event_scene_code:0", "basic_area:2"], "go")],
             False),
            ("the street says its own tip first",
             [(["basic_case:1", "event_scene_code:0", "basic_area:0"], "tip"), (["basic_case:1"], "go")],
             False),
            ("the street's own tip comes after it",
             [(["basic_case:1"], "go"), (["basic_case:1", "event_scene_code:0", "basic_area:0"], "tip")],
             True),
        ]
        for label, tips, refused in cases:
            with self.subTest(label):
                s = minimal_story()
                s.add_scripts(GO_TO_THE_STREET, "fixture")
                for conds, key in tips:
                    with_tip(s, conds, key)
                found = [p for p in problems(s) if "as a place to go" in p]
                self.assertEqual(bool(found), refused, found)

    def test_a_place_is_found_by_any_of_its_names_in_either_language(self):
        for label, en, zh in (("the area's map name, read anywhere in it", "Walk round Old Town.", "走走。"),
                              ("a location's own name", "Out to the STREET!", "出去。"),
                              ("a Chinese name only", "Hm.", "到街上去。")):
            with self.subTest(label):
                s = minimal_story()
                s.add_scripts(f"=== go\nh think\n  en {en}\n  zh {zh}\n", "fixture")
                with_tip(s, ["basic_case:1"], "go")
                self.assertTrue(any("as a place to go" in p for p in problems(s)), label)

    def test_asking_to_be_shown_needs_a_reaction_to_some_evidence(self):
        cases = [
            ("no reaction answers any item", lambda s: None, True),
            ("a reaction of the same case answers an item",
             lambda s: (s.react_table("chief_c1", "hello", tea_tin="hello"),
                        s.react("chief", ["basic_case:1"], "chief_c1")), False),
            ("the only answering reaction belongs to another case",
             lambda s: (s.react_table("chief_c2", "hello", tea_tin="hello"),
                        s.react("chief", ["basic_case:2"], "chief_c2")), True),
            ("an earlier reaction that always holds answers nothing",
             lambda s: (s.react_table("chief_plain", "hello"), s.react("chief", [], "chief_plain"),
                        s.react_table("chief_c1", "hello", tea_tin="hello"),
                        s.react("chief", ["basic_case:1"], "chief_c1")), True),
        ]
        for label, reactions, refused in cases:
            with self.subTest(label):
                s = minimal_story()
                s.add_scripts(ASK_TO_SEE, "fixture")
                reactions(s)
                s.characters["chief"]["talk"].insert(0, {"conds": ["basic_case:1"], "name": "ask"})
                found = [p for p in problems(s) if "asks to be shown" in p]
                self.assertEqual(bool(found), refused, found)


class CommittedFilesTest(unittest.TestCase):
    def test_check_notices_a_changed_file(self):
        out = tempfile.mkdtemp()
        try:
            self.assertEqual(build_story.main(["--out", out]), 0)
            self.assertEqual(build_story.main(["--out", out, "--check"]), 0)
            with open(os.path.join(out, "script/event_list.xml"), "ab") as fh:
                fh.write(b"\n")
            self.assertEqual(build_story.main(["--out", out, "--check"]), 1)
        finally:
            shutil.rmtree(out)


if __name__ == "__main__":
    unittest.main()
