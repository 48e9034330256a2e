"""Large pictures: the title background "img/menu.png" and the town map "img/map.png".

The title screen darkens a band left of the centre for its title and buttons, so the picture
keeps its interest (the bridge, the lamps, the station) on the right half.
Run: python3 art/pictures.py (from the repository).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from paint import *  # noqa: E402,F401,F403
from town import *  # noqa: E402,F401,F403

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def out(rel):
    return os.path.join(ROOT, rel)


def river(cv, r, x0, x1, y0, y1, lights):
    cv.vgrad(x0, y0, x1, y1, [(0, rgba(MAUVE)), (0.3, rgba(DUSK)), (1, rgba(DEEP))], bands=6)
    for _ in range(int((x1 - x0) / 12)):
        x = r.uniform(x0, x1)
        y = r.uniform(y0 + 6, y1 - 4)
        w = r.uniform(14, 60)
        cv.rect(x, y, x + w, y + 2, rgba(CREAM, r.randint(30, 80)))
    for lx in lights:  # lamp reflections break into short strokes on the water
        for k in range(9):
            yy = y0 + 6 + k * (y1 - y0 - 10) / 9
            ww = 26 - k * 2 + r.uniform(-4, 4)
            cv.rect(lx - ww / 2, yy, lx + ww / 2, yy + 4, rgba(LAMP, 190 - k * 16))


def menu_background():
    W, H = 1280, 720
    r = rng(11)
    cv = Canvas(W, H, ss=2)
    dusk_sky(cv, 0, 0, W, 470, bands=16)
    stars(cv, r, 0, 0, W, 220, 70)
    moon(cv, 1050, 110, 34, DEEP)
    hills(cv, r, 0, W, 440, 90, shade(LAVENDER, -0.35))
    skyline(cv, r, -20, W + 20, 470, 60, 170, shade(DUSK, -0.35), lit=0.18, tower=(880, 200))
    # the chimney of the food factory with its slow smoke
    chim = shade(DUSK, -0.5)
    cv.rect(190, 360, 290, 470, rgba(chim))
    for k in range(4):
        cv.poly([(190 + k * 25, 360), (215 + k * 25, 340), (215 + k * 25, 360)], rgba(chim))
    cv.rect(238, 230, 262, 470, rgba(chim))
    cv.rect(234, 224, 266, 234, rgba(chim))
    cv.soft(lambda s: [s.circle(262 + i * 30, 206 - i * 22, 14 + i * 6, rgba(LAVENDER, 130))
                       for i in range(5)], 8)
    # a nearer row of houses on the far bank
    x = 560
    for w, h, body, kind in ((120, 150, BRICK, "gable"), (150, 190, TEAL, "mansard"),
                             (110, 140, DUSK, "gable"), (170, 210, shade(BRICK, -0.2), "flat"),
                             (130, 160, MAUVE, "gable"), (150, 130, TEAL, "gable")):
        house(cv, r, x, 470, w, h, shade(body, -0.35), kind, lit=0.55)
        x += w + 6
    cv.rect(0, 466, W, 478, rgba(shade(DEEP, -0.2)))
    river(cv, r, 0, W, 478, 600, [700, 820, 1000, 1180])
    # the stone embankment and street in front
    cv.rect(0, 600, W, 640, rgba(DARKSTONE))
    for i in range(0, W, 64):
        cv.rect(i, 600, i + 2, 640, rgba(shade(DARKSTONE, -0.3)))
    cv.rect(0, 622, W, 624, rgba(shade(DARKSTONE, -0.3)))
    cv.rect(0, 640, W, H, rgba(shade(DEEP, -0.1)))
    cv.vgrad(0, 640, W, H, [(0, rgba(BLUE)), (1, rgba(NIGHT))], bands=5)
    # the bridge on the right
    bx = 880
    stone = shade(STONE, -0.4)
    cv.rect(bx + 30, 500, W, 600, rgba(stone))
    cv.poly([(bx, 600), (bx + 30, 500), (bx + 30, 600)], rgba(stone))
    cv.pie(bx + 230, 600, 110, 180, 360, rgba(shade(DEEP, 0.05)))
    cv.arc(bx + 230, 600, 112, 180, 360, rgba(shade(stone, -0.3)), width=6)
    cv.rect(bx, 500, W, 512, rgba(shade(STONE, -0.5)))
    for px in range(bx + 10, W, 26):
        cv.rect(px, 482, px + 6, 502, rgba(shade(STONE, -0.5)))
    cv.rect(bx, 478, W, 486, rgba(shade(STONE, -0.5)))
    # railing along the embankment
    cv.rect(0, 588, W, 594, rgba(NIGHT))
    for px in range(0, W, 30):
        cv.rect(px, 570, px + 4, 600, rgba(NIGHT))
    cv.rect(0, 568, W, 574, rgba(NIGHT))
    for lx, h in ((700, 230), (1000, 250), (1180, 270)):
        street_lamp(cv, lx, 660, h)
    cv.save(out("img/menu.png"), colours=0)


# The areas on the map: (code, foot x, foot y) as fractions of the picture, y from the bottom.
MAP_TAGS = [
    ("police_station", 0.375, 0.54),
    ("wine_estate", 0.19, 0.625),
    ("food_factory", 0.275, 0.20),
    ("town_daily", 0.4875, 0.75),
    ("agora", 0.6375, 0.45),
    ("new_district", 0.875, 0.50),
    ("old_district", 0.65, 0.10),
    ("wharf", 0.51, 0.24),
]


def block(cv, x, y, w, d, h, top, side, front, lit, r, roofkind="flat"):
    """A small building in the map's three-quarter view: front face, side face and roof."""
    cv.poly([(x + w, y), (x + w + d * 0.6, y - d * 0.5), (x + w + d * 0.6, y - d * 0.5 - h),
             (x + w, y - h)], rgba(side))
    cv.rect(x, y - h, x + w, y, rgba(front))
    if roofkind == "gable":
        cv.poly([(x - 3, y - h), (x + w / 2, y - h - w * 0.35), (x + w + 3, y - h)], rgba(top))
        cv.poly([(x + w / 2, y - h - w * 0.35), (x + w + 3, y - h), (x + w + d * 0.6, y - d * 0.5 - h),
                 (x + w / 2 + d * 0.6, y - h - w * 0.35 - d * 0.5)], rgba(shade(top, -0.2)))
    else:
        cv.poly([(x, y - h), (x + w, y - h), (x + w + d * 0.6, y - d * 0.5 - h),
                 (x + d * 0.6, y - d * 0.5 - h)], rgba(top))
    for yy in range(int(y - h + 8), int(y - 8), 16):
        for xx in range(int(x + 6), int(x + w - 8), 14):
            if r.random() < lit:
                cv.rect(xx, yy, xx + 6, yy + 8, rgba(LAMP))


