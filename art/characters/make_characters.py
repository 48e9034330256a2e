#!/usr/bin/python3
"""Generates every character of the game as a skeleton, an atlas and its image.

    python3 art/characters/make_characters.py [assets_dir]

writes assets/db_resource/<id>/<id>_ske.json, <id>_tex.json and <id>_tex.png for each id in
CHARACTERS. The output is deterministic: the same script gives the same bytes. Needs Python 3
and PIL (Debian: python3-pil). The file format is docs/skeleton-format.md.

Everyone shares one rig, about 1000 units tall with the feet at y = 0, facing right; the character
list's "scale" decides how tall each one stands on screen. Looks differ by build, clothes,
hair, hats and faces, all drawn here as flat-shaded shapes.
"""

import json
import math
import os
import sys

from PIL import Image, ImageDraw

AABB_WIDTH = 440.0
ATLAS_SCALE = 0.5  # image pixels per skeleton unit
SUPERSAMPLE = 4
FRAME_RATE = 24

# Rig measures (skeleton units).
HIP_Y = 500.0
THIGH = 245.0
SHIN = 220.0
UPPER_ARM = 185.0
FOREARM = 165.0
SHOULDER_Y = 318.0  # above the hip
NECK_Y = 345.0
HEAD_SCALE = 1.12


def rgb(hexcode):
    hexcode = hexcode.lstrip("#")
    return tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))


def shade(colour, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour)


# --------------------------------------------------------------------------------------------
# Characters
# --------------------------------------------------------------------------------------------

BASE = {
    "skin": "#e9c6a1", "hair": "#1f1a17", "hair_style": "short", "hat": None,
    "top": "#2b3a55", "top_style": "jacket", "shirt": "#f1efe8", "tie": None,
    "sleeve": None, "legs": "#34363d", "skirt": None, "skirt_colour": None, "shoes": "#1c1c1f",
    "build": 1.0, "lean": 0.0, "glasses": False, "moustache": False, "beard": False,
    "scarf": None, "apron": None, "strap": None, "buttons": None, "collar": None, "badge": None,
}

CHARACTERS = {
    # The hero in his suit, and in his long coat (chosen by "main_character").
    "songshan": dict(hair_style="side_part", top="#2b3a55", tie="#8c2f2f", legs="#2c2f38"),
    "songshan_coat": dict(hair_style="side_part", top="#9c7646", top_style="coat", tie="#8c2f2f",
                          legs="#2c2f38", skirt="coat", skirt_colour="#9c7646", scarf="#7a1f2b",
                          buttons="#5a3f22"),
    # Followers.
    "reporter": dict(skin="#efcfae", hair="#3a2618", hair_style="bob", top="#d9a441", top_style="blouse",
                     shirt="#f6f1e1", legs="#c9a990", skirt="knee", skirt_colour="#2f5d50",
                     shoes="#5a3620", build=0.88, strap="#6b4226"),
    "xiameng": dict(skin="#f1d3b3", hair="#141214", hair_style="ponytail", top="#f4f4f0", top_style="sailor",
                    collar="#1f3f77", legs="#f1d3b3", skirt="knee", skirt_colour="#1f3f77",
                    shoes="#141414", build=0.84),
    # Story roles.
    "chief": dict(skin="#e2b894", hair="#8c8c88", hair_style="short", hat="peaked", top="#34495e",
                  top_style="uniform", legs="#2c3e50", buttons="#d8b64a", moustache=True, build=1.12),
    "vintner": dict(skin="#f0cfb0", hair="#2a1812", hair_style="bun", top="#7b1e3a", top_style="dress",
                    legs="#7b1e3a", skirt="long", skirt_colour="#7b1e3a", shoes="#2a1a14", build=0.9,
                    collar="#e8e0d0"),
    "cellarman": dict(skin="#d9a982", hair="#a9a59c", hair_style="short", hat="flat_cap", top="#6b4f2e",
                      top_style="vest", shirt="#d8c9a3", legs="#5b5a3c", shoes="#3b2a1c", beard=True,
                      lean=-6.0, build=0.98),
    "foreman": dict(skin="#d7a57c", hair="#2a2420", hair_style="short", hat="helmet", top="#3f6fa0",
                    top_style="overalls", shirt="#c9c3b4", legs="#3f6fa0", shoes="#3a2a1a", build=1.15),
    "baker": dict(skin="#efcaa8", hair="#4a2c1c", hair_style="bob", hat="headscarf", top="#f2efe8",
                  top_style="chef", legs="#7a5a40", apron="#fbfaf6", shoes="#3a2a20", build=0.95,
                  scarf=None, buttons="#c8423b"),
    "editor": dict(skin="#e6c09c", hair="#5a4a3e", hair_style="receding", top="#6d6f73", top_style="waistcoat",
                   shirt="#f3f1ea", tie="#7a2630", legs="#5c4632", glasses=True, build=1.02),
    "teamaster": dict(skin="#ddb28c", hair="#b9b6ae", hair_style="bald", top="#4a6b5a", top_style="gown",
                      legs="#4a6b5a", skirt="long", skirt_colour="#4a6b5a", shoes="#1e1e1e", beard=True,
                      glasses=True, buttons="#c9b98a"),
    "vendor": dict(skin="#e5b994", hair="#3b3230", hair_style="permed", top="#d2556b", top_style="blouse",
                   shirt="#d2556b", legs="#4e4a5a", apron="#5b7fa6", shoes="#2a2a2a", build=1.18),
    # The master of the barge Swallow: flat cap, oilskin smock, a red neckerchief, rubber boots.
    "bargeman": dict(skin="#c9925f", hair="#2b2520", hair_style="short", hat="flat_cap", top="#5b6a4c",
                     top_style="tunic", shirt="#d8cfb6", legs="#3b3a35", shoes="#121214", moustache=True,
                     scarf="#9a3b2a", build=1.08, lean=-3.0),
    # The land company's site warden: a big man in a charcoal work jacket with the heron badge.
    "warden": dict(skin="#e1b48c", hair="#2a201a", hair_style="short", top="#4a4f58", top_style="jacket",
                   shirt="#e6dcc2", legs="#4a4036", shoes="#2a1c14", buttons="#4a3a26", badge="#f2efe4",
                   build=1.22),
    "architect": dict(skin="#ecc9a6", hair="#111015", hair_style="slick", top="#b8b8b0", top_style="jacket",
                      shirt="#ffffff", tie="#6a1c28", legs="#a9a9a1", shoes="#3b2418", build=1.0,
                      buttons="#6b6b66"),
    # Passers-by.
    "walker_a": dict(skin="#c89468", hair="#1d1a18", hair_style="short", hat="straw", top="#5d7486",
                     top_style="tunic", legs="#4b5561", shoes="#3a3028", build=1.05),
    "walker_b": dict(skin="#f2d2b2", hair="#2b1a12", hair_style="braid", top="#e58fa5", top_style="blouse",
                     shirt="#e58fa5", legs="#f2d2b2", skirt="long", skirt_colour="#e7c44d", shoes="#6a3b2a",
                     build=0.86),
    "walker_c": dict(skin="#e3bd9a", hair="#cfcac0", hair_style="short", hat="fedora", top="#7a5b3a",
                     top_style="coat", legs="#4a4036", skirt="coat", skirt_colour="#7a5b3a", moustache=True,
                     lean=-4.0, buttons="#3f2e1e"),
    "walker_d": dict(skin="#e0b48e", hair="#241c18", hair_style="short", hat="peaked", top="#3d6b3a",
                     top_style="uniform", legs="#2f4f2d", buttons="#c9b24a", strap="#5a3a1e", build=1.0),
}


