"""Evidence pictures: "stuff/<id>.png" (256 x 256, the library and the hero's hand) and a smaller
"item/<id>.png" (128 x 128) of the same object. Bold shapes that still read at 0.16 of the screen
height; no writing on any of them (labels and pages carry grey lines instead of words).
Run: python3 art/evidence.py (from the repository).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from PIL import Image  # noqa: E402
from paint import *  # noqa: E402,F401,F403

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
S = 256
INK = (70, 72, 90)


def rotated(cv, angle):
    """Turns a finished canvas about its centre (keeps the canvas size)."""
    img = cv.img.rotate(angle, resample=Image.BICUBIC, center=(cv.img.width / 2, cv.img.height / 2))
    cv.img = img
    cv.draw = __import__("PIL.ImageDraw", fromlist=["Draw"]).Draw(img)
    return cv


def shadow(cv, cx, cy, rx, ry):
    cv.soft(lambda s: s.ellipse(cx, cy, rx, ry, rgba(NIGHT, 110)), 6)


def text_bars(cv, x0, y0, x1, rows, gap, colour=INK, r=None):
    r = r or rng(int(x0 * 7 + y0))
    for k in range(rows):
        w = (x1 - x0) * r.uniform(0.55, 1.0)
        cv.rrect(x0, y0 + k * gap, x0 + w, y0 + k * gap + gap * 0.4, 2, rgba(colour, 200))


def wine_label():
    cv = Canvas(S, S)
    shadow(cv, 128, 214, 90, 14)
    cv.poly([(40, 48), (216, 40), (222, 200), (60, 212), (34, 120)], rgba(CREAM))
    cv.poly([(50, 58), (206, 51), (211, 190), (66, 200), (46, 122)], rgba(PAPER))
    cv.poly([(56, 64), (200, 58), (204, 184), (70, 193), (52, 122)], rgba(CREAM))
    cv.rect(60, 70, 198, 76, rgba(WINE))
    cv.rect(66, 176, 200, 182, rgba(WINE))
    for i, (x, y) in enumerate(((128, 98), (116, 110), (140, 110), (104, 122), (128, 122), (152, 122),
                                (116, 134), (140, 134), (128, 146))):
        cv.circle(x, y, 11, rgba(WINE if i % 2 else shade(WINE, 0.2)))
    cv.ellipse(146, 84, 14, 6, rgba(GREEN))
    text_bars(cv, 84, 158, 176, 2, 10)
    cv.circle(176, 170, 30, None, outline=rgba(WINE, 120), width=5)  # a wine ring
    cv.poly([(34, 120), (46, 122), (40, 150)], rgba(PAPER))  # torn edge
    return cv


def cellar_key():
    cv = Canvas(S, S)
    shadow(cv, 128, 206, 100, 12)
    iron = (84, 86, 100)
    cv.circle(70, 110, 44, rgba(iron))
    cv.draw.ellipse([(70 - 24) * 3, (110 - 24) * 3, (70 + 24) * 3, (110 + 24) * 3], fill=(0, 0, 0, 0))
    cv.arc(70, 110, 36, 200, 320, rgba(LIGHTSTONE), 4)
    cv.rect(108, 102, 226, 120, rgba(iron))
    cv.rect(108, 102, 226, 106, rgba(LIGHTSTONE, 150))
    cv.rect(190, 120, 204, 150, rgba(iron))
    cv.rect(212, 120, 226, 160, rgba(iron))
    cv.rect(180, 120, 186, 140, rgba(iron))
    # a paper tag on a string
    cv.line([(50, 148), (60, 180), (88, 190)], rgba(PAPER), 3)
    cv.poly([(84, 178), (136, 182), (132, 216), (80, 212)], rgba(PAPER))
    cv.circle(92, 194, 4, rgba(NIGHT))
    text_bars(cv, 100, 190, 128, 2, 9)
    return cv


def boot_cast():
    """The plaster cast of a hobnailed sole: nails round the tread and the heel, and a gap in the
    heel's ring where one nail is missing (ringed in red)."""
    cv = Canvas(S, S)
    shadow(cv, 128, 220, 100, 14)
    cv.rrect(26, 40, 230, 214, 30, rgba((222, 216, 200)))
    cv.rrect(26, 40, 230, 214, 30, None, outline=rgba((190, 182, 166)), width=5)
    sole = (150, 140, 126)
    cv.ellipse(128, 94, 42, 40, rgba(sole))
    cv.ellipse(128, 176, 32, 26, rgba(sole))
    cv.rect(106, 122, 150, 160, rgba(sole))
    nail = (98, 92, 86)
    for k in range(14):  # nails round the tread
        a = math.radians(k * 360 / 14)
        cv.circle(128 + 33 * math.cos(a), 94 + 31 * math.sin(a), 4, rgba(nail))
    for k in range(7):  # nails across the middle
        cv.circle(108 + k * 6.6, 94, 3, rgba(nail))
    missing = 7
    for k in range(10):  # the heel's ring, one nail short
        a = math.radians(k * 36)
        x, y = 128 + 23 * math.cos(a), 176 + 17 * math.sin(a)
        if k == missing:
            cv.circle(x, y, 9, None, outline=rgba(RED), width=3)
        else:
            cv.circle(x, y, 4, rgba(nail))
    return rotated(cv, -8)


