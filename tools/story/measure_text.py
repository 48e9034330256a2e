#!/usr/bin/env python3
"""Measures every dialogue text with the game's own font and the text box's size, the way the box
wraps it (English at spaces, Chinese at any character), and fails when a text needs more than the
two lines the box shows.

    python3 tools/story/measure_text.py [--assets DIR] [--font FILE]

Uses SDL2_ttf, as the game does; exits 77 (skipped) when the library or the staged font
(assets/fonts/black.ttf, staged by the build) is not there.
"""

import argparse
import ctypes
import ctypes.util
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
H = 540                      # design height; the box is laid out in units of it
FONT_SIZE = 0.06 * H         # the text label's size
BOX_WIDTH = 0.96 * H
MAX_LINES = 2                # 0.14 H of height


def open_font(path):
    name = ctypes.util.find_library("SDL2_ttf") or "libSDL2_ttf-2.0.so.0"
    try:
        ttf = ctypes.CDLL(name)
    except OSError:
        return None
    ttf.TTF_Init()
    ttf.TTF_OpenFont.restype = ctypes.c_void_p
    ttf.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
    ttf.TTF_SizeUTF8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int),
                                 ctypes.POINTER(ctypes.c_int)]
    pixels = int(round(FONT_SIZE))
    font = ttf.TTF_OpenFont(path.encode(), pixels)
    if not font:
        return None

    def width(text):
        # The game's labels rasterise at whole pixels and scale the advances to the font size.
        w, h = ctypes.c_int(), ctypes.c_int()
        ttf.TTF_SizeUTF8(font, text.encode(), ctypes.byref(w), ctypes.byref(h))
        return w.value * FONT_SIZE / pixels
    return width


def line_count(text, width, by_word):
    lines = 0
    for para in text.split("\\"):
        lines += 1
        cur = ""
        for piece in (para.split(" ") if by_word else list(para)):
            trial = (cur + " " + piece).strip() if by_word else cur + piece
            if width(trial) > BOX_WIDTH and cur:
                lines += 1
                cur = piece
            else:
                cur = trial
    return lines


def is_text(step):
    return not (step.startswith("event") or step.startswith(("h:", "g:", "f:", "eg:", "n:")))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--font")
    args = ap.parse_args(argv)
    font = args.font or os.path.join(args.assets, "fonts", "black.ttf")
    width = open_font(font) if os.path.exists(font) else None
    if width is None:
        print(f"measure_text: no SDL2_ttf or no font at {font}; skipped")
        return SKIPPED
    bad = 0
    for lang, by_word in (("en", True), ("zh", False)):
        path = os.path.join(args.assets, f"script/dialogue/scriptContent_{lang}.xml")
        with open(path, "rb") as fh:
            scripts = plistlib.load(fh)
        for key, steps in sorted(scripts.items()):
            for i, step in enumerate(steps):
                if is_text(step) and line_count(step, width, by_word) > MAX_LINES:
                    print(f"measure_text: {lang} {key}[{i}] needs more than {MAX_LINES} lines: "
                          f"{step}", file=sys.stderr)
                    bad += 1
    if bad:
        print(f"measure_text: {bad} text(s) do not fit the text box", file=sys.stderr)
        return 1
    print("measure_text: every text fits the text box")
    return 0


if __name__ == "__main__":
    sys.exit(main())