def look(name):
    spec = dict(BASE)
    spec.update(CHARACTERS[name])
    for key in ("skin", "hair", "top", "shirt", "legs", "shoes"):
        spec[key] = rgb(spec[key])
    for key in ("tie", "skirt_colour", "scarf", "apron", "strap", "buttons", "collar", "sleeve", "badge"):
        if spec[key]:
            spec[key] = rgb(spec[key])
    if not spec["sleeve"]:
        spec["sleeve"] = spec["shirt"] if spec["top_style"] in ("vest", "waistcoat", "overalls") else spec["top"]
    return spec


# --------------------------------------------------------------------------------------------
# Drawing
# --------------------------------------------------------------------------------------------

class Canvas:
    """A part's picture in skeleton units: box (x0, y0, x1, y1), y up, the bone at (0, 0)."""

    def __init__(self, box):
        self.box = box
        x0, y0, x1, y1 = box
        self.k = ATLAS_SCALE * SUPERSAMPLE
        self.w = int(math.ceil((x1 - x0) * self.k))
        self.h = int(math.ceil((y1 - y0) * self.k))
        self.image = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def p(self, x, y):
        x0, _, _, y1 = self.box
        return ((x - x0) * self.k, (y1 - y) * self.k)

    def poly(self, points, fill, outline=None, width=3.0):
        pts = [self.p(x, y) for x, y in points]
        self.draw.polygon(pts, fill=fill + (255,))
        if outline:
            self.draw.line(pts + [pts[0]], fill=outline + (255,), width=max(1, int(width * self.k)), joint="curve")

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=3.0):
        (ax, ay), (bx, by) = self.p(cx - rx, cy + ry), self.p(cx + rx, cy - ry)
        self.draw.ellipse([ax, ay, bx, by], fill=fill + (255,),
                          outline=(outline + (255,)) if outline else None,
                          width=max(1, int(width * self.k)) if outline else 0)

    def line(self, points, colour, width):
        pts = [self.p(x, y) for x, y in points]
        self.draw.line(pts, fill=colour + (255,), width=max(1, int(width * self.k)), joint="curve")

    def picture(self):
        w = max(1, int(round(self.w / SUPERSAMPLE)))
        h = max(1, int(round(self.h / SUPERSAMPLE)))
        return self.image.resize((w, h), Image.BOX)


def ink(colour):
    return shade(colour, 0.45)


def limb(length, w0, w1, colour, cuff=None, back=False):
    """A limb along +x from the joint at (0, 0): rounded ends, a shaded lower edge."""
    r0, r1 = w0 / 2, w1 / 2
    c = Canvas((-r0 - 4, -r0 - 4, length + r1 + 4, r0 + 4))
    base = shade(colour, 0.8) if back else colour
    dark = shade(base, 0.78)
    outline = ink(base)
    c.ellipse(0, 0, r0, r0, base, outline)
    c.ellipse(length, 0, r1, r1, base, outline)
    c.poly([(0, r0), (length, r1), (length, -r1), (0, -r0)], base)
    c.poly([(0, -r0 * 0.15), (length, -r1 * 0.15), (length, -r1), (0, -r0)], dark)
    c.line([(0, r0), (length, r1)], outline, 3)
    c.line([(0, -r0), (length, -r1)], outline, 3)
    if cuff:
        cuffc = shade(cuff, 0.8) if back else cuff
        c.poly([(length - 18, r1), (length + 2, r1), (length + 2, -r1), (length - 18, -r1)], cuffc, ink(cuffc), 2)
    return c


def hand(skin, back=False):
    base = shade(skin, 0.82) if back else skin
    c = Canvas((-30, -30, 62, 30))
    c.ellipse(22, 0, 30, 24, base, ink(base))
    c.ellipse(34, 14, 13, 9, shade(base, 1.05), ink(base), 2)  # thumb
    return c


