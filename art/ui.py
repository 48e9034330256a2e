"""Interface pictures: buttons, the joystick disc, the menu and return buttons, map tags, icon.

Every title is drawn by the game over these pictures, so they carry no text; their centres stay
plain and dark enough for the light button titles. Run: python3 art/ui.py (from the repository).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from paint import *  # noqa: E402,F401,F403

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def out(rel):
    return os.path.join(ROOT, rel)


def plate(w, h, r, face, rim, inner, glint=True):
    """A rounded plate: dark rim, a face darkening into a second colour, a thin inner line and a
    soft top sheen."""
    cv = Canvas(w, h)
    cv.rrect(2, 4, w - 2, h - 1, r, rgba(NIGHT, 110))  # drop shadow
    cv.rrect(2, 2, w - 2, h - 5, r, rgba(rim))
    fill = Canvas(w, h)
    fill.vgrad(0, 0, w, h, [(0, rgba(face[0])), (0.5, rgba(face[0])), (1, rgba(face[1]))], bands=6)
    mask = Canvas(w, h)
    mask.rrect(7, 7, w - 7, h - 10, r - 5, (255, 255, 255, 255))
    cv.img.paste(fill.img, (0, 0), mask.img.split()[3])
    cv.rrect(12, 12, w - 12, h - 15, max(2, r - 10), None, outline=rgba(inner, 150), width=2)
    if glint:
        cv.rrect(16, 14, w - 16, 14 + (h - 30) * 0.22, max(2, r - 14), rgba(WHITE, 34))
    return cv


NORMAL = dict(face=(DEEP, BLUE), rim=AMBER, inner=LAMP)
SELECTED = dict(face=((176, 94, 58), (212, 128, 70)), rim=LAMP, inner=CREAM)
CANCEL = dict(face=((120, 44, 52), (150, 60, 62)), rim=ROSE, inner=PEACH)
CANCEL_SEL = dict(face=((176, 70, 64), (206, 96, 80)), rim=CREAM, inner=CREAM)


def corner_lamps(cv, w, h, colour):
    """Little lamp-diamonds in the four corners of the large start button."""
    for x, y in ((26, 26), (w - 26, 26), (26, h - 30), (w - 26, h - 30)):
        cv.poly([(x, y - 7), (x + 7, y), (x, y + 7), (x - 7, y)], rgba(colour, 220))


def buttons():
    for name, style in (("button_normal", NORMAL), ("button_selected", SELECTED)):
        plate(350, 140, 34, **style).save(out("item/%s.png" % name))
    for name, style in (("cancel_normal", CANCEL), ("cancel_selected", CANCEL_SEL)):
        plate(360, 120, 56, **style).save(out("item/%s.png" % name))
    for name, style in (("large_normal", NORMAL), ("large_selected", SELECTED)):
        cv = plate(330, 300, 46, **style)
        corner_lamps(cv, 330, 300, style["inner"])
        cv.save(out("item/%s.png" % name))
    cv = plate(192, 192, 40, **NORMAL)
    cv.save(out("item/square.png"))


def round_button(symbol):
    s = 160
    cv = Canvas(s, s)
    c = s / 2
    cv.circle(c, c + 3, 74, rgba(NIGHT, 110))
    cv.circle(c, c, 74, rgba(AMBER))
    cv.circle(c, c, 67, rgba(DEEP))
    cv.pie(c, c, 67, 180, 360, rgba(BLUE, 150))
    cv.circle(c, c, 61, None, outline=rgba(LAMP, 140), width=2)
    ink = rgba(CREAM)
    if symbol == "menu":
        for dy in (-22, 0, 22):
            cv.rrect(c - 30, c + dy - 6, c + 30, c + dy + 6, 6, ink)
    else:  # a bent arrow pointing back
        cv.arc(c + 4, c + 6, 26, 270, 90, ink, width=12)
        cv.rect(c - 16, c - 26, c + 6, c - 14, ink)
        cv.rect(c - 16, c + 26, c + 6, c + 38, ink)
        cv.poly([(c - 40, c - 20), (c - 14, c - 44), (c - 14, c + 4)], ink)
    return cv


def joystick():
    s = 192
    cv = Canvas(s, s)
    c = s / 2
    cv.circle(c, c, 94, rgba(NIGHT, 120))
    cv.circle(c, c, 90, rgba(CREAM, 235))
    cv.circle(c, c, 78, rgba(PAPER, 255))
    cv.circle(c, c, 78, None, outline=rgba(AMBER, 255), width=5)
    cv.circle(c - 18, c - 22, 34, rgba(WHITE, 70))
    cv.circle(c, c, 20, rgba(AMBER, 150))
    return cv


def tags():
    w, h = 200, 124
    for name, face, rim in (("tag_normal", (DARKWOOD, WOOD), AMBER),
                            ("tag_selected", ((170, 92, 54), (206, 126, 66)), LAMP)):
        cv = Canvas(w, h)
        cv.rect(w / 2 - 6, 80, w / 2 + 6, h, rgba(DARKWOOD))  # post
        cv.rect(w / 2 - 6, 80, w / 2 - 1, h, rgba(shade(DARKWOOD, -0.3)))
        cv.rrect(4, 6, w - 4, 92, 14, rgba(NIGHT, 120))
        cv.rrect(4, 2, w - 4, 88, 14, rgba(rim))
        cv.rrect(9, 7, w - 9, 83, 10, rgba(face[0]))
        cv.rect(9, 60, w - 9, 83, rgba(face[1], 90))
        for x in (18, w - 18):  # nail heads
            cv.circle(x, 45, 3.5, rgba(rim))
        cv.save(out("item/%s.png" % name))


def icon():
    s = 256
    cv = Canvas(s, s)
    cv.rrect(0, 0, s, s, 52, rgba(DEEP))
    cv.vgrad(0, 0, s, s, [(0, rgba(DEEP)), (0.6, rgba(MAUVE)), (1, rgba(PEACH))], bands=7)
    mask = Canvas(s, s)
    mask.rrect(0, 0, s, s, 52, (255, 255, 255, 255))
    bg = Image.new("RGBA", cv.img.size, (0, 0, 0, 0))
    bg.paste(cv.img, (0, 0), mask.img.split()[3])
    cv.img = bg
    cv.draw = ImageDraw.Draw(cv.img)
    # roofs of the town against the sky
    cv.poly([(0, 200), (30, 176), (60, 200), (60, 256), (0, 256)], rgba(NIGHT))
    cv.poly([(150, 256), (150, 186), (190, 160), (230, 186), (230, 256)], rgba(NIGHT))
    cv.rect(200, 200, 214, 216, rgba(LAMP))
    cv.rect(170, 204, 182, 218, rgba(LAMP))
    # the street lamp
    cv.glow(108, 92, 80, LAMP, 200)
    cv.rect(102, 100, 114, 236, rgba(NIGHT))
    cv.rect(90, 232, 126, 244, rgba(NIGHT))
    cv.poly([(88, 76), (128, 76), (120, 112), (96, 112)], rgba(NIGHT))
    cv.poly([(94, 82), (122, 82), (116, 106), (100, 106)], rgba(LAMP))
    cv.poly([(84, 76), (108, 58), (132, 76)], rgba(NIGHT))
    cv.circle(58, 54, 14, rgba(CREAM))
    cv.circle(64, 50, 12, rgba(DEEP))
    m = mask.result().split()[3]
    pic = cv.result()
    pic.putalpha(Image.composite(pic.split()[3], Image.new("L", pic.size, 0), m))
    os.makedirs(out("img"), exist_ok=True)
    pic.save(out("img/icon.png"), optimize=True)


if __name__ == "__main__":
    buttons()
    round_button("menu").save(out("item/menu.png"))
    round_button("return").save(out("item/return.png"))
    joystick().save(out("item/circle.png"))
    tags()
    icon()