def ledger_page():
    cv = Canvas(S, S)
    shadow(cv, 128, 226, 90, 10)
    pts = [(50, 24), (206, 24), (206, 226), (50, 226)]
    cv.poly(pts, rgba(PAPER))
    for k in range(10):  # torn left edge
        y = 24 + k * 20
        cv.poly([(50, y), (42, y + 10), (50, y + 20)], rgba(PAPER))
    cv.rect(50, 24, 206, 44, rgba((200, 210, 196)))
    for y in range(52, 220, 14):
        cv.rect(50, y, 206, y + 1.5, rgba((150, 176, 190)))
    for x in (96, 150, 176):
        cv.rect(x, 24, x + 2, 226, rgba(RED, 170))
    r = rng(5)
    for y in range(56, 216, 14):
        cv.rect(58, y + 3, 58 + r.uniform(16, 34), y + 9, rgba(INK, 200))
        cv.rect(102, y + 3, 102 + r.uniform(20, 44), y + 9, rgba(INK, 200))
        cv.rect(180, y + 3, 180 + r.uniform(10, 22), y + 9, rgba(INK, 200))
    cv.rrect(96, 136, 204, 152, 6, None, outline=rgba(RED), width=3)  # a circled entry
    return rotated(cv, 6)


def burnt_fuse():
    cv = Canvas(S, S)
    shadow(cv, 128, 190, 100, 14)
    cv.rrect(52, 100, 204, 160, 26, rgba((232, 226, 212)))
    cv.soft(lambda s: s.ellipse(132, 128, 46, 30, rgba(NIGHT, 230)), 8)
    cv.ellipse(132, 128, 26, 18, rgba(BLACK))
    cv.line([(112, 122), (124, 132), (140, 120), (150, 134)], rgba(AMBER), 3)
    for x0 in (26, 190):
        cv.rrect(x0, 92, x0 + 40, 168, 8, rgba((190, 176, 120)))
        cv.rect(x0 + 4, 100, x0 + 36, 106, rgba(WHITE, 90))
        cv.rect(x0 + 8, 92, x0 + 12, 168, rgba(shade((190, 176, 120), -0.3)))
    return rotated(cv, 14)


def flour_receipt():
    cv = Canvas(S, S)
    shadow(cv, 128, 232, 70, 10)
    pts = [(72, 22), (184, 22), (184, 214)]
    for k in range(8):
        pts.append((184 - k * 14 - 7, 222 if k % 2 == 0 else 212))
    pts += [(72, 214)]
    cv.poly(pts, rgba(CREAM))
    cv.rect(72, 22, 184, 46, rgba((200, 210, 224)))
    text_bars(cv, 84, 60, 172, 6, 14)
    cv.rect(84, 150, 172, 152, rgba(INK))
    cv.rect(140, 160, 172, 170, rgba(INK))
    cv.circle(108, 182, 22, None, outline=rgba(RED, 210), width=5)  # stamp
    cv.circle(108, 182, 12, None, outline=rgba(RED, 210), width=3)
    return rotated(cv, -10)


def press_pass():
    cv = Canvas(S, S)
    shadow(cv, 128, 222, 90, 12)
    cv.line([(128, 10), (100, 0)], rgba(TEAL), 8)
    cv.line([(128, 10), (156, 0)], rgba(TEAL), 8)
    cv.rrect(114, 10, 142, 40, 4, rgba(LIGHTSTONE))
    cv.rrect(46, 36, 210, 214, 14, rgba(CREAM))
    cv.rrect(46, 36, 210, 82, 14, rgba(BLUE))
    cv.rect(46, 66, 210, 82, rgba(BLUE))
    cv.rrect(116, 44, 140, 54, 4, rgba(CREAM))
    cv.rect(62, 96, 122, 170, rgba((180, 190, 210)))  # the photo
    cv.circle(92, 120, 14, rgba(DUSK))
    cv.pie(92, 170, 26, 180, 360, rgba(DUSK))
    text_bars(cv, 132, 100, 196, 5, 14)
    cv.rect(62, 186, 196, 200, rgba(AMBER))
    return cv