def shoe(colour, back=False):
    base = shade(colour, 0.8) if back else colour
    c = Canvas((-40, -40, 110, 24))
    c.poly([(-30, 18), (30, 18), (62, 4), (96, -8), (100, -26), (-32, -26)], base, ink(base))
    c.poly([(-34, -26), (102, -26), (102, -36), (-34, -36)], shade(base, 0.6))
    c.ellipse(70, -6, 16, 7, shade(base, 1.35))
    return c


def thigh(spec, back):
    colour = spec["legs"] if not spec["skirt"] else spec["legs"]
    w = 86 * (0.9 + 0.1 * spec["build"])
    return limb(THIGH, w, w * 0.82, colour, back=back)


def shin(spec, back):
    w = 70 * (0.9 + 0.1 * spec["build"])
    cuff = None
    if spec["top_style"] == "tunic":
        cuff = spec["skin"]  # rolled trousers show the ankle
    return limb(SHIN, w, w * 0.8, spec["legs"], cuff=cuff, back=back)


def upper_arm(spec, back):
    w = 62 * (0.9 + 0.12 * spec["build"])
    return limb(UPPER_ARM, w, w * 0.88, spec["sleeve"], back=back)


def forearm(spec, back):
    w = 54 * (0.9 + 0.12 * spec["build"])
    cuff = spec["shirt"] if spec["top_style"] in ("jacket", "coat", "uniform") else None
    if spec["top_style"] in ("vest", "overalls", "tunic"):
        cuff = spec["skin"]
    return limb(FOREARM, w, w * 0.86, spec["sleeve"], cuff=cuff, back=back)