def town_map():
    W, H = 1600, 800
    r = rng(23)
    cv = Canvas(W, H, ss=2)
    land = (80, 94, 106)
    cv.rect(0, 0, W, H, rgba(land))
    # soft patches of fields and parks
    for _ in range(60):
        x, y = r.uniform(0, W), r.uniform(0, H)
        cv.ellipse(x, y, r.uniform(40, 120), r.uniform(20, 60),
                   rgba(r.choice([(86, 102, 100), (92, 98, 114), (74, 88, 100)])))
    # the river, from the hills at top left down to the bottom right
    pts_l, pts_r = [], []
    for i in range(21):
        t = i / 20
        cx = 260 + t * 1200 + 90 * __import__("math").sin(t * 6.0)
        cy = -20 + t * 840
        pts_l.append((cx - 40, cy))
        pts_r.append((cx + 40, cy))
    cv.poly(pts_l + pts_r[::-1], rgba(DUSK))
    cv.poly([(x + 14, y) for x, y in pts_l] + [(x - 14, y) for x, y in pts_r[::-1]],
            rgba(shade(DUSK, 0.12)))
    # roads: the main street runs across the town, with branches to every area
    road = rgba(PAPER)
    cv.line([(0, 400), (400, 390), (760, 380), (1100, 420), (1600, 430)], road, 16)
    cv.line([(760, 380), (640, 140), (600, 0)], road, 12)
    cv.line([(400, 390), (210, 230), (120, 140)], road, 12)
    cv.line([(400, 390), (300, 560), (260, 700)], road, 12)
    cv.line([(1100, 420), (1360, 200)], road, 12)
    cv.line([(1100, 420), (1000, 520), (1280, 680), (1600, 720)], road, 12)
    # bridges where roads cross the water
    for bx, by, ang in ((742, 386, 0), (1210, 635, 0)):
        cv.rect(bx - 40, by - 12, bx + 40, by + 12, rgba(LIGHTSTONE))
    # wine estate: rows of vines and the manor (top left)
    for i in range(7):
        cv.line([(60, 150 + i * 22), (300, 120 + i * 22)], rgba(GREEN), 9)
        for k in range(8):
            cv.circle(80 + k * 28, 148 + i * 22 - k * 3.5, 4, rgba(WINE))
    block(cv, 120, 300, 110, 40, 44, BRICK, DARKBRICK, PEACH, 0.5, r, "gable")
    # food factory (bottom left): sawtooth halls and a chimney
    block(cv, 130, 660, 200, 60, 60, STONE, DARKSTONE, LIGHTSTONE, 0.4, r)
    for k in range(5):
        cv.poly([(130 + k * 40, 600), (170 + k * 40, 570), (170 + k * 40, 600)], rgba(DARKSTONE))
    cv.rect(340, 520, 362, 660, rgba(DARKBRICK))
    cv.soft(lambda s: [s.circle(372 + i * 26, 500 - i * 22, 20 + i * 5, rgba(LIGHTSTONE, 140))
                       for i in range(4)], 6)
    # town daily (top centre): a tall office with a printing hall
    block(cv, 580, 190, 130, 50, 100, DARKSTONE, DEEP, LAVENDER, 0.6, r)
    block(cv, 500, 190, 70, 40, 50, DARKSTONE, DEEP, DUSK, 0.4, r)
    # police station (centre): a solid block with a blue lamp, by the main street
    block(cv, 680, 360, 150, 50, 80, DEEP, NIGHT, (84, 100, 150), 0.6, r)
    cv.glow(755, 270, 30, (140, 180, 255), 200)
    cv.circle(755, 270, 8, rgba((170, 200, 255)))
    # the agora: a square of striped stalls (centre right)
    cv.rect(920, 440, 1120, 560, rgba(LIGHTSTONE))
    for i, col in enumerate((RED, AMBER, TEAL, ROSE, GREEN, RED)):
        x = 935 + (i % 3) * 62
        y = 475 + (i // 3) * 55
        awning(cv, x, y, 48, 14, col)
        cv.rect(x + 4, y + 22, x + 44, y + 36, rgba(WOOD))
    # new district (top right): towers and a crane
    for i, (x, h) in enumerate(((1240, 180), (1320, 240), (1420, 160), (1500, 210))):
        block(cv, x, 330, 60, 40, h, LIGHTSTONE, STONE, (200, 196, 210), 0.5, r)
    cv.line([(1560, 330), (1560, 90)], rgba(AMBER), 6)
    cv.line([(1470, 100), (1600, 100)], rgba(AMBER), 6)
    # old district (bottom right, across the water): tiled roofs and lanterns
    for i in range(7):
        x = 1150 + (i % 4) * 95 + (i // 4) * 40
        y = 740 + (i // 4) * -70
        block(cv, x, y, 70, 36, 34, WINE, DARKBRICK, PEACH, 0.5, r, "gable")
    for i in range(6):
        lantern(cv, 1180 + i * 60, 690 - (i % 2) * 30, 16)
    # autumn trees in small groves
    for _ in range(14):
        gx, gy = r.uniform(0, W), r.uniform(0, H)
        for _ in range(4):
            x, y = gx + r.uniform(-30, 30), gy + r.uniform(-16, 16)
            col = r.choice([(176, 98, 56), (204, 130, 64), (150, 74, 52)])
            rad = r.uniform(8, 12)
            cv.circle(x, y + 3, rad, rgba(shade(col, -0.5)))
            cv.circle(x, y, rad, rgba(col))
    # street lamps along the main street
    for i in range(12):
        x = 40 + i * 135
        y = 400 - 18 + (10 if x > 760 else 0) * (x - 760) / 840
        cv.glow(x, y, 22, LAMP, 220)
        cv.circle(x, y, 4, rgba(LAMP))
    # the old wharf (below the market, on the near bank): a basin cut into the bank, the salt
    # shed beside it and the barge moored in it; a lane runs down to it from the market. Drawn
    # last, with its own random numbers, so that everything above stays where it was.
    cv.line([(975, 560), (930, 610), (900, 640)], road, 10)
    cv.poly([(930, 650), (1060, 628), (1100, 660), (960, 684)], rgba(DUSK))
    cv.poly([(944, 654), (1054, 636), (1084, 660), (968, 678)], rgba(shade(DUSK, 0.12)))
    cv.poly([(975, 660), (1040, 649), (1052, 658), (985, 670)], rgba((70, 54, 46)))  # the barge
    cv.circle(1012, 648, 6, rgba(LAMP))
    cv.glow(1012, 648, 20, LAMP, 200)
    block(cv, 830, 690, 90, 34, 34, shade(LIGHTSTONE, 0.1), STONE, (214, 208, 196), 0.2, rng(24))
    for x in range(932, 1000, 16):  # bollards along the quay
        cv.circle(x, 690 - (x - 932) * 0.16, 3, rgba(NIGHT))
    cv.rrect(0, 0, W, H, 0, None, outline=rgba(NIGHT, 160), width=18)
    cv.save(out("img/map.png"), colours=0)


if __name__ == "__main__":
    menu_background()
    town_map()