def photo_negative():
    cv = Canvas(S, S)
    shadow(cv, 128, 200, 110, 12)
    film = (120, 74, 40)
    cv.rect(8, 76, 248, 180, rgba(film, 235))
    for x in range(14, 246, 18):
        cv.rrect(x, 82, x + 10, 92, 2, rgba(CREAM, 200))
        cv.rrect(x, 164, x + 10, 174, 2, rgba(CREAM, 200))
    for k in range(3):
        x = 16 + k * 78
        cv.rect(x, 98, x + 70, 158, rgba((200, 150, 100), 220))
        # inverted shapes: a dark sky over light roofs and a figure
        cv.poly([(x, 158), (x, 130), (x + 20, 116), (x + 40, 130), (x + 70, 120), (x + 70, 158)],
                rgba((90, 60, 40), 230))
        cv.circle(x + 50 - k * 8, 136, 6, rgba((240, 220, 190)))
        cv.rect(x + 45 - k * 8, 142, x + 55 - k * 8, 158, rgba((240, 220, 190)))
    return rotated(cv, -12)


def tea_tin():
    cv = Canvas(S, S)
    shadow(cv, 128, 226, 70, 12)
    cv.rect(72, 70, 184, 220, rgba(RED))
    cv.ellipse(128, 220, 56, 14, rgba(RED))
    cv.rect(72, 70, 92, 220, rgba(shade(RED, 0.15)))
    cv.rect(164, 70, 184, 220, rgba(shade(RED, -0.25)))
    cv.rect(72, 120, 184, 170, rgba(GOLD))
    cv.circle(128, 145, 18, rgba(RED))
    cv.circle(128, 145, 10, rgba(GOLD))
    cv.rect(66, 48, 190, 76, rgba(shade(RED, -0.3)))
    cv.ellipse(128, 48, 62, 14, rgba(shade(RED, -0.1)))
    cv.ellipse(128, 48, 40, 8, rgba(shade(RED, -0.35)))
    cv.ellipse(128, 76, 62, 8, rgba(GOLD))
    return cv


def signet_ring():
    cv = Canvas(S, S)
    shadow(cv, 128, 214, 80, 12)
    gold, dark = (222, 176, 84), (160, 112, 48)
    cv.ellipse(128, 150, 76, 58, rgba(dark))
    cv.ellipse(128, 146, 70, 52, rgba(gold))
    cv.draw.ellipse([(128 - 52) * 3, (154 - 36) * 3, (128 + 52) * 3, (154 + 36) * 3], fill=(0, 0, 0, 0))
    cv.arc(128, 146, 64, 200, 250, rgba(CREAM), 5)
    # the seal face on top with an engraved diamond
    cv.ellipse(128, 92, 48, 26, rgba(dark))
    cv.ellipse(128, 88, 44, 24, rgba(gold))
    cv.ellipse(128, 88, 34, 17, rgba((120, 36, 46)))
    cv.poly([(128, 76), (146, 88), (128, 100), (110, 88)], rgba(GOLD))
    cv.poly([(128, 82), (138, 88), (128, 94), (118, 88)], rgba((120, 36, 46)))
    return cv


def merchant_letter():
    """A city merchant's letter on headed paper, out of its envelope, a red postmark on the
    envelope behind."""
    cv = Canvas(S, S)
    shadow(cv, 128, 226, 96, 12)
    cv.rect(40, 70, 220, 190, rgba((214, 196, 160)))                       # the envelope
    cv.poly([(40, 70), (130, 130), (220, 70)], rgba((196, 176, 138)))
    cv.circle(190, 96, 16, None, outline=rgba(RED, 210), width=4)           # postmark
    sheet = Canvas(S, S)
    sheet.rect(56, 30, 190, 214, rgba(CREAM))
    sheet.rect(56, 30, 190, 52, rgba((120, 36, 58)))                        # the merchant's heading
    sheet.rect(70, 38, 130, 44, rgba(GOLD))
    text_bars(sheet, 68, 66, 178, 9, 14)
    sheet.rect(120, 194, 178, 198, rgba(INK))                               # his signature
    cv.paste(rotated(sheet, 6).result(), 0, 0)
    return cv


EVIDENCE = {
    "wine_label": wine_label, "cellar_key": cellar_key, "boot_cast": boot_cast,
    "ledger_page": ledger_page, "burnt_fuse": burnt_fuse, "flour_receipt": flour_receipt,
    "press_pass": press_pass, "photo_negative": photo_negative, "tea_tin": tea_tin,
    "signet_ring": signet_ring, "merchant_letter": merchant_letter,
}

if __name__ == "__main__":
    for ident, make in EVIDENCE.items():
        big = make().save(os.path.join(ROOT, "stuff", ident + ".png"))
        os.makedirs(os.path.join(ROOT, "item"), exist_ok=True)
        big.resize((128, 128), Image.LANCZOS).save(os.path.join(ROOT, "item", ident + ".png"), optimize=True)