def torso(spec):
    b = spec["build"]
    top, shirt = spec["top"], spec["shirt"]
    hw, ww, cw, sw = 84 * b, 76 * b, 92 * b, 96 * b  # half widths: hip, waist, chest, shoulders
    c = Canvas((-sw - 30, -70, sw + 30, NECK_Y + 30))
    legs = spec["legs"]
    # Pelvis: the trousers between the legs (a skirt covers it).
    if not spec["skirt"]:
        c.poly([(-hw, 40), (hw, 40), (hw * 0.95, -55), (-hw * 0.95, -55)], legs, ink(legs))
    body = [(-hw, 30), (-ww, 150), (-cw, 270), (-sw, SHOULDER_Y), (-sw * 0.5, NECK_Y),
            (sw * 0.5, NECK_Y), (sw, SHOULDER_Y), (cw, 270), (ww, 150), (hw, 30)]
    style = spec["top_style"]
    if style in ("jacket", "coat", "uniform", "chef", "tunic", "gown"):
        body = [(x, y - 40) if y == 30 else (x, y) for x, y in body]  # longer hem
    c.poly(body, top, ink(top))
    # Shaded back (left) side.
    c.poly([(-hw, body[0][1]), (-ww, 150), (-cw, 270), (-sw, SHOULDER_Y), (-sw * 0.6, SHOULDER_Y),
            (-cw * 0.62, 270), (-ww * 0.6, 150), (-hw * 0.62, body[0][1])], shade(top, 0.82))
    if style in ("jacket", "coat", "uniform"):
        # Shirt V and lapels towards the front (right).
        c.poly([(sw * 0.12, NECK_Y), (sw * 0.55, NECK_Y), (sw * 0.42, 215)], shirt, ink(shirt), 2)
        if spec["tie"]:
            tie = spec["tie"]
            c.poly([(sw * 0.3, NECK_Y - 8), (sw * 0.42, NECK_Y - 8), (sw * 0.44, 240), (sw * 0.36, 222),
                    (sw * 0.28, 240)], tie, ink(tie), 2)
        lapel = shade(top, 0.72)
        c.poly([(sw * 0.08, NECK_Y), (sw * 0.2, NECK_Y), (sw * 0.42, 215), (sw * 0.34, 200)], lapel)
        c.poly([(sw * 0.55, NECK_Y), (sw * 0.66, NECK_Y - 4), (sw * 0.46, 208), (sw * 0.42, 215)], lapel)
        c.line([(sw * 0.42, 215), (sw * 0.4, body[0][1] + 4)], ink(top), 3)
        if style == "uniform":
            c.poly([(-cw, 120), (ww * 1.02, 120), (ww * 1.02, 96), (-cw, 96)], shade(top, 0.6))  # belt
            c.poly([(ww * 0.2, 124), (ww * 0.44, 124), (ww * 0.44, 92), (ww * 0.2, 92)], spec["buttons"])
    elif style == "sailor":
        collar = spec["collar"]
        c.poly([(-sw * 0.9, SHOULDER_Y + 8), (-sw * 0.5, NECK_Y), (sw * 0.5, NECK_Y), (sw * 0.9, SHOULDER_Y - 4),
                (sw * 0.42, 228)], collar, ink(collar), 2)
        c.poly([(sw * 0.3, NECK_Y - 6), (sw * 0.52, NECK_Y - 6), (sw * 0.42, 238)], top)
        c.poly([(sw * 0.32, 236), (sw * 0.52, 236), (sw * 0.42, 206)], rgb("#b8323a"), ink(rgb("#b8323a")), 2)
    elif style in ("vest", "waistcoat"):
        c.poly([(-sw * 0.5, NECK_Y), (sw * 0.5, NECK_Y), (sw, SHOULDER_Y), (sw * 0.7, SHOULDER_Y - 10),
                (-sw * 0.7, SHOULDER_Y - 10), (-sw, SHOULDER_Y)], shirt, ink(shirt), 2)
        c.poly([(sw * 0.18, SHOULDER_Y - 4), (sw * 0.52, SHOULDER_Y - 8), (sw * 0.44, 190)], shirt)
        if spec["tie"]:
            tie = spec["tie"]
            c.poly([(sw * 0.26, NECK_Y - 6), (sw * 0.5, NECK_Y + 6), (sw * 0.5, NECK_Y - 22), (sw * 0.26, NECK_Y - 12)],
                   tie, ink(tie), 2)  # bow tie
        for i in range(3):
            c.ellipse(sw * 0.45, 170 + i * 38, 6, 6, shade(top, 0.55))
    elif style == "overalls":
        c.poly([(-sw * 0.5, NECK_Y), (sw * 0.5, NECK_Y), (sw, SHOULDER_Y), (cw * 0.98, 220), (-cw * 0.98, 220),
                (-sw, SHOULDER_Y)], shirt, ink(shirt), 2)
        c.poly([(-cw * 0.6, 232), (cw * 0.75, 232), (cw * 0.7, 170), (-cw * 0.6, 170)], top, ink(top), 2)
        c.line([(cw * 0.55, 232), (sw * 0.35, NECK_Y - 4)], shade(top, 0.8), 12)
        c.line([(-cw * 0.4, 232), (-sw * 0.35, NECK_Y - 4)], shade(top, 0.7), 12)
        c.ellipse(cw * 0.5, 222, 7, 7, rgb("#d9c27a"))
    elif style == "dress":
        collar = spec["collar"]
        c.poly([(-sw * 0.45, NECK_Y), (sw * 0.45, NECK_Y), (sw * 0.4, NECK_Y - 24), (-sw * 0.4, NECK_Y - 24)],
               shade(top, 0.75))
        c.line([(sw * 0.1, NECK_Y - 18), (sw * 0.55, NECK_Y - 60), (sw * 0.9, SHOULDER_Y - 30)], shade(top, 0.7), 4)
        for i in range(7):  # pearls
            c.ellipse(-sw * 0.3 + i * sw * 0.12, NECK_Y - 34 - 10 * math.sin(i / 6 * math.pi), 6, 6, collar)
    elif style == "gown":
        c.line([(sw * 0.05, NECK_Y - 4), (sw * 0.6, SHOULDER_Y - 40), (sw * 0.7, 200)], shade(top, 0.6), 5)
        for i in range(4):
            c.ellipse(sw * 0.62, SHOULDER_Y - 52 - i * 40, 7, 5, spec["buttons"])
    elif style == "chef":
        for i in range(2):
            for j in range(3):
                c.ellipse(sw * (0.1 + 0.35 * i), 290 - j * 50, 6, 6, spec["buttons"])
    elif style == "blouse":
        shirt2 = spec["shirt"]
        c.poly([(sw * 0.05, NECK_Y), (sw * 0.5, NECK_Y), (sw * 0.3, NECK_Y - 50)], shade(shirt2, 1.08), ink(top), 2)
    elif style == "tunic":
        c.line([(sw * 0.1, NECK_Y - 4), (sw * 0.5, 200), (sw * 0.5, 0)], shade(top, 0.65), 4)
        for i in range(3):
            c.poly([(sw * 0.44, 260 - i * 60), (sw * 0.66, 260 - i * 60), (sw * 0.66, 252 - i * 60),
                    (sw * 0.44, 252 - i * 60)], shade(top, 0.55))
    if spec["buttons"] and style in ("jacket", "coat"):
        for i in range(2 if style == "jacket" else 3):
            c.ellipse(sw * 0.44, 180 - i * 48, 7, 7, spec["buttons"])
    if spec["apron"]:
        ap = spec["apron"]
        c.poly([(-cw * 0.3, 250), (cw * 0.92, 250), (hw * 1.1, -40), (-hw * 0.4, -40)], ap, ink(ap), 2)
        c.line([(-cw * 0.3, 250), (-sw * 0.2, NECK_Y)], shade(ap, 0.85), 6)
    if spec["scarf"]:
        sc = spec["scarf"]
        c.poly([(-sw * 0.55, NECK_Y + 8), (sw * 0.6, NECK_Y + 8), (sw * 0.62, NECK_Y - 30), (-sw * 0.5, NECK_Y - 26)],
               sc, ink(sc), 2)
        c.poly([(sw * 0.3, NECK_Y - 20), (sw * 0.56, NECK_Y - 24), (sw * 0.62, 220), (sw * 0.4, 226)], shade(sc, 0.9),
               ink(sc), 2)
    if spec["strap"]:
        st = spec["strap"]
        c.line([(-sw * 0.7, SHOULDER_Y + 4), (cw * 0.9, 60)], st, 14)
    if spec["badge"]:  # a round company badge on the chest, a heron drawn on it
        bd = spec["badge"]
        c.ellipse(cw * 0.72, 262, 16, 16, bd, ink(bd), 2)
        c.line([(cw * 0.64, 254), (cw * 0.72, 268), (cw * 0.82, 270)], rgb("#2f6f78"), 3)
    return c


def skirt(spec):
    kind = spec["skirt"]
    colour = spec["skirt_colour"]
    b = spec["build"]
    top_w = 86 * b
    if kind == "knee":
        length, flare = 270, 1.5
    elif kind == "long":
        length, flare = 440, 1.35
    else:  # a long coat's skirts, open at the front
        length, flare = 300, 1.3
    c = Canvas((-top_w * flare - 20, -length - 20, top_w * flare + 20, 80))
    pts = [(-top_w, 60), (top_w, 60), (top_w * flare, -length), (-top_w * flare, -length)]
    c.poly(pts, colour, ink(colour))
    c.poly([(-top_w, 60), (-top_w * 0.4, 60), (-top_w * flare * 0.45, -length), (-top_w * flare, -length)],
           shade(colour, 0.82))
    if kind == "knee":
        for i in range(1, 5):  # pleats
            x = -top_w + i * top_w * 2 / 5
            c.line([(x, 40), (x * flare, -length + 6)], shade(colour, 0.75), 3)
    if kind == "coat":
        c.line([(top_w * 0.45, 60), (top_w * flare * 0.62, -length + 4)], ink(colour), 4)
    return c


