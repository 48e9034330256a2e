#!/usr/bin/env python3
"""Runs the game headless on a replay in a fresh save folder and checks the slot it played in.

    check_replay.py --game BIN --assets DIR --replay FILE --language en|zh [--slot SAVE]
                    --expect basic.case=1 --expect event.c1_brief=1 ...

The replay must run to its end (the game fails a replay whose control is not on screen), exactly
one slot must have been written, and each expected value must be stored in it.
"""

import argparse
import glob
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--replay", required=True)
    ap.add_argument("--language", required=True)
    ap.add_argument("--expect", action="append", default=[])
    ap.add_argument("--slot", help="a saved game to start from, as slot 1")
    args = ap.parse_args()
    saves = tempfile.mkdtemp(prefix="duskfall_replay_")
    try:
        if args.slot:
            shutil.copy(args.slot, os.path.join(saves, "independent_value_1.xml"))
        run = subprocess.run([args.game, "--headless", "--assets", args.assets, "--save-dir", saves,
                              "--language", args.language, "--replay", args.replay, "--seed", "7"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr, file=sys.stderr)
            print(f"the game stopped with status {run.returncode}", file=sys.stderr)
            return 1
        slots = glob.glob(os.path.join(saves, "independent_value_*.xml"))
        if len(slots) != 1:
            print(f"expected one saved slot, found {slots}", file=sys.stderr)
            return 1
        with open(slots[0], "rb") as fh:
            values = plistlib.load(fh)
        failed = 0
        for item in args.expect:
            where, _, want = item.partition("=")
            section, _, key = where.partition(".")
            got = values.get(section, {}).get(key)
            if str(got) != want:
                print(f"{where}: expected {want}, the slot holds {got}", file=sys.stderr)
                failed += 1
        print(f"{os.path.basename(args.replay)}: {len(args.expect) - failed} of {len(args.expect)} "
              f"values as expected")
        return 1 if failed else 0
    finally:
        shutil.rmtree(saves, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