def head(spec):
    skin, hair = spec["skin"], spec["hair"]
    c = Canvas((-95, -20, 110, 205))
    # Neck.
    c.poly([(-20, -10), (24, -10), (22, 60), (-18, 60)], shade(skin, 0.85), ink(skin), 2)
    style = spec["hair_style"]
    if style in ("bob", "braid", "ponytail", "permed") or style == "bun":
        c.ellipse(-14, 96, 66, 72, shade(hair, 0.9), ink(hair))  # hair behind the face
    if style == "bob":
        c.poly([(-78, 110), (-70, 30), (-20, 30), (-20, 110)], shade(hair, 0.9), ink(hair))
    face_cx, face_cy = 8, 92
    c.ellipse(face_cx, face_cy, 58, 66, skin, ink(skin))
    c.ellipse(face_cx - 22, face_cy - 4, 34, 52, shade(skin, 0.93))  # soft shadow on the far cheek
    c.ellipse(face_cx + 6, face_cy, 48, 60, skin)
    # Nose, ear, eye, brow.
    c.poly([(58, 102), (74, 78), (58, 72)], skin, ink(skin), 2)
    c.ellipse(-16, 90, 12, 17, shade(skin, 0.88), ink(skin), 2)
    c.line([(26, 118), (50, 120)], shade(hair, 1.0) if style != "bald" else shade(skin, 0.6), 5)
    if spec["glasses"]:
        c.ellipse(40, 100, 15, 13, skin, rgb("#2a2a2a"), 3)
        c.line([(24, 102), (-10, 104)], rgb("#2a2a2a"), 3)
    if spec["moustache"]:
        grey = spec["hair"]
        c.poly([(34, 66), (62, 70), (66, 60), (40, 58)], grey, ink(grey), 2)
    if spec["beard"]:
        grey = spec["hair"]
        c.poly([(0, 60), (20, 34), (50, 30), (60, 48), (58, 60), (40, 52), (20, 56)], grey, ink(grey), 2)
    # Hair on top.
    if style in ("short", "side_part", "slick"):
        pts = [(-52, 110), (-50, 140), (-30, 160), (0, 168), (34, 164), (58, 146), (64, 124), (52, 132),
               (30, 140), (0, 136), (-20, 124), (-30, 98), (-44, 84)]
        if style == "side_part":
            pts[6] = (66, 118)
        c.poly(pts, hair, ink(hair))
        c.line([(-6, 160), (20, 150)] if style == "side_part" else [(-20, 150), (10, 156)], shade(hair, 1.6), 3)
    elif style == "receding":
        c.poly([(-52, 120), (-40, 146), (-14, 156), (-24, 132), (-34, 98), (-48, 86)], hair, ink(hair))
    elif style == "bald":
        c.poly([(-52, 112), (-40, 112), (-30, 86), (-44, 80)], hair, ink(hair))
    elif style in ("bob", "permed", "braid", "ponytail", "bun"):
        pts = [(-60, 80), (-58, 130), (-36, 160), (0, 170), (38, 164), (62, 142), (68, 118), (50, 130),
               (20, 138), (-10, 130), (-30, 110), (-36, 76)]
        c.poly(pts, hair, ink(hair))
        if style == "permed":
            for i in range(6):
                c.ellipse(-50 + i * 20, 150 + 8 * math.sin(i), 16, 14, hair, ink(hair), 2)
        if style == "bun":
            c.ellipse(-54, 150, 30, 28, hair, ink(hair))
        if style == "braid":
            for i in range(5):
                c.ellipse(-58 - i * 2, 60 - i * 26, 14, 16, hair, ink(hair), 2)
    hat = spec["hat"]
    if hat == "peaked":
        colour = spec["top"]
        c.poly([(-56, 140), (-52, 182), (40, 186), (60, 150)], colour, ink(colour))
        c.poly([(20, 146), (96, 140), (90, 130), (20, 134)], rgb("#1b1b1b"))
        c.poly([(-56, 150), (60, 156), (60, 142), (-56, 138)], shade(colour, 0.6))
        c.ellipse(36, 166, 8, 8, rgb("#d8b64a"))
    elif hat == "flat_cap":
        colour = rgb("#5a4a38")
        c.poly([(-58, 138), (-40, 172), (30, 176), (70, 150), (88, 138), (40, 136)], colour, ink(colour))
    elif hat == "helmet":
        colour = rgb("#e0b020")
        c.poly([(-66, 136), (-58, 170), (-30, 192), (10, 198), (48, 186), (66, 160), (70, 136)], colour, ink(colour))
        c.poly([(-76, 140), (88, 140), (88, 128), (-76, 128)], shade(colour, 0.8), ink(colour), 2)
    elif hat == "straw":
        colour = rgb("#d8c07a")
        c.poly([(-92, 136), (8, 200), (104, 136)], colour, ink(colour))
        c.line([(-60, 150), (76, 150)], shade(colour, 0.75), 4)
    elif hat == "fedora":
        colour = rgb("#5b4330")
        c.poly([(-52, 144), (-46, 186), (0, 178), (44, 188), (54, 144)], colour, ink(colour))
        c.poly([(-82, 148), (86, 148), (80, 136), (-76, 136)], shade(colour, 0.8), ink(colour), 2)
        c.poly([(-50, 158), (52, 158), (53, 146), (-51, 146)], rgb("#2a1f18"))
    elif hat == "headscarf":
        colour = rgb("#c8423b")
        c.poly([(-64, 120), (-54, 160), (-20, 176), (24, 176), (58, 156), (66, 128), (40, 138), (-30, 130)],
               colour, ink(colour))
        c.poly([(-64, 120), (-92, 92), (-76, 86), (-56, 110)], colour, ink(colour))
    return c


def hair_back(spec):
    hair = spec["hair"]
    c = Canvas((-130, -150, 20, 60))
    c.ellipse(-40, 30, 22, 18, shade(hair, 0.9), ink(hair))
    c.poly([(-56, 24), (-30, 24), (-60, -120), (-94, -110)], hair, ink(hair))
    c.ellipse(-30, 30, 10, 10, rgb("#c8323a"))  # ribbon
    return c


def eye(open_):
    """The eye, in the head's space: open, or shut for a blink."""
    c = Canvas((26, 88, 50, 112))
    if open_:
        c.ellipse(38, 100, 6, 8, rgb("#1d1816"))
        c.ellipse(40, 102, 2, 2, (250, 250, 250))
    else:
        c.line([(31, 100), (38, 97), (45, 100)], rgb("#1d1816"), 3)
    return c


def mouth(open_):
    c = Canvas((-24, -24, 24, 24))
    if open_:
        c.ellipse(0, -2, 13, 11, rgb("#5a1d1d"), rgb("#3a1010"), 2)
        c.ellipse(0, -8, 8, 4, rgb("#c85a5a"))
    else:
        c.line([(-12, 2), (0, -1), (12, 2)], rgb("#7a3a32"), 4)
    return c


# --------------------------------------------------------------------------------------------
# Rig and animations
# --------------------------------------------------------------------------------------------

BONES = [
    # name, parent, x, y, rotation
    ("root", None, 0, 0, 0),
    ("hip", "root", 0, HIP_Y, 0),
    ("torso", "hip", 0, 0, 0),
    ("head", "torso", 6, NECK_Y, 0),
    ("mouth", "head", 44, 58, 0),
    ("left_upper_arm", "torso", -12, SHOULDER_Y, -92),
    ("left_forearm", "left_upper_arm", UPPER_ARM, 0, 6),
    ("left_hand", "left_forearm", FOREARM, 0, 0),
    ("right_upper_arm", "torso", 6, SHOULDER_Y, -92),
    ("right_forearm", "right_upper_arm", UPPER_ARM, 0, 6),
    ("right_hand", "right_forearm", FOREARM, 0, 0),
    ("left_thigh", "hip", -10, 0, -91),
    ("left_shin", "left_thigh", THIGH, 0, 0),
    ("left_foot", "left_shin", SHIN, 0, 91),
    ("right_thigh", "hip", 10, 0, -89),
    ("right_shin", "right_thigh", THIGH, 0, 0),
    ("right_foot", "right_shin", SHIN, 0, 89),
]


def setup_of(name):
    for b in BONES:
        if b[0] == name:
            return b
    raise KeyError(name)


def cycle(keys, duration):
    """keys: [(frame, value)], closed into a loop by repeating the first at `duration`."""
    out = [{"frame": f, "angle": round(v, 2), "tween": "smooth"} for f, v in keys]
    out.append({"frame": duration, "angle": round(keys[0][1], 2)})
    return out


def shifted(keys, duration, offset):
    return sorted(((f + offset) % duration, v) for f, v in keys)


def leg_cycle(duration, thigh, shin, foot):
    """One leg's keys from phase tables given as fractions of the cycle."""
    def scale(table):
        return [(int(round(p * duration)), v) for p, v in table]
    return scale(thigh), scale(shin), scale(foot)


def bone_line(name, rotate=None, translate=None, scale=None):
    line = {"name": name}
    if rotate is not None:
        line["rotate"] = rotate
    if translate is not None:
        line["translate"] = translate
    if scale is not None:
        line["scale"] = scale
    return line


def gait(duration, thigh, shin, foot, arm, forearm, bob, lean, head_nod):
    t, s, f = leg_cycle(duration, thigh, shin, foot)
    half = duration // 2
    bones = []
    for side, offset in (("right", 0), ("left", half)):
        bones.append(bone_line(side + "_thigh", cycle(shifted(t, duration, offset), duration)))
        bones.append(bone_line(side + "_shin", cycle(shifted(s, duration, offset), duration)))
        bones.append(bone_line(side + "_foot", cycle(shifted(f, duration, offset), duration)))
        # Arms swing against the leg of their side.
        a = [(0, -arm), (half, arm)]
        fa = [(0, forearm[0]), (half, forearm[1])]
        bones.append(bone_line(side + "_upper_arm", cycle(shifted(a, duration, offset), duration)))
        bones.append(bone_line(side + "_forearm", cycle(shifted(fa, duration, offset), duration)))
    q = duration // 4
    bob_keys = []
    for i in range(4):
        y = -bob if i % 2 == 0 else bob
        bob_keys.append({"frame": i * q, "x": 0, "y": y, "tween": "smooth"})
    bob_keys.append({"frame": duration, "x": 0, "y": -bob})
    bones.append(bone_line("hip", translate=bob_keys))
    bones.append(bone_line("torso", [{"frame": 0, "angle": lean}]))
    bones.append(bone_line("head", cycle([(0, -head_nod), (q, head_nod), (2 * q, -head_nod), (3 * q, head_nod)],
                                         duration)))
    return bones


def animations(spec, hero, rect_height):
    lean = spec["lean"]
    anims = []
    # Standing: breathing and a little sway.
    anims.append({
        "name": "steady", "duration": 72, "fadeInTime": 0.3,
        "bones": [
            bone_line("torso", cycle([(0, lean), (36, lean + 1.2)], 72)),
            bone_line("head", cycle([(0, 0), (36, -1.5)], 72)),
            bone_line("hip", translate=[{"frame": 0, "x": 0, "y": 0, "tween": "smooth"},
                                        {"frame": 36, "x": 0, "y": -3, "tween": "smooth"},
                                        {"frame": 72, "x": 0, "y": 0}]),
            bone_line("right_upper_arm", cycle([(0, 0), (36, 2)], 72)),
            bone_line("left_upper_arm", cycle([(0, 1), (36, -1)], 72)),
            bone_line("right_forearm", [{"frame": 0, "angle": 4}]),
            bone_line("left_forearm", [{"frame": 0, "angle": 4}]),
        ],
    })
    # Walking: 2 units a frame at 60 frames a second; a step every 0.6 s.
    walk_len = 28
    anims.append({
        "name": "walk", "duration": walk_len, "fadeInTime": 0.2,
        "bones": gait(walk_len,
                      thigh=[(0, 24), (0.25, 8), (0.5, -20), (0.75, 4)],
                      shin=[(0, -4), (0.25, -8), (0.5, -18), (0.68, -58), (0.85, -30)],
                      foot=[(0, 12), (0.25, 0), (0.5, -22), (0.7, -8)],
                      arm=20, forearm=(6, 26), bob=7, lean=lean - 2, head_nod=1.5),
    })
    # Running: twice the pace, a forward lean and bent arms.
    run_len = 16
    anims.append({
        "name": "run", "duration": run_len, "fadeInTime": 0.2,
        "bones": gait(run_len,
                      thigh=[(0, 34), (0.25, 8), (0.5, -26), (0.75, 18)],
                      shin=[(0, -16), (0.25, -34), (0.5, -24), (0.7, -95), (0.88, -55)],
                      foot=[(0, 10), (0.25, -6), (0.5, -30), (0.75, -10)],
                      arm=38, forearm=(70, 90), bob=14, lean=lean - 10, head_nod=2),
    })
    # Talking: the mouth moves (the game masks "talk" to the mouth bone); played on its own
    # it also nods and gestures a little.
    anims.append({
        "name": "talk", "duration": 12, "fadeInTime": 0.1,
        "bones": [
            bone_line("mouth", scale=[{"frame": 0, "x": 1, "y": 1, "tween": "smooth"},
                                      {"frame": 4, "x": 1.12, "y": 1.5, "tween": "smooth"},
                                      {"frame": 8, "x": 0.95, "y": 0.8, "tween": "smooth"},
                                      {"frame": 12, "x": 1, "y": 1}]),
            bone_line("head", cycle([(0, 0), (6, -2)], 12)),
            bone_line("right_upper_arm", [{"frame": 0, "angle": 14}]),
            bone_line("right_forearm", cycle([(0, 50), (6, 58)], 12)),
            bone_line("torso", [{"frame": 0, "angle": lean}]),
        ],
    })
    # Thinking: hand to the chin.
    anims.append({
        "name": "think", "duration": 48, "fadeInTime": 0.3,
        "bones": [
            bone_line("right_upper_arm", [{"frame": 0, "angle": 40}]),
            bone_line("right_forearm", cycle([(0, 118), (24, 122)], 48)),
            bone_line("head", cycle([(0, -6), (24, -8)], 48)),
            bone_line("torso", [{"frame": 0, "angle": lean}]),
        ],
    })
    # Nodding, once.
    anims.append({
        "name": "nod", "duration": 24, "playTimes": 1, "fadeInTime": 0.1,
        "bones": [bone_line("head", [{"frame": 0, "angle": 0, "tween": "smooth"}, {"frame": 6, "angle": -12,
                                                                                  "tween": "smooth"},
                                     {"frame": 12, "angle": 0, "tween": "smooth"}, {"frame": 18, "angle": -10,
                                                                                    "tween": "smooth"},
                                     {"frame": 24, "angle": 0}]),
                  bone_line("torso", [{"frame": 0, "angle": lean}])],
    })
    # Surprise: a start backwards with the arms up a little.
    anims.append({
        "name": "surprise", "duration": 36, "playTimes": 1, "fadeInTime": 0.1,
        "bones": [
            bone_line("torso", [{"frame": 0, "angle": lean, "tween": "smooth"}, {"frame": 6, "angle": lean + 8},
                                {"frame": 30, "angle": lean + 6, "tween": "smooth"}, {"frame": 36, "angle": lean}]),
            bone_line("head", [{"frame": 0, "angle": 0, "tween": "smooth"}, {"frame": 6, "angle": 10}]),
            bone_line("right_upper_arm", [{"frame": 0, "angle": 0, "tween": "smooth"}, {"frame": 6, "angle": 50}]),
            bone_line("right_forearm", [{"frame": 0, "angle": 0, "tween": "smooth"}, {"frame": 6, "angle": 70}]),
            bone_line("left_upper_arm", [{"frame": 0, "angle": 0, "tween": "smooth"}, {"frame": 6, "angle": 40}]),
            bone_line("left_forearm", [{"frame": 0, "angle": 0, "tween": "smooth"}, {"frame": 6, "angle": 60}]),
        ],
    })
    # A blink near the end of every standing loop; the other body animations open the eyes, so
    # one that starts mid-blink never keeps them shut.
    for anim in anims:
        keys = [{"frame": 0, "index": 0}]
        if anim["name"] == "steady":
            keys += [{"frame": 64, "index": 1}, {"frame": 68, "index": 0}]
        anim["slots"] = [{"name": "eye", "display": keys}]
    if hero:
        up, fore = show_pose((0.68 * AABB_WIDTH, 0.6 * rect_height))
        anims.append({
            "name": "show", "duration": 48, "fadeInTime": 0.2,
            "bones": [
                bone_line("right_upper_arm", cycle([(0, up), (24, up + 1.5)], 48)),
                bone_line("right_forearm", cycle([(0, fore), (24, fore - 1.5)], 48)),
                bone_line("right_hand", [{"frame": 0, "angle": 20}]),
            ],
        })
    return anims


def show_pose(target):
    """Rotations (offsets from the setup pose) that put the right hand on `target`, where the
    game draws the evidence picture: (0.68, 0.6) of the armature rectangle."""
    _, _, sx, sy, _ = setup_of("right_upper_arm")
    shoulder = (sx, HIP_Y + sy)
    reach = FOREARM + 22  # the hand's middle lies a little past the wrist
    dx, dy = target[0] - shoulder[0], target[1] - shoulder[1]
    d = min(math.hypot(dx, dy), UPPER_ARM + reach - 1)
    # Law of cosines, elbow below the line from shoulder to hand.
    cos_elbow = (UPPER_ARM ** 2 + reach ** 2 - d ** 2) / (2 * UPPER_ARM * reach)
    elbow = math.degrees(math.acos(max(-1, min(1, cos_elbow))))
    cos_a = (UPPER_ARM ** 2 + d ** 2 - reach ** 2) / (2 * UPPER_ARM * d)
    a = math.degrees(math.acos(max(-1, min(1, cos_a))))
    direction = math.degrees(math.atan2(dy, dx))
    upper_abs = direction - a
    fore_rel = 180 - elbow
    return upper_abs - setup_of("right_upper_arm")[4], fore_rel - setup_of("right_forearm")[4]


# --------------------------------------------------------------------------------------------
# Assembly
# --------------------------------------------------------------------------------------------

def build(name):
    spec = look(name)
    hero = name.startswith("songshan")
    parts = {}  # region name -> Canvas
    slots = []  # (slot name, bone, [region names])

    def add(slot, bone, canvases):
        names = []
        for i, c in enumerate(canvases):
            region = slot if len(canvases) == 1 else "%s_%d" % (slot, i)
            parts[region] = c
            names.append(region)
        slots.append((slot, bone, names))

    if spec["hair_style"] == "ponytail":
        add("hair_back", "head", [hair_back(spec)])
    add("left_upper_arm", "left_upper_arm", [upper_arm(spec, True)])
    add("left_forearm", "left_forearm", [forearm(spec, True)])
    add("left_hand", "left_hand", [hand(spec["skin"], True)])
    for side, back in (("left", True), ("right", False)):
        add(side + "_thigh", side + "_thigh", [thigh(spec, back)])
        add(side + "_shin", side + "_shin", [shin(spec, back)])
        add(side + "_foot", side + "_foot", [shoe(spec["shoes"], back)])
    if spec["skirt"]:
        add("skirt", "hip", [skirt(spec)])
    add("torso", "torso", [torso(spec)])
    add("head", "head", [head(spec)])
    add("eye", "head", [eye(True), eye(False)])
    add("mouth", "mouth", [mouth(False), mouth(True)])
    add("right_upper_arm", "right_upper_arm", [upper_arm(spec, False)])
    add("right_forearm", "right_forearm", [forearm(spec, False)])
    add("right_hand", "right_hand", [hand(spec["skin"], False)])

    pictures = {region: c.picture() for region, c in parts.items()}
    atlas, placement = pack(pictures)
    # The rectangle reaches from the soles to the top of the hair or hat, so that every
    # character, hatted or not, stands exactly as tall as the game asks.
    head_box = parts["head"].box
    top_px = pictures["head"].getbbox()[1]
    head_top = head_box[3] - top_px / ATLAS_SCALE
    rect_height = round(HIP_Y + NECK_Y + HEAD_SCALE * head_top, 1)

    def display(region):
        x0, y0, x1, y1 = parts[region].box
        return {"region": region, "transform": {"x": round((x0 + x1) / 2, 2), "y": round((y0 + y1) / 2, 2)}}

    bones = []
    for bname, parent, x, y, rot in BONES:
        b = {"name": bname}
        if parent:
            b["parent"] = parent
        t = {}
        if x:
            t["x"] = x
        if y:
            t["y"] = y
        if rot:
            t["rotation"] = rot
        if t:
            b["transform"] = t
        if bname == "head":
            t["scaleX"] = t["scaleY"] = HEAD_SCALE
            b["transform"] = t
        bones.append(b)
    skeleton = {
        "format": "duskfall-skeleton",
        "version": 1,
        "name": name,
        "frameRate": FRAME_RATE,
        "armatures": [{
            "name": name,
            "aabb": {"x": -AABB_WIDTH / 2, "y": 0, "width": AABB_WIDTH, "height": rect_height},
            "bones": bones,
            "slots": [{"name": s, "bone": b, "displays": [display(r) for r in regions]} for s, b, regions in slots],
            "animations": animations(spec, hero, rect_height),
        }],
    }
    tex = {
        "name": name,
        "imagePath": name + "_tex.png",
        "scale": ATLAS_SCALE,
        "width": atlas.width,
        "height": atlas.height,
        "regions": [{"name": r, "x": x, "y": y, "width": pictures[r].width, "height": pictures[r].height}
                    for r, (x, y) in sorted(placement.items())],
    }
    return skeleton, tex, atlas


def pack(pictures, width=512):
    """Shelf packing, tallest first, 2 px apart."""
    order = sorted(pictures, key=lambda r: (-pictures[r].height, r))
    placement = {}
    x = y = shelf = 0
    for r in order:
        w, h = pictures[r].size
        if x + w + 2 > width:
            x, y, shelf = 0, y + shelf + 2, 0
        placement[r] = (x + 1, y + 1)
        x += w + 2
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf + 2:
        height *= 2
    atlas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for r, (px, py) in placement.items():
        atlas.paste(pictures[r], (px, py))
    return atlas, placement


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    for name in sorted(CHARACTERS):
        skeleton, tex, atlas = build(name)
        folder = os.path.join(root, "db_resource", name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + "_ske.json"), "w", encoding="utf-8") as f:
            json.dump(skeleton, f, indent=1, ensure_ascii=False)
            f.write("\n")
        with open(os.path.join(folder, name + "_tex.json"), "w", encoding="utf-8") as f:
            json.dump(tex, f, indent=1, ensure_ascii=False)
            f.write("\n")
        atlas.save(os.path.join(folder, name + "_tex.png"), optimize=True)
        print("wrote", name)


if __name__ == "__main__":
    main()
