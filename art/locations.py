"""Location pictures: for every location a floor, a backdrop and its scenery pieces, plus the
notes in art/locations/<area>_<scene>.md from which the location files are written.

Geometry (story scene, screen height H = 540, width W = 960):
- The floor is drawn 0.6 H high, tilted back so that its upper half lies behind the backdrop; its
  lower half (from the middle row down) is the visible ground between the wall and the viewer.
  Its aspect must be at least length x 960 / 324 so that it spans the whole scene.
- The backdrop stands at depth 0 (the far edge of the visible floor), is length x W wide and 0.75 H
  high; the camera shows up to about 0.7 H of it, so its top strip is rarely seen.
- Every picture is drawn at 1.5 pixels per world unit, so scenery pieces keep one scale.
Run: python3 art/locations.py (from the repository).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from paint import *  # noqa: E402,F401,F403
from town import *  # noqa: E402,F401,F403
import props  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "assets")
PX = 1.5                     # picture pixels per world unit
SCREEN_W, SCREEN_H = 960, 540
BACK_SCALE = 0.75            # backdrop height as a fraction of H
BACK_H = int(BACK_SCALE * SCREEN_H * PX)   # 607 px
FLOOR_H = int(0.6 * SCREEN_H * PX)         # 486 px
P = 405                      # a person's height in backdrop pixels, seen at the backdrop's depth
WALL = FLOOR_H // 2          # floor row that meets the backdrop
MAST_LANTERN_X = 1.52 + 16 / (SCREEN_W * PX)   # the Swallow's mast lantern on the quay's backdrop
MAST_LANTERN_Y = int(BACK_H - 1.05 * P)


EXT = 0.35                   # the backdrop reaches this far (in W) past both ends of the scene


def back_w(length):
    """Backdrop width: the scene plus EXT on either side, because the conversation close-up
    follows the speakers without stopping at the scene's ends."""
    return int(math.ceil((length + 2 * EXT) * SCREEN_W * PX))


def sx(x):
    """Backdrop pixel of the scene position x (in W)."""
    return (x + EXT) * SCREEN_W * PX


# ---------------------------------------------------------------------------------------------
# Floors
# ---------------------------------------------------------------------------------------------

def floor_canvas(length):
    w = int(math.ceil(length * SCREEN_W * PX * 1.02))
    return Canvas(w, FLOOR_H, ss=1), w


def contact_shadow(cv, w):
    cv.vgrad(0, WALL, w, WALL + 30, [(0, rgba(NIGHT, 130)), (1, rgba(NIGHT, 0))], bands=4)


def floor_planks(r, length, col=WOOD):
    cv, w = floor_canvas(length)
    cv.rect(0, 0, w, FLOOR_H, rgba(col))
    y = WALL - 40
    k = 0
    while y < FLOOR_H:
        hh = 26 + (y - WALL) * 0.12 if y > WALL else 26
        tone = shade(col, [0, 0.06, -0.06, 0.03][k % 4])
        cv.rect(0, y, w, y + hh, rgba(tone))
        cv.rect(0, y + hh - 2, w, y + hh, rgba(shade(col, -0.35)))
        x = r.uniform(0, 200)
        while x < w:
            cv.rect(x, y, x + 2, y + hh, rgba(shade(col, -0.35)))
            x += r.uniform(180, 340)
        y += hh
        k += 1
    contact_shadow(cv, w)
    return cv


def floor_tiles(r, length, a, b, size=46):
    cv, w = floor_canvas(length)
    cv.rect(0, 0, w, FLOOR_H, rgba(a))
    y = WALL - size
    j = 0
    while y < FLOOR_H:
        hh = size * (0.7 + 0.6 * max(0, y - WALL) / (FLOOR_H - WALL))
        for i in range(int(w / size) + 2):
            if (i + j) % 2:
                cv.rect(i * size, y, (i + 1) * size, y + hh, rgba(b))
        cv.rect(0, y, w, y + 2, rgba(shade(a, -0.3)))
        y += hh
        j += 1
    contact_shadow(cv, w)
    return cv


def floor_flags(r, length, col=STONE):
    cv, w = floor_canvas(length)
    cv.rect(0, 0, w, FLOOR_H, rgba(shade(col, -0.35)))
    y = WALL - 30
    while y < FLOOR_H:
        hh = 34 + max(0, y - WALL) * 0.2
        x = -r.uniform(0, 60)
        while x < w:
            sw = r.uniform(70, 150)
            cv.rrect(x + 3, y + 3, x + sw - 3, y + hh - 3, 6,
                     rgba(shade(col, r.uniform(-0.12, 0.1))))
            x += sw
        y += hh
    contact_shadow(cv, w)
    return cv


def floor_street(r, length):
    cv, w = floor_canvas(length)
    cv.rect(0, 0, w, FLOOR_H, rgba(shade(STONE, -0.1)))
    # pavement slabs near the houses, a kerb, then the cobbled road
    for y0, y1 in ((WALL - 40, WALL + 20), (WALL + 20, WALL + 70)):
        cv.rect(0, y0, w, y1, rgba(LIGHTSTONE if y0 > WALL else shade(LIGHTSTONE, -0.05)))
        cv.rect(0, y1 - 2, w, y1, rgba(shade(STONE, -0.2)))
        x = (y0 % 40)
        while x < w:
            cv.rect(x, y0, x + 2, y1, rgba(shade(STONE, -0.1)))
            x += 96
    cv.rect(0, WALL + 70, w, WALL + 84, rgba(shade(LIGHTSTONE, 0.15)))
    cv.rect(0, WALL + 84, w, WALL + 90, rgba(shade(STONE, -0.4)))
    y = WALL + 90
    row = 0
    while y < FLOOR_H:
        hh = 20 + (y - WALL) * 0.06
        x = -(row % 2) * 20
        while x < w:
            cw = r.uniform(34, 46)
            cv.rrect(x + 2, y + 2, x + cw - 2, y + hh - 2, 6, rgba(shade(STONE, r.uniform(-0.2, 0.02))))
            x += cw
        y += hh
        row += 1
    contact_shadow(cv, w)
    return cv


def floor_dirt(r, length):
    cv, w = floor_canvas(length)
    grass = (96, 112, 70)
    cv.rect(0, 0, w, FLOOR_H, rgba(grass))
    cv.rect(0, WALL + 40, w, FLOOR_H - 40, rgba((148, 116, 82)))
    for y in (WALL + 70, WALL + 150):  # wheel ruts
        cv.rect(0, y, w, y + 8, rgba((124, 94, 68)))
    for _ in range(int(w / 5)):
        x = r.uniform(0, w)
        y = r.choice((r.uniform(WALL, WALL + 44), r.uniform(FLOOR_H - 44, FLOOR_H)))
        cv.poly([(x, y), (x + 4, y - r.uniform(8, 18)), (x + 8, y)],
                rgba(r.choice(((120, 136, 80), (80, 98, 62), (150, 140, 80)))))
    for _ in range(int(w / 30)):
        x = r.uniform(0, w)
        y = r.uniform(WALL + 46, FLOOR_H - 46)
        cv.ellipse(x, y, r.uniform(4, 9), 3, rgba((170, 140, 104)))
    contact_shadow(cv, w)
    return cv


def floor_concrete(r, length):
    cv, w = floor_canvas(length)
    base = (128, 128, 136)
    cv.rect(0, 0, w, FLOOR_H, rgba(base))
    for y in range(WALL - 60, FLOOR_H, 80):
        cv.rect(0, y, w, y + 2, rgba(shade(base, -0.25)))
    x = 0
    while x < w:
        cv.rect(x, 0, x + 2, FLOOR_H, rgba(shade(base, -0.2)))
        x += 300
    cv.rect(0, WALL + 150, w, WALL + 160, rgba(GOLD))
    for _ in range(int(w / 40)):
        cv.ellipse(r.uniform(0, w), r.uniform(WALL, FLOOR_H), r.uniform(10, 40), r.uniform(3, 8),
                   rgba(shade(base, -0.1), 120))
    contact_shadow(cv, w)
    return cv


def floor_plaza(r, length):
    cv, w = floor_canvas(length)
    a, b = (184, 178, 184), (150, 146, 160)
    cv.rect(0, 0, w, FLOOR_H, rgba(a))
    y = WALL - 40
    j = 0
    while y < FLOOR_H:
        hh = 40 + max(0, y - WALL) * 0.15
        for i in range(int(w / 120) + 2):
            x = i * 120 + (j % 2) * 60
            cv.rect(x + 2, y + 2, x + 118, y + hh - 2, rgba(a if (i + j) % 3 else shade(a, 0.08)))
        y += hh
        j += 1
    cv.rect(0, WALL + 100, w, WALL + 112, rgba(b))
    contact_shadow(cv, w)
    return cv


# ---------------------------------------------------------------------------------------------
# Backdrops (y = BACK_H is the floor line; about the top 40 px are rarely seen)
# ---------------------------------------------------------------------------------------------

# Outdoor backdrops are painted by day: the clock lays its orange evening veil and dark night veil
# over the whole scene (widgets/TimeCounter), so a sky with stars or a moon would be night at 8 AM.
DAY_HAZE = mix(DAYSKY, STONE, 0.55)   # far buildings and hills seen through the day's haze
WINDOW_HAZE = mix(DAYSKY, STONE, 0.75)  # the nearer houses across the street from a window


def outdoor_sky(cv, r, w, mood="evening"):
    dusk_sky(cv, 0, 0, w, BACK_H, mood, bands=12)
    if mood == "day":
        # the clouds have their own generator; r moves on as the stars would have moved it
        clouds(cv, rng(w), 0, 40, w, BACK_H * 0.25, int(w / 300))
        skip_stars(r, int(w / 60))
    else:
        stars(cv, r, 0, 0, w, BACK_H * 0.25, int(w / 60))


def window_view(r, w, h, hmin, hmax, seed):
    """The town by day as seen through an indoor window. Indoor scenes have no time veil and a
    clock that stands still, and most of the story is played by day, so the view is daylight.
    The far buildings draw from r exactly as the old evening view did; the clouds have their own
    generator, so every piece drawn after the window stays the same."""
    view = Canvas(w, h, ss=1)
    dusk_sky(view, 0, 0, w, h, "day", bands=8)
    clouds(view, rng(seed), 0, h * 0.08, w, h * 0.3, max(1, w // 120), size=(60, 110))
    skyline(view, r, 0, w, h, hmin, hmax, WINDOW_HAZE, lit=0.04)
    return view


def back_street(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    skyline(cv, r, 0, w, BACK_H - 0.4 * P, 80, 200, DAY_HAZE, lit=0.2, tower=(w * 0.64, 260))
    base = BACK_H
    # shops and houses along the street; the police station (stone, blue lamps) stands from 0.69
    # to 1.15 W with its door piece in the middle; garden walls between some houses show the sky
    layout = [("house", 300, DUSK, TEAL, None), ("gap", 204, None, None, None), ("shop", 330, BRICK, RED, "bread"), ("house", 300, TEAL, AMBER, None), ("gap", 120, None, None, None),
              ("shop", 250, MAUVE, TEAL, "books"), ("station", 660, None, None, None), ("gap", 140, None, None, None),
              ("shop", 300, shade(BRICK, -0.15), GREEN, "cafe"), ("house", 330, (150, 124, 96), RED, None),
              ("shop", 300, TEAL, AMBER, "tailor"), ("gap", 160, None, None, None), ("house", 300, MAUVE, TEAL, None),
              ("shop", 330, BRICK, RED, "jars"), ("house", 300, DUSK, AMBER, None),
              ("shop", 400, (150, 124, 96), TEAL, "cafe")]
    x = 0
    for kind, bw, body, awn, goods in layout:
        if x > w:
            break
        if kind == "station":
            station(cv, r, x, base, bw)
        elif kind == "gap":
            tree(cv, r, x + bw / 2, base - 0.3 * P, 1.3 * P)
            garden_gap(cv, r, x, bw, base, P)
        else:
            facade(cv, r, x, bw, base, P, body, kind, awn, goods=goods or "jars")
        x += bw
    return cv


def station(cv, r, x, base, w):
    body = (108, 112, 140)
    cv.rect(x, 0, x + w, base, rgba(body))
    for k in range(int(base / 30)):  # stone courses
        y = base - k * 30
        cv.rect(x, y - 2, x + w, y, rgba(shade(body, -0.15)))
        off = (k % 2) * 45
        for bx in range(int(x + off), int(x + w), 90):
            cv.rect(bx, y - 30, bx + 2, y, rgba(shade(body, -0.12)))
    cv.rect(x, base - 0.08 * P, x + w, base, rgba(shade(body, -0.3)))
    cv.rect(x - 8, base - 1.3 * P, x + w + 8, base - 1.22 * P, rgba(shade(body, -0.35)))
    for px_ in (x + 20, x + w - 80):  # pilasters at the corners
        cv.rect(px_, 0, px_ + 60, base - 0.08 * P, rgba(shade(body, 0.12)))
    for j in range(2):  # tall windows either side of the entrance
        wx = x + 110 + j * (w - 330)
        window(cv, wx, base - 1.02 * P, 0.27 * P, 0.62 * P, True, shade(body, -0.4))
        cv.rect(wx - 10, base - 0.38 * P, wx + 0.27 * P + 10, base - 0.35 * P, rgba(shade(body, 0.2)))
    for j in range(3):
        window(cv, x + 90 + j * (w - 250) / 2, base - 1.6 * P, 0.28 * P, 0.28 * P, j != 1, shade(body, -0.4))
    # the blue station lamps either side of where the door piece stands, and a blank brass plate
    cx = x + w / 2
    for lx in (cx - 0.5 * P, cx + 0.5 * P):
        cv.glow(lx, base - 0.98 * P, 0.22 * P, (150, 190, 255), 220)
        cv.rect(lx - 3, base - 0.9 * P, lx + 3, base - 0.84 * P, rgba(NIGHT))
        cv.rrect(lx - 16, base - 1.08 * P, lx + 16, base - 0.9 * P, 6, rgba((170, 200, 255)))
        cv.rect(lx - 18, base - 1.1 * P, lx + 18, base - 1.07 * P, rgba(NIGHT))
    cv.rect(cx + 0.36 * P, base - 0.72 * P, cx + 0.46 * P, base - 0.6 * P, rgba(GOLD))
    # the land company's poster pasted left of the entrance (an investigation spot at 0.72-0.84 W)
    heron_poster(cv, sx(0.735), base - 1.02 * P, sx(0.825) - 6, base - 0.42 * P)


def hanging_lamp(cv, x, cord_top, cord_end, y, glow, radius):
    """A green half-dome shade on a cord, its light glowing round it."""
    cv.line([(x, cord_top), (x, cord_end)], rgba(NIGHT), 3)
    cv.glow(x, y, glow, LAMP, 140)
    cv.pie(x, y, radius, 180, 360, rgba(GREEN))
    cv.rect(x - radius, y - 2, x + radius, y + 2, rgba(LAMP))


def back_office(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    wall = (74, 96, 104)
    cv.rect(0, 0, w, BACK_H, rgba(wall))
    cv.rect(0, 0, w, 46, rgba(shade(wall, -0.35)))               # ceiling edge
    cv.rect(0, BACK_H - 170, w, BACK_H, rgba(shade(WOOD, -0.25)))  # wainscot
    for x in range(0, w, 120):
        cv.rect(x + 8, BACK_H - 156, x + 112, BACK_H - 24, rgba(shade(WOOD, -0.15)))
    cv.rect(0, BACK_H - 176, w, BACK_H - 166, rgba(shade(WOOD, 0.05)))
    # a tall window onto the street by day
    wx, wy, ww, wh = sx(0.4 * length), 110, 300, 300
    cv.rect(wx - 12, wy - 12, wx + ww + 12, wy + wh + 12, rgba(DARKWOOD))
    cv.paste(window_view(r, ww, wh, 40, 160, 1).result(), wx, wy)
    cv.rect(wx + ww / 2 - 5, wy, wx + ww / 2 + 5, wy + wh, rgba(DARKWOOD))
    cv.rect(wx, wy + wh * 0.45 - 5, wx + ww, wy + wh * 0.45 + 5, rgba(DARKWOOD))
    cv.rect(wx - 20, wy + wh + 6, wx + ww + 20, wy + wh + 20, rgba(LIGHTWOOD))
    # a notice board with blank notes and a map, and a clock
    bx = sx(0.72 * length)
    cv.rect(bx, 120, bx + 260, 300, rgba(LIGHTWOOD))
    cv.rect(bx + 10, 130, bx + 250, 290, rgba((176, 136, 96)))
    for k, (nx, ny) in enumerate(((20, 20), (100, 40), (170, 15), (40, 100), (130, 110))):
        cv.rect(bx + nx, 130 + ny, bx + nx + 62, 130 + ny + 54, rgba(PAPER if k % 2 else CREAM))
        cv.circle(bx + nx + 31, 130 + ny + 6, 4, rgba(RED))
    cv.line([(bx + 51, 186), (bx + 131, 206), (bx + 201, 176)], rgba(RED), 2)
    cx = sx(0.2 * length)
    cv.circle(cx, 150, 40, rgba(DARKWOOD))
    cv.circle(cx, 150, 33, rgba(CREAM))
    for a in range(0, 360, 30):
        cv.line([(cx + 28 * math.cos(math.radians(a)), 150 + 28 * math.sin(math.radians(a))),
                 (cx + 32 * math.cos(math.radians(a)), 150 + 32 * math.sin(math.radians(a)))], rgba(NIGHT), 2)
    cv.line([(cx, 150), (cx + 14, 140)], rgba(NIGHT), 4)
    cv.line([(cx, 150), (cx - 4, 126)], rgba(NIGHT), 3)
    for lx in (sx(0.3 * length), sx(0.75 * length)):
        hanging_lamp(cv, lx, 46, 80, 96, 130, 30)
    return cv


def back_vineyard(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    hills(cv, r, 0, w, BACK_H - 180, 120, DAY_HAZE, step=80)
    hills(cv, r, 0, w, BACK_H - 90, 110, (104, 100, 96), step=70)
    # vine rows climbing the slope
    for k in range(6):
        y = BACK_H - 200 + k * 26
        cv.line([(0, y), (w, y - 30)], rgba((84, 96, 70)), 12)
        for x in range(int(r.uniform(0, 40)), w, 46):
            cv.circle(x, y - 30 * x / w - 4, 7, rgba((110, 120, 70)))
    # the manor up the slope with lit windows
    mx = sx(0.3 * length)
    house(cv, r, mx, BACK_H - 90, 420, 260, PEACH, "gable", BRICK, rows=2, cols=5, lit=0.75)
    for x in (sx(-0.2), sx(0.2), sx(0.44), sx(1.04), sx(1.9), sx(2.2)):  # cypress trees
        cv.ellipse(x, BACK_H - 150, 24, 90, rgba(DARKGREEN))
    # a low stone wall along the road
    cv.rect(0, BACK_H - 60, w, BACK_H, rgba(shade(LIGHTSTONE, -0.15)))
    for x in range(0, w, 60):
        cv.rect(x, BACK_H - 60, x + 2, BACK_H, rgba(STONE))
    cv.rect(0, BACK_H - 64, w, BACK_H - 56, rgba(LIGHTSTONE))
    # the cellar house: a stone front half dug into the slope, the gate piece stands in its middle
    gate_c = sx(1.44)
    x0, x1 = gate_c - 0.75 * P, gate_c + 0.75 * P
    stone = (150, 140, 132)
    cv.rect(x0, BACK_H - 1.3 * P, x1, BACK_H, rgba(stone))
    for k in range(int(1.3 * P / 34)):
        y = BACK_H - k * 34
        cv.rect(x0, y - 2, x1, y, rgba(shade(stone, -0.2)))
        for bx in range(int(x0 + (k % 2) * 40), int(x1), 80):
            cv.rect(bx, y - 34, bx + 2, y, rgba(shade(stone, -0.2)))
    cv.poly([(x0 - 30, BACK_H - 1.3 * P), (gate_c, BACK_H - 1.62 * P), (x1 + 30, BACK_H - 1.3 * P)],
            rgba(shade(BRICK, -0.1)))
    cv.rect(x0 - 30, BACK_H - 1.32 * P, x1 + 30, BACK_H - 1.28 * P, rgba(shade(BRICK, -0.4)))
    for side in (-1, 1):  # small barred windows and a lamp by the gate
        wx = gate_c + side * 0.55 * P - 0.07 * P
        window(cv, wx, BACK_H - 1.0 * P, 0.14 * P, 0.2 * P, side > 0, shade(stone, -0.4))
    for k in range(3):  # grape vines trained up the wall
        vx = x0 + 20 + k * 0.05 * P
        cv.line([(vx, BACK_H), (vx + 10, BACK_H - 0.6 * P), (vx - 6, BACK_H - 1.1 * P)], rgba(DARKGREEN), 6)
        for j in range(5):
            cv.ellipse(vx + r.uniform(-20, 20), BACK_H - r.uniform(0.2, 1.1) * P, 16, 10, rgba((96, 120, 70)))
    return cv


def vault(cv, w, top, stone):
    for x in range(0, w + 300, 300):
        cv.pie(x, top + 200, 170, 180, 360, rgba(shade(stone, -0.2)))
        cv.pie(x, top + 200, 150, 180, 360, rgba(shade(stone, -0.45)))
        cv.rect(x - 150, top + 200, x + 150, BACK_H, rgba(shade(stone, -0.45)))
        cv.rect(x + 120, top + 200, x + 180, BACK_H, rgba(stone))


def back_cellar(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    stone = (96, 88, 96)
    cv.rect(0, 0, w, BACK_H, rgba(stone))
    for y in range(0, BACK_H, 36):
        off = (y // 36) % 2 * 40
        for x in range(-off, w, 80):
            cv.rect(x + 2, y + 2, x + 78, y + 34, rgba(shade(stone, r.uniform(-0.1, 0.08))))
    vault(cv, w, 40, stone)
    # racks of bottles in the arches' depth
    for x in range(150, w, 300):
        rack = props.shelf(r, 200, 300, "bottles")
        cv.paste(rack.result(), x + 50 - 100 + 100 - 100, BACK_H - 300)
    cv.vgrad(0, 0, w, 120, [(0, rgba(NIGHT, 200)), (1, rgba(NIGHT, 0))], bands=5)
    for x in (sx(0.25 * length), sx(0.7 * length)):
        cv.glow(x, 260, 160, AMBER, 140)
    return cv


def back_yard(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    skyline(cv, r, 0, w, BACK_H - 0.5 * P, 60, 160, DAY_HAZE, lit=0.04)

    def brick_wall(x0, x1, top):
        cv.rect(x0, top, x1, BACK_H, rgba(BRICK))
        for y in range(int(top), BACK_H, 18):
            off = ((y - int(top)) // 18) % 2 * 30
            for x in range(int(x0) - off, int(x1), 60):
                cv.rect(max(x0, x), y, min(x1, x + 58), y + 2, rgba(shade(BRICK, -0.2)))
                if x0 <= x < x1:
                    cv.rect(x, y, x + 2, y + 18, rgba(shade(BRICK, -0.2)))
        cv.rect(x0, BACK_H - 0.08 * P, x1, BACK_H, rgba(shade(BRICK, -0.4)))

    # a low store with a flat roof on the left, the chimney and the water tower behind it
    store = sx(0.6)
    cx = sx(0.14)
    cv.rect(cx, 0, cx + 60, BACK_H, rgba(DARKBRICK))
    for y in range(20, BACK_H, 70):
        cv.rect(cx - 4, y, cx + 64, y + 8, rgba(shade(DARKBRICK, -0.3)))
    cv.soft(lambda s: [s.circle(cx + 60 + k * 40, 10 - k * 8, 30 + k * 8, rgba(LIGHTSTONE, 110))
                       for k in range(4)], 10)
    tx = sx(0.34)
    cv.rect(tx, 120, tx + 8, BACK_H, rgba(NIGHT))
    cv.rect(tx + 130, 120, tx + 138, BACK_H, rgba(NIGHT))
    cv.line([(tx, 200), (tx + 138, 300)], rgba(NIGHT), 4)
    cv.line([(tx + 138, 200), (tx, 300)], rgba(NIGHT), 4)
    cv.rect(tx - 12, 50, tx + 150, 130, rgba(DARKWOOD))
    for k in range(6):
        cv.rect(tx - 12, 56 + k * 12, tx + 150, 58 + k * 12, rgba(shade(DARKWOOD, -0.3)))
    cv.poly([(tx - 22, 50), (tx + 69, 10), (tx + 160, 50)], rgba(shade(DARKWOOD, -0.3)))
    brick_wall(0, store, BACK_H - 0.95 * P)
    cv.rect(-4, BACK_H - 0.99 * P, store + 4, BACK_H - 0.95 * P, rgba(DARKSTONE))
    for x in range(60, int(store) - 200, 260):
        window(cv, x, BACK_H - 0.8 * P, 180, 0.45 * P, (x // 260) % 2 == 0, DARKSTONE, day=True)
    # the tall hall on the right; the gate piece stands at about 0.9 W under the blank sign
    brick_wall(store, w, 0)
    gate_c = sx(0.9)
    cv.rect(gate_c - 0.7 * P, BACK_H - 1.4 * P, gate_c + 0.7 * P, BACK_H - 1.22 * P, rgba(CREAM))
    cv.rect(gate_c - 0.67 * P, BACK_H - 1.37 * P, gate_c + 0.67 * P, BACK_H - 1.25 * P, rgba(shade(TEAL, 0.1)))
    for x in range(int(store) + 60, w - 120, 300):
        if abs(x + 90 - gate_c) < 0.9 * P:
            continue
        window(cv, x, BACK_H - 1.05 * P, 180, 0.55 * P, (x // 300) % 3 != 1, DARKSTONE, day=True)
        window(cv, x, BACK_H - 1.55 * P, 180, 0.3 * P, True, DARKSTONE, day=True)
    return cv


def back_workshop(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    wall = (140, 84, 70)
    cv.rect(0, 0, w, BACK_H, rgba(wall))
    for y in range(0, BACK_H, 18):
        off = (y // 18) % 2 * 30
        for x in range(-off, w, 60):
            cv.rect(x, y, x + 58, y + 2, rgba(shade(wall, -0.2)))
    cv.rect(0, BACK_H - 160, w, BACK_H, rgba((170, 170, 164)))  # painted lower wall
    cv.rect(0, BACK_H - 166, w, BACK_H - 160, rgba(GREEN))
    # tall steel-framed windows onto the yard by day: sky-blue panes, a pale one here and there
    for x in range(100, w, 360):
        cv.rect(x, 70, x + 200, 300, rgba(DARKSTONE))
        for i in range(4):
            for j in range(3):
                px0, py0 = x + 8 + i * 48, 78 + j * 74
                cv.rect(px0, py0, px0 + 42, py0 + 68,
                        rgba(shade(DAYSKY, -0.2 + 0.12 * j) if (i + j) % 3 else shade(DAYSKY, 0.45)))
                cv.poly([(px0, py0 + 40), (px0 + 22, py0), (px0 + 32, py0), (px0, py0 + 58)], rgba(CREAM, 70))
    cv.rect(0, 30, w, 44, rgba(DARKSTONE))  # overhead pipe
    for x in range(0, w, 240):
        cv.rect(x, 30, x + 10, 60, rgba(NIGHT))
        cv.line([(x + 120, 44), (x + 120, 70)], rgba(NIGHT), 3)
        cv.glow(x + 120, 84, 120, LAMP, 140)
        cv.poly([(x + 96, 90), (x + 144, 90), (x + 132, 70), (x + 108, 70)], rgba(DARKSTONE))
        cv.rect(x + 100, 88, x + 140, 92, rgba(LAMP))
    return cv


def back_newsroom(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    wall = (150, 132, 104)
    cv.rect(0, 0, w, BACK_H, rgba(wall))
    cv.rect(0, 0, w, 40, rgba(shade(wall, -0.4)))
    for x in range(0, w, 20):
        cv.rect(x, 40, x + 2, BACK_H, rgba(shade(wall, -0.06)))
    cv.rect(0, BACK_H - 150, w, BACK_H, rgba(DARKWOOD))
    cv.rect(0, BACK_H - 156, w, BACK_H - 148, rgba(LIGHTWOOD))
    # windows onto the town by day, shelves of archives, a big clock
    for k, x in enumerate((sx(0.26 * length), sx(0.56 * length))):
        cv.rect(x - 10, 100, x + 210, 330, rgba(DARKWOOD))
        cv.paste(window_view(r, 200, 210, 40, 120, 2 + k).result(), x, 110)
        cv.rect(x + 96, 110, x + 104, 320, rgba(DARKWOOD))
    for x in (sx(0.05 * length), sx(0.8 * length)):
        sh = props.shelf(r, 240, 360, "books")
        cv.paste(sh.result(), x, BACK_H - 400)
    cx = sx(0.45 * length)
    cv.circle(cx, 70, 28, rgba(DARKWOOD))
    cv.circle(cx, 70, 22, rgba(CREAM))
    cv.line([(cx, 70), (cx + 10, 62)], rgba(NIGHT), 3)
    cv.line([(cx, 70), (cx, 52)], rgba(NIGHT), 2)
    # front pages pinned to a board, their text only grey lines
    bx = sx(0.05 * length) + 260
    for k in range(3):
        px = bx + k * 70
        cv.rect(px, 150, px + 60, 230, rgba(PAPER))
        cv.rect(px + 6, 156, px + 54, 168, rgba(DARKSTONE))
        for j in range(6):
            cv.rect(px + 6, 174 + j * 9, px + 54, 176 + j * 9, rgba(LIGHTSTONE))
    for lx in (sx(0.15 * length), sx(0.5 * length), sx(0.85 * length)):
        hanging_lamp(cv, lx, 40, 90, 104, 120, 28)
    return cv


def back_market(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    skyline(cv, r, 0, w, BACK_H - 0.4 * P, 80, 200, DAY_HAZE, lit=0.2, tower=(w * 0.34, 260))
    bodies = [PEACH, TEAL, BRICK, MAUVE, (170, 140, 100), DUSK]
    awns = [RED, TEAL, AMBER, GREEN]
    x = 0
    k = 0
    while x < w:
        if k % 4 == 3:  # an opening onto a side street
            bw = 150
            tree(cv, r, x + bw / 2, BACK_H - 0.3 * P, 1.3 * P)
            garden_gap(cv, r, x, bw, BACK_H, P)
        else:
            bw = r.randint(280, 360)
            facade(cv, r, x, bw, BACK_H, P, bodies[k % len(bodies)], "shop" if k % 2 == 0 else "house",
                   awns[k % 4], goods=("bread", "jars", "tailor", "cafe", "books")[(k // 2) % 5])
        x += bw
        k += 1
    for x0 in range(0, w, 480):  # bunting and lanterns strung across the square
        bunting(cv, x0, x0 + 480, 70, 50, [RED, AMBER, TEAL, CREAM], 12)
        for j in range(3):
            t = (j + 1) / 4
            lantern(cv, x0 + 480 * t, 70 + 50 * 4 * t * (1 - t), 40, RED)
    return cv


def back_plaza(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    # a half-built tower with scaffolding and a crane
    site = sx(0.55 * length)
    cv.rect(site, 60, site + 360, BACK_H, rgba((140, 140, 156)))
    for y in range(60, BACK_H, 70):
        cv.rect(site, y, site + 360, y + 6, rgba(DARKSTONE))
    for x in range(int(site), int(site + 361), 60):
        cv.rect(x, 60, x + 5, BACK_H, rgba(DARKSTONE))
    cv.line([(site - 40, 0), (site - 40, BACK_H)], rgba(AMBER), 12)
    cv.line([(site - 300, 20), (site + 260, 20)], rgba(AMBER), 10)
    for x in range(int(site - 300), int(site + 260), 30):
        cv.line([(x, 20), (x + 15, 34)], rgba(AMBER), 3)
    cv.line([(site + 150, 20), (site + 150, 140)], rgba(NIGHT), 2)
    cv.rect(site + 130, 140, site + 170, 160, rgba(RED))
    # finished pale blocks with rows of lit windows
    for x, bw, h in ((sx(-0.35), 300, 480), (sx(0), 360, 520), (sx(0.4), 300, 440), (site + 400, 340, 500),
                     (site + 760, 400, 460), (site + 1200, 360, 500)):
        if x > w:
            continue
        cv.rect(x, BACK_H - h, x + bw, BACK_H, rgba((200, 194, 206)))
        cv.rect(x + bw - 20, BACK_H - h, x + bw, BACK_H, rgba((170, 166, 184)))
        for y in range(int(BACK_H - h + 30), BACK_H - 60, 60):
            for xx in range(int(x + 24), int(x + bw - 50), 56):
                cv.rect(xx, y, xx + 34, y + 36, rgba(LAMP if r.random() < 0.5 else (120, 130, 160)))
        cv.rect(x, BACK_H - 70, x + bw, BACK_H, rgba((150, 150, 168)))
        cv.rect(x + 20, BACK_H - 60, x + bw - 40, BACK_H - 14, rgba(LAMP, 200))
    # a haze over the distant blocks, then a clipped hedge on a low wall along the plaza
    cv.rect(0, 0, w, BACK_H, rgba(shade(DAYSKY, 0.5), 50))
    cv.rect(0, BACK_H - 0.42 * P, w, BACK_H, rgba(LIGHTSTONE))
    cv.rect(0, BACK_H - 0.42 * P, w, BACK_H - 0.38 * P, rgba(shade(LIGHTSTONE, 0.2)))
    cv.rect(0, BACK_H - 0.62 * P, w, BACK_H - 0.42 * P, rgba(DARKGREEN))
    for x in range(0, w, 36):
        cv.circle(x + 18, BACK_H - 0.62 * P, 22, rgba(DARKGREEN))
        cv.circle(x + 10, BACK_H - 0.6 * P, 10, rgba(shade(GREEN, 0.1)))
    return cv


def back_alley(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    teahouse_c = sx(1.2)  # the teahouse front, where the door piece stands
    x = 0
    k = 0
    while x < w:
        bw = r.randint(340, 420)
        if x < teahouse_c < x + bw + 200:
            bw = int(teahouse_c - x + 0.85 * P) if teahouse_c - x > 0.7 * P else bw
        tea = x <= teahouse_c - 0.6 * P and teahouse_c + 0.6 * P <= x + bw
        wall_h = 1.22 * P if (tea or k % 2 == 0) else 1.02 * P
        body = (226, 214, 196) if k % 2 == 0 else (206, 190, 172)
        cv.rect(x, BACK_H - wall_h, x + bw, BACK_H, rgba(body))
        cv.rect(x, BACK_H - 0.16 * P, x + bw, BACK_H, rgba(shade(STONE, -0.1)))
        for q in range(int(bw / 50)):  # the stone footing's blocks
            cv.rect(x + q * 50, BACK_H - 0.16 * P, x + q * 50 + 2, BACK_H, rgba(shade(STONE, -0.35)))
        roof(cv, "tiled", x, BACK_H - wall_h, bw, (70, 72, 92))
        if tea:
            cv.rect(teahouse_c - 0.75 * P, BACK_H - 1.2 * P, teahouse_c + 0.75 * P, BACK_H - 1.1 * P, rgba(WINE))
            cv.rect(teahouse_c - 0.3 * P, BACK_H - 1.19 * P, teahouse_c + 0.3 * P, BACK_H - 1.11 * P, rgba(GOLD))
            for j in range(4):
                lantern(cv, teahouse_c - 0.65 * P + j * 0.433 * P, BACK_H - 1.1 * P, 0.16 * P, RED)
            for side in (-1, 1):  # lattice windows beside the teahouse door
                wx = teahouse_c + side * 0.55 * P - 0.14 * P
                cv.rect(wx, BACK_H - 0.85 * P, wx + 0.28 * P, BACK_H - 0.35 * P, rgba(DARKWOOD))
                cv.rect(wx + 6, BACK_H - 0.85 * P + 6, wx + 0.28 * P - 6, BACK_H - 0.35 * P - 6, rgba(LAMP))
                for q in range(1, 5):
                    cv.rect(wx + 6, BACK_H - 0.85 * P + q * 0.1 * P, wx + 0.28 * P - 6,
                            BACK_H - 0.85 * P + q * 0.1 * P + 3, rgba(DARKWOOD))
        else:
            for j in range(2):  # lattice windows
                wx = x + 60 + j * (bw - 60 - 0.3 * P - 60)
                if sx(-0.1) < wx < sx(0.24):  # the notice board hangs here
                    continue
                wy0, wy1 = BACK_H - wall_h + 0.18 * P, BACK_H - 0.4 * P
                cv.rect(wx, wy0, wx + 0.3 * P, wy1, rgba(DARKWOOD))
                cv.rect(wx + 6, wy0 + 6, wx + 0.3 * P - 6, wy1 - 6,
                        rgba(LAMP if (k + j) % 3 else shade(BLUE, -0.2)))
                for q in range(1, 5):
                    yy = wy0 + q * (wy1 - wy0) / 5
                    cv.rect(wx + 6, yy, wx + 0.3 * P - 6, yy + 3, rgba(DARKWOOD))
                for q in range(1, 3):
                    xx = wx + q * 0.1 * P
                    cv.rect(xx, wy0 + 6, xx + 3, wy1 - 6, rgba(DARKWOOD))
        x += bw
        k += 1
    notice_board(cv, sx(0.07), BACK_H - 0.98 * P, sx(0.23), BACK_H - 0.42 * P)
    return cv


def back_teahouse(r, length):
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    wall = (176, 132, 96)
    cv.rect(0, 0, w, BACK_H, rgba(wall))
    cv.rect(0, 0, w, 50, rgba(DARKWOOD))
    for x in range(0, w, 220):
        cv.rect(x, 50, x + 18, BACK_H, rgba(DARKWOOD))  # posts
    cv.rect(0, BACK_H - 120, w, BACK_H, rgba(shade(DARKWOOD, 0.1)))
    # a round moon window onto the hills by day, and shelves of tea tins
    cx = sx(0.5 * length)
    cv.circle(cx, 230, 120, rgba(DARKWOOD))
    sky = Canvas(220, 220, ss=1)
    dusk_sky(sky, 0, 0, 220, 220, "day", bands=6)
    clouds(sky, rng(4), 20, 30, 200, 80, 2, size=(60, 100))
    skip_stars(r, 14)  # r moves on as the old night view's stars moved it
    sky.poly([(0, 220), (0, 150), (50, 118), (110, 150), (170, 108), (220, 128), (220, 220)], rgba(DAY_HAZE))
    sky.poly([(0, 220), (0, 160), (60, 130), (120, 170), (220, 120), (220, 220)],
             rgba(mix(DARKGREEN, DAYSKY, 0.3)))
    mask = Canvas(220, 220, ss=1)
    mask.circle(110, 110, 108, (255, 255, 255, 255))
    pic = sky.result()
    pic.putalpha(mask.result().split()[3])
    cv.paste(pic, cx - 110, 120)
    for q in range(1, 4):
        cv.rect(cx - 110, 120 + q * 55, cx + 110, 124 + q * 55, rgba(DARKWOOD, 180))
    for x in (sx(0.22 * length), sx(0.72 * length)):
        sh = props.shelf(r, 260, 300, "tins")
        cv.paste(sh.result(), x, 120)
    for lx in (sx(0.2 * length), sx(0.5 * length), sx(0.8 * length)):
        lantern(cv, lx, 50, 60, RED)
    return cv


def floor_quay(r, length):
    """Granite setts of the old wharf, a pale coping along the water's edge and salt spilt in
    front of the shed door."""
    cv = floor_flags(r, length, (116, 114, 122))
    w = cv.w
    cv.rect(0, WALL - 30, w, WALL + 22, rgba(shade(LIGHTSTONE, 0.1)))
    for x in range(0, w, 110):
        cv.rect(x, WALL - 30, x + 3, WALL + 22, rgba(STONE))
    d = rng(71)
    for _ in range(160):  # salt and crushed crystals swept out of the shed
        x = d.uniform(0.25, 0.65) * SCREEN_W * PX
        y = d.uniform(WALL + 22, WALL + 140)
        cv.ellipse(x, y, d.uniform(3, 10), d.uniform(1.5, 4), rgba(CREAM, 150))
    contact_shadow(cv, w)
    return cv


def back_quay(r, length):
    """The old wharf by day: the salt shed on the left, the river with the barge Swallow moored
    along the quay, the new district's cranes on the far bank. The barge's mast lantern is dark;
    a lit one is laid over it on the nights of the loading."""
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    outdoor_sky(cv, r, w, "day")
    bank = BACK_H - 150
    # the far bank: the new district's blocks and cranes in the haze, low hills behind
    hills(cv, r, 0, w, bank - 40, 80, mix(DAY_HAZE, DAYSKY, 0.3), step=90)
    skyline(cv, r, sx(0.6), w, bank, 60, 170, DAY_HAZE, lit=0.05)
    for cx in (sx(1.1), sx(1.85)):
        cv.line([(cx, bank - 20), (cx, bank - 300)], rgba(shade(AMBER, 0.3)), 8)
        cv.line([(cx - 160, bank - 290), (cx + 120, bank - 290)], rgba(shade(AMBER, 0.3)), 7)
        cv.line([(cx + 80, bank - 290), (cx + 80, bank - 220)], rgba(DARKSTONE), 2)
    cv.rect(0, bank - 6, w, bank + 4, rgba(shade(DAY_HAZE, -0.2)))
    # the river, with ripples
    water = mix(DAYSKY, STONE, 0.45)
    cv.rect(0, bank + 4, w, BACK_H, rgba(water))
    d = rng(72)
    for _ in range(int(w / 12)):
        x, y = d.uniform(0, w), d.uniform(bank + 12, BACK_H - 24)
        cv.rect(x, y, x + d.uniform(20, 60), y + 2, rgba(shade(water, 0.25)))
    # the barge Swallow along the quay: hull, stern cabin, open hold, mast with a furled sail
    b0, b1 = sx(0.95), sx(1.95)
    deck = BACK_H - 130
    hull = (70, 54, 46)
    cv.poly([(b0, deck), (b1 - 60, deck), (b1 + 30, deck - 36), (b1 - 20, BACK_H - 30), (b0 + 30, BACK_H - 30)],
            rgba(hull))
    cv.poly([(b0, deck), (b1 - 60, deck), (b1 + 30, deck - 36), (b1 + 22, deck - 22), (b1 - 64, deck + 14),
             (b0 + 4, deck + 14)], rgba(shade(RED, -0.15)))
    cv.rect(b0 + 30, BACK_H - 44, b1 - 30, BACK_H - 30, rgba(shade(hull, -0.3)))
    cv.rect(b0 + 40, deck - 110, b0 + 300, deck, rgba((150, 120, 86)))   # stern cabin
    cv.rect(b0 + 30, deck - 122, b0 + 310, deck - 108, rgba(DARKWOOD))
    window(cv, b0 + 80, deck - 90, 60, 50, True, DARKWOOD)
    cv.rect(b0 + 190, deck - 95, b0 + 250, deck, rgba(shade((150, 120, 86), -0.3)))   # cabin door
    cv.rect(b0 + 420, deck - 16, b0 + 980, deck + 2, rgba(NIGHT))           # the open hold
    mx = sx(1.52)
    cv.rect(mx - 6, BACK_H - 1.9 * P, mx + 6, deck, rgba(DARKWOOD))
    cv.line([(mx - 180, BACK_H - 1.7 * P), (mx + 180, BACK_H - 1.7 * P)], rgba(DARKWOOD), 6)
    cv.ellipse(mx, BACK_H - 1.66 * P, 170, 18, rgba((214, 196, 156)))
    for side in (-1, 1):
        cv.line([(mx, BACK_H - 1.88 * P), (mx + side * 420, deck)], rgba(NIGHT), 2)
    lx, ly = mx + 16, MAST_LANTERN_Y
    cv.line([(mx, ly - 60), (lx, ly - 20)], rgba(NIGHT), 2)
    cv.rrect(lx - 11, ly - 16, lx + 11, ly + 16, 4, rgba((90, 96, 110)))
    cv.rect(lx - 13, ly - 19, lx + 13, ly - 15, rgba(NIGHT))
    cv.line([(sx(1.3), BACK_H - 16), (sx(1.37), deck + 2)], rgba(LIGHTWOOD), 12)   # the plank
    for x in (sx(1.0), sx(1.88)):  # mooring ropes down to the quay
        cv.line([(x, deck + 6), (x + 40, BACK_H - 12)], rgba((176, 150, 104)), 4)
    # the salt shed: whitewashed stone, slate roof, barred windows high up
    s0, s1 = 0, sx(0.72)
    wall = (212, 206, 194)
    top = BACK_H - 1.25 * P
    cv.rect(s0, top, s1, BACK_H, rgba(wall))
    for k in range(int(1.25 * P / 40)):
        y = BACK_H - k * 40
        cv.rect(s0, y - 2, s1, y, rgba(shade(wall, -0.08)))
    roof(cv, "mansard", s0 - 20, top, s1 - s0 + 40, (80, 84, 98))
    for x in range(int(s0 + 60), int(s1 - 80), 200):
        if abs(x + 40 - sx(0.45)) < 0.45 * P:
            continue  # the door stands here
        cv.rect(x, top + 50, x + 80, top + 110, rgba(DARKSTONE))
        for q in range(1, 4):
            cv.rect(x + q * 20 - 2, top + 50, x + q * 20 + 2, top + 110, rgba(NIGHT))
    for k in range(14):  # salt streaks bleeding down from the eaves and up from the ground
        x = s0 + 30 + k * (s1 - s0 - 60) / 14
        cv.rect(x, top + 4, x + 14, top + 40 + (k % 3) * 30, rgba(CREAM, 110))
        cv.rect(x + 40, BACK_H - 60 - (k % 4) * 20, x + 70, BACK_H, rgba(CREAM, 90))
    cv.rect(sx(0.45) - 0.38 * P, top + 20, sx(0.45) + 0.38 * P, top + 44, rgba(shade(wall, -0.3)))  # sign
    # the quay's coping along the water
    cv.rect(0, BACK_H - 18, w, BACK_H, rgba(shade(LIGHTSTONE, 0.1)))
    for x in range(int(s1), w, 120):
        cv.rect(x, BACK_H - 18, x + 3, BACK_H, rgba(STONE))
    return cv


def back_shed(r, length):
    """Inside the salt shed by lamplight: plank walls crusted with salt, the chalk tally of the
    barrels, and a builder's jacket on its peg."""
    w = back_w(length)
    cv = Canvas(w, BACK_H, ss=2)
    plank = (112, 92, 72)
    cv.rect(0, 0, w, BACK_H, rgba(plank))
    x = 0
    k = 0
    while x < w:
        pw = 46 + (k * 37) % 23
        cv.rect(x, 0, x + pw - 3, BACK_H, rgba(shade(plank, ((k * 7) % 5 - 2) * 0.03)))
        cv.rect(x + pw - 3, 0, x + pw, BACK_H, rgba(shade(plank, -0.4)))
        x += pw
        k += 1
    for y in (60, 64):
        cv.rect(0, y, w, y + 30, rgba(shade(DARKWOOD, -0.2)))       # the roof beam
    for x in range(100, w, 380):
        cv.poly([(x, 90), (x + 20, 90), (x + 140, 0), (x + 110, 0)], rgba(shade(DARKWOOD, -0.2)))
    cv.vgrad(0, BACK_H - 150, w, BACK_H, [(0, rgba(CREAM, 0)), (1, rgba(CREAM, 170))], bands=5)
    d = rng(73)
    for _ in range(60):  # salt crust, blotches
        cv.ellipse(d.uniform(0, w), d.uniform(BACK_H - 130, BACK_H), d.uniform(10, 40), d.uniform(6, 16),
                   rgba(CREAM, 120))
    # a small high window, shuttered for the night
    wx = sx(0.62 * length)
    cv.rect(wx, 130, wx + 110, 210, rgba(DARKWOOD))
    cv.rect(wx + 8, 138, wx + 102, 202, rgba(NIGHT))
    cv.line([(wx + 8, 138), (wx + 102, 202)], rgba(DARKWOOD), 6)
    # the chalk tally: eight strokes, six struck through
    tx, ty = sx(0.24), BACK_H - 1.12 * P
    cv.rect(tx - 20, ty - 16, tx + 300, ty + 110, rgba(shade(plank, -0.25)))
    for k in range(8):
        x = tx + 10 + k * 34
        cv.line([(x, ty), (x + 6, ty + 90)], rgba(CREAM, 230), 6)
    cv.line([(tx - 4, ty + 70), (tx + 210, ty + 20)], rgba(CREAM, 230), 6)
    # the jacket on its peg
    jw, jh = int(0.28 * P), int(0.5 * P)
    cv.paste(props.coat_hook(jw, jh).result(), sx(0.93), BACK_H - 1.08 * P)
    for lx in (sx(0.3 * length), sx(0.72 * length)):
        cv.line([(lx, 90), (lx, 150)], rgba(NIGHT), 3)
        cv.glow(lx, 170, 200, LAMP, 200)
        cv.rrect(lx - 16, 150, lx + 16, 194, 5, rgba(LAMP))
        cv.rect(lx - 18, 146, lx + 18, 152, rgba(NIGHT))
    return cv


# ---------------------------------------------------------------------------------------------
# Clues drawn for the story: trails on a floor, and pictures the story lays over the scenery while
# a case needs them (the location files give those pieces conditions). An overlay stands at depth
# 0 with the backdrop's scale, so its pixels fall on the backdrop's.
# ---------------------------------------------------------------------------------------------

def floor_vineyard(r, length):
    """The vineyard's mud path with the thieves' trail: hobnailed boot prints to and from the
    cellar gate along the path (one heel a nail short), and the fresh ruts of a loaded cart that
    swung out of the gate towards the lane, deeper and wetter than the old ones."""
    cv = floor_dirt(r, length)
    u = SCREEN_W * PX                       # floor pixels per W along the scene
    mud, wet, nail = (88, 62, 44), (132, 118, 108), (200, 184, 152)
    d = rng(74)
    for k in range(30):  # the prints, left and right feet in turn, from the gate along the path
        x = (1.38 - k * 0.028) * u
        y = WALL + 98 + (k % 2) * 26 + d.uniform(-2, 2)
        cv.ellipse(x, y, 21, 10, rgba(mud))
        cv.ellipse(x - 30, y + 1, 11, 9, rgba(mud))
        for j in range(7):
            a = math.pi * (0.15 + j * 0.12)
            cv.circle(x + 16 * math.cos(a) * (1 if j % 2 else -1), y + 6 * math.sin(a), 2, rgba(nail))
        for j in range(4 if k % 2 else 3):  # the left heel misses a nail
            cv.circle(x - 36 + j * 5, y + 4, 2, rgba(nail))
    for x0, x1 in ((1.41, 1.44), (1.5, 1.6)):  # the fresh ruts, from the gate towards the viewer
        pts = [((x0 + (x1 - x0) * t * t) * u, WALL + 20 + t * (FLOOR_H - WALL - 20))
               for t in [i / 30 for i in range(31)]]
        cv.line(pts, rgba(shade(mud, -0.2)), 20)
        cv.line([(x - 6, y) for x, y in pts], rgba(wet), 4)
    for _ in range(5):
        t = d.uniform(0.3, 0.9)
        cv.ellipse((1.5 + 0.1 * t * t) * u, WALL + 20 + t * (FLOOR_H - WALL - 20), 14, d.uniform(8, 14),
                   rgba(wet, 210))
    contact_shadow(cv, cv.w)
    return cv


def key_glint(w, h):
    """A freshly cut brass key half sunk in a rut, catching the light."""
    cv = Canvas(w, h)
    cv.ellipse(w * 0.5, h * 0.8, w * 0.46, h * 0.16, rgba((84, 60, 44)))
    cv.circle(w * 0.3, h * 0.62, h * 0.16, None, outline=rgba(GOLD), width=max(2, h * 0.08))
    cv.rect(w * 0.38, h * 0.58, w * 0.72, h * 0.68, rgba(GOLD))
    cv.rect(w * 0.6, h * 0.68, w * 0.66, h * 0.78, rgba(GOLD))
    star(cv, w * 0.42, h * 0.36, h * 0.32, rgba(CREAM), points=4, inner=0.22)
    return cv


def floor_label(w, h):
    """An Amber Reserve label dropped on the cellar floor, curling at a corner."""
    cv = Canvas(w, h)
    cv.poly([(w * 0.05, h * 0.9), (w * 0.82, h * 0.95), (w * 0.95, h * 0.35), (w * 0.2, h * 0.25)], rgba(AMBER))
    cv.poly([(w * 0.12, h * 0.8), (w * 0.78, h * 0.84), (w * 0.86, h * 0.42), (w * 0.24, h * 0.36)],
            rgba(shade(AMBER, 0.25)))
    cv.rect(w * 0.32, h * 0.52, w * 0.68, h * 0.6, rgba(WINE))
    cv.poly([(w * 0.82, h * 0.95), (w * 0.95, h * 0.35), (w * 0.98, h * 0.6)], rgba(shade(AMBER, -0.3)))
    return cv


def yard_soot(w, h):
    """Laid over the yard's storehouse wing after the fire: blackened windows, soot above them."""
    cv = Canvas(w, h)
    store = w
    for x in range(60, int(store) - 200, 260):
        y0 = BACK_H - 0.8 * P
        cv.soft(lambda c: c.poly([(x - 10, y0 + 10), (x + 190, y0 + 10), (x + 150, y0 - 0.2 * P),
                                  (x + 60, BACK_H - 0.97 * P), (x + 20, y0 - 0.15 * P)], rgba(NIGHT, 190)), 8)
        cv.rect(x + 8, y0 + 8, x + 172, y0 + 0.45 * P - 8, rgba((30, 28, 32)))
        cv.line([(x + 30, y0 + 20), (x + 70, y0 + 70), (x + 50, y0 + 110)], rgba((90, 96, 110)), 3)  # cracks
    return cv


def ledger_on_crates(w, h):
    """The stock ledger left on the workshop's crates, a folded page sticking out of its back."""
    cv = Canvas(w, h)
    cw = w / 2
    top = h - cw * 1.8
    cv.poly([(w * 0.3, top), (w * 0.66, top), (w * 0.7, top - h * 0.05), (w * 0.34, top - h * 0.05)],
            rgba((60, 86, 70)))
    cv.rect(w * 0.3, top - h * 0.01, w * 0.66, top + h * 0.012, rgba(PAPER))
    cv.poly([(w * 0.55, top - h * 0.04), (w * 0.66, top - h * 0.09), (w * 0.7, top - h * 0.06),
             (w * 0.6, top - h * 0.025)], rgba(CREAM))
    return cv


NEWSROOM_WINDOW = 0.56 * 1.5           # where back_newsroom puts the window the thief came in by


def window_forced(w, h):
    """The newsroom window forced from outside: the right casement swung in, the latch bent, and
    the thief's pass caught in the sill (a picture from 90 px under the backdrop's top down to the
    floor, laid over the backdrop)."""
    cv = Canvas(w, h)
    x, y = 10, 110 - 90                  # the pane's corner in this picture
    cv.rect(x + 104, y, x + 200, y + 210, rgba((40, 46, 60)))            # the gap where it swung in
    cv.poly([(x + 104, y), (x + 150, y + 22), (x + 150, y + 192), (x + 104, y + 210)], rgba(DARKWOOD))
    cv.poly([(x + 110, y + 12), (x + 144, y + 28), (x + 144, y + 184), (x + 110, y + 198)],
            rgba(mix(DAYSKY, CREAM, 0.4)))
    cv.line([(x + 96, y + 104), (x + 112, y + 96), (x + 116, y + 112)], rgba(GOLD), 4)     # bent latch
    for k in range(3):
        cv.line([(x + 196, y + 90 + k * 10), (x + 210, y + 84 + k * 10)], rgba(CREAM), 2)  # pry marks
    cv.poly([(x + 122, y + 214), (x + 168, y + 208), (x + 170, y + 222), (x + 124, y + 226)],
            rgba(CREAM))                                                    # the pass in the sill
    cv.rect(x + 128, y + 213, x + 140, y + 221, rgba(RED))
    return cv


def drawer_open(w, h):
    """The right desk's top drawer, forced and pulled out, empty (drawn unflipped; the desk and
    this picture are both flipped in the room)."""
    cv = Canvas(w, h)
    top = WOOD
    ty = h * 0.42
    y0 = ty + h * 0.06
    dh = (h - ty) * 0.24
    cv.rect(w * 0.06, y0, w * 0.28, y0 + dh, rgba(NIGHT))                # the empty slot
    cv.rect(w * 0.02, y0 + dh * 0.5, w * 0.32, y0 + dh * 1.5, rgba(shade(top, 0.06)))  # pulled out
    cv.rect(w * 0.02, y0 + dh * 0.5, w * 0.32, y0 + dh * 0.7, rgba(shade(top, -0.35)))
    cv.line([(w * 0.15, y0 + dh * 0.9), (w * 0.2, y0 + dh * 1.2)], rgba(CREAM), 3)    # splintered lock
    cv.rect(w * 0.14, y0 + dh * 0.78, w * 0.2, y0 + dh * 0.9, rgba(GOLD))
    return cv


def mast_lantern_lit(w, h):
    return props.mast_lantern(w, h, w / 2, MAST_LANTERN_Y)


# ---------------------------------------------------------------------------------------------
# The locations and their pieces
# ---------------------------------------------------------------------------------------------

def px(scale):
    """Picture height in pixels of a piece drawn at `scale` x H."""
    return int(round(scale * SCREEN_H * PX))


# Each piece: file name, maker(r) -> Canvas, scale (height / H), suggested placements
# [(x, y, edit_layer or None, flip)], and what it is.
def L(area, scene, kind, length, floor, back, pieces, doors, notes=""):
    return dict(area=area, scene=scene, kind=kind, length=length, floor=floor, back=back,
                pieces=pieces, doors=doors, notes=notes)


def piece(name, scale, aspect, maker, places, what):
    return dict(name=name, scale=scale, aspect=aspect, maker=maker, places=places, what=what)


def size_of(p):
    h = px(p["scale"])
    return int(round(h * p["aspect"])), h


LOCATIONS = [
    L("police_station", "street", "outdoor", 2.5, lambda r: floor_street(r, 2.5), back_street, [
        piece("door", 0.56, 0.62, lambda r, w, h: props.door(w, h, (60, 70, 110), LIGHTSTONE, glass=True,
              lamp=None, double=True), [(0.826, 0.0, None, False)], "double door of the police station"),
        piece("lamp", 0.66, 0.44, lambda r, w, h: props.lamp_post(h), [
            (0.245, 0.02, None, False), (1.445, 0.02, None, False), (2.195, 0.02, None, False)], "street lamp"),
        piece("bench", 0.2, 2.4, lambda r, w, h: props.bench(w, h), [(1.596, 0.01, None, False)], "park bench"),
        piece("mailbox", 0.27, 0.55, lambda r, w, h: props.mailbox(w, h), [(0.539, 0.02, None, False)],
              "green post box"),
        piece("tree", 0.78, 0.7, lambda r, w, h: props.autumn_tree(r, h, w), [(1.976, 0.0, None, False)],
              "autumn plane tree"),
    ], [("office", "the station door")],
        "The police station stands from 0.70 to 1.15 W on the backdrop, its blue lamps either side of "
        "the door piece; the land company's heron poster is pasted on its wall at 0.735 to 0.825 W."),
    L("police_station", "office", "indoor", 1.5, lambda r: floor_planks(r, 1.5), back_office, [
        piece("door", 0.58, 0.5, lambda r, w, h: props.door(w, h, DARKWOOD, (60, 48, 40), glass=True),
              [(0.063, 0.0, None, False)], "office door with a glass pane"),
        piece("desk", 0.34, 1.9, lambda r, w, h: props.desk(w, h), [(0.699, 0.03, None, False)],
              "the hero's desk with lamp, files and typewriter"),
        piece("cabinet", 0.4, 0.55, lambda r, w, h: props.cabinet(w, h), [(1.251, 0.0, None, False)],
              "filing cabinet"),
        piece("coatrack", 0.48, 0.45, lambda r, w, h: props.coat_rack(w, h), [(0.310, 0.01, None, False)],
              "coat rack with a coat and a hat"),
        piece("plant", 0.3, 0.6, lambda r, w, h: props.potted_plant(r, w, h), [(1.370, 0.12, 6, False)],
              "potted plant (in front of the hero)"),
    ], [("street", "back out to the main street")]),
    L("wine_estate", "vineyard", "outdoor", 2.0, lambda r: floor_vineyard(r, 2.0), back_vineyard, [
        piece("door", 0.54, 0.8, lambda r, w, h: props.door(w, h, (96, 60, 44), STONE, glass=False, arch=True,
              double=True), [(1.319, 0.0, None, False)], "arched cellar gate"),
        piece("vines", 0.3, 4.0, lambda r, w, h: props.vine_row(r, w, h), [
            (-0.040, 0.0, None, False), (0.530, 0.0, None, True)], "a row of vines on posts"),
        piece("casks", 0.38, 1.2, lambda r, w, h: props.cask_stack(w, h), [(1.073, 0.01, None, False)],
              "three casks on a rack"),
        piece("cart", 0.28, 1.6, lambda r, w, h: props.cart(w, h), [(1.664, 0.02, None, False)],
              "a grape cart"),
        piece("lamp", 0.66, 0.44, lambda r, w, h: props.lamp_post(h), [(1.588, 0.0, None, False)],
              "lamp post by the gate"),
        piece("key", 0.05, 1.6, lambda r, w, h: key_glint(w, h), [(1.485, 0.04, None, False)],
              "the copied key glinting in a rut (while the story wants it found)"),
    ], [("cellar", "down into the cellar")],
        "The stone cellar house stands from 1.23 to 1.65 W on the backdrop, the gate piece in its "
        "middle; the manor is up the slope around 0.6 to 0.9 W. The floor carries the thieves' "
        "trail: hobnailed prints along the path from the gate to about 0.6 W (depth 0.02 to 0.05), "
        "and fresh cart ruts from the gate towards the viewer around 1.4 to 1.65 W."),
    L("wine_estate", "cellar", "indoor", 1.5, lambda r: floor_flags(r, 1.5, (120, 110, 112)), back_cellar, [
        piece("door", 0.58, 0.62, lambda r, w, h: props.door(w, h, (96, 60, 44), (88, 80, 88), glass=False,
              arch=True, lamp=LAMP, lock=True), [(0.039, 0.0, None, False)],
              "arched door up the stairs, its heavy lock under the handle"),
        piece("casks", 0.42, 1.2, lambda r, w, h: props.cask_stack(w, h), [
            (0.353, 0.0, None, False), (0.833, 0.0, None, True)], "casks lying on racks"),
        piece("cask", 0.26, 0.7, lambda r, w, h: props.cask(w, h), [(1.238, 0.05, None, False)],
              "a single standing cask"),
        piece("table", 0.26, 1.5, lambda r, w, h: props.desk(w, h, LIGHTWOOD, ("cups",)), [(1.033, 0.04, None, False)],
              "tasting table"),
        piece("label", 0.035, 1.8, lambda r, w, h: floor_label(w, h), [(0.52, 0.03, None, False)],
              "a wine label dropped in front of the drained casks (while the story wants it found)"),
    ], [("vineyard", "up to the vineyard")]),
    L("food_factory", "yard", "outdoor", 2.0, lambda r: floor_concrete(r, 2.0), back_yard, [
        piece("door", 0.58, 1.1, lambda r, w, h: props.door(w, h, (90, 110, 120), DARKSTONE, glass=True, double=True,
              steps=False), [(0.720, 0.0, None, False)], "the hall's wide sliding gate"),
        piece("crates", 0.3, 1.0, lambda r, w, h: props.crates(w, h), [(0.233, 0.02, None, False)], "stacked crates"),
        piece("sacks", 0.22, 1.4, lambda r, w, h: props.sacks(w, h), [(1.284, 0.02, None, False)], "flour sacks"),
        piece("truck", 0.44, 1.9, lambda r, w, h: props.truck(w, h), [(1.475, 0.02, None, False)], "delivery van"),
        piece("lamp", 0.66, 0.44, lambda r, w, h: props.lamp_post(h), [(1.193, 0.0, None, False)], "yard lamp"),
        piece("soot", 0.75, 1368 / 607, lambda r, w, h: yard_soot(w, h), [(-0.35, 0.0, 1, False)],
              "soot over the storehouse wing's windows, laid over the backdrop (after the fire)"),
    ], [("workshop", "into the workshop")],
        "The blank sign board is centred at 0.9 W above the gate."),
    L("food_factory", "workshop", "indoor", 1.5, lambda r: floor_tiles(r, 1.5, (150, 150, 146), (132, 134, 132), 60),
      back_workshop, [
        piece("door", 0.58, 0.55, lambda r, w, h: props.door(w, h, (90, 110, 120), DARKSTONE, glass=True),
              [(0.041, 0.0, None, False)], "metal door out to the yard"),
        piece("machine", 0.5, 1.2, lambda r, w, h: props.machine(w, h), [(0.366, 0.01, None, False)], "dough mixer"),
        piece("fusebox", 0.44, 0.55, lambda r, w, h: props.fuse_box(w, h), [(0.938, 0.0, None, False)],
              "fuse box with a scorch mark (the burnt fuse's place)"),
        piece("sacks", 0.22, 1.4, lambda r, w, h: props.sacks(w, h), [(1.134, 0.03, None, False)], "flour sacks"),
        piece("crates", 0.26, 1.0, lambda r, w, h: props.crates(w, h), [(0.739, 0.12, 6, False)],
              "crates (in front of the hero)"),
        piece("ledger", 0.26, 1.0, lambda r, w, h: ledger_on_crates(w, h), [(0.739, 0.12, 6, False)],
              "the stock ledger on top of the crates (listed after them; after the fire)"),
    ], [("yard", "back to the yard")]),
    L("town_daily", "newsroom", "indoor", 1.5, lambda r: floor_planks(r, 1.5, (110, 80, 60)), back_newsroom, [
        piece("door", 0.58, 0.5, lambda r, w, h: props.door(w, h, DARKWOOD, (60, 48, 40), glass=True),
              [(1.343, 0.0, None, False)], "door to the stairs"),
        piece("desk", 0.34, 1.9, lambda r, w, h: props.desk(w, h), [
            (0.129, 0.03, None, False), (0.829, 0.03, None, True)], "editor's desk"),
        piece("press", 0.5, 1.3, lambda r, w, h: props.press(w, h), [(0.413, 0.0, None, False)], "printing press"),
        piece("papers", 0.2, 1.1, lambda r, w, h: props.paper_bundles(w, h), [(1.168, 0.06, None, False)],
              "bundles of newspapers"),
        piece("window_forced", 517 / 810, 220 / 517, lambda r, w, h: window_forced(w, h),
              [(NEWSROOM_WINDOW - 10 / 1440, 0.0, 1, False)],
              "the right window forced open, the pass caught in its sill, laid over the backdrop "
              "(until the pass is found)"),
        piece("drawer_open", 0.34, 1.9, lambda r, w, h: drawer_open(w, h), [(0.829, 0.03, None, True)],
              "the right desk's drawer forced open, over the desk (while the negative is missing)"),
    ], [], "The newsroom is entered from the map; its door piece is scenery only unless a channel is "
           "wanted there (pos 1.48)."),
    L("agora", "market", "outdoor", 2.5, lambda r: floor_street(r, 2.5), back_market, [
        piece("stall_veg", 0.58, 1.3, lambda r, w, h: props.stall(r, w, h, RED, "veg"), [(0.249, 0.02, None, False)],
              "vegetable stall (Auntie Zhou's)"),
        piece("stall_fish", 0.58, 1.3, lambda r, w, h: props.stall(r, w, h, TEAL, "fish"), [(0.999, 0.02, None, False)],
              "fish stall"),
        piece("stall_bread", 0.58, 1.3, lambda r, w, h: props.stall(r, w, h, AMBER, "bread"),
              [(1.899, 0.02, None, False)], "bread stall (Ma Li's bakery stand)"),
        piece("fountain", 0.38, 1.3, lambda r, w, h: props.fountain(w, h), [(1.471, 0.0, None, False)],
              "the market fountain"),
        piece("crates", 0.24, 1.0, lambda r, w, h: props.crates(w, h), [(0.769, 0.13, 6, False)],
              "crates (in front of the hero)"),
        piece("lamp", 0.66, 0.44, lambda r, w, h: props.lamp_post(h), [(0.045, 0.02, None, False),
                                                                         (2.345, 0.02, None, False)], "street lamp"),
    ], []),
    L("new_district", "plaza", "outdoor", 2.0, lambda r: floor_plaza(r, 2.0), back_plaza, [
        piece("fence", 0.5, 3.6, lambda r, w, h: props.fence(w, h), [(0.827, 0.0, None, False)],
              "hoarding round the building site"),
        piece("board", 0.44, 1.2, lambda r, w, h: props.plan_board(w, h), [(0.666, 0.01, None, False)],
              "board with the new district's plan"),
        piece("bench", 0.2, 2.4, lambda r, w, h: props.bench(w, h, LIGHTSTONE, DARKSTONE), [(0.296, 0.01, None, False)],
              "stone bench"),
        piece("tree", 0.66, 0.6, lambda r, w, h: props.planter_tree(r, w, h), [(0.073, 0.0, None, False),
                                                                                (1.723, 0.0, None, False)],
              "young tree in a planter"),
        piece("lamp", 0.66, 0.44, lambda r, w, h: props.lamp_post(h, colour=DARKSTONE), [(1.495, 0.02, None, False)],
              "lamp"),
    ], [], "The building site (scaffold and crane) stands from 1.1 to 1.5 W on the backdrop."),
    L("old_district", "alley", "outdoor", 2.0, lambda r: floor_flags(r, 2.0, (130, 126, 132)), back_alley, [
        piece("door", 0.56, 0.8, lambda r, w, h: props.door(w, h, WINE, DARKWOOD, glass=False, double=True),
              [(1.073, 0.0, None, False)], "the teahouse's double door"),
        piece("lantern", 0.66, 0.4, lambda r, w, h: props.lantern_post(h), [
            (0.339, 0.02, None, False), (1.539, 0.02, None, True)], "post with a red lantern"),
        piece("well", 0.36, 0.9, lambda r, w, h: props.well(w, h), [(0.675, 0.02, None, False)], "old well"),
        piece("plant", 0.26, 0.6, lambda r, w, h: props.potted_plant(r, w, h), [(1.340, 0.02, None, False)],
              "potted plant"),
    ], [("teahouse", "into the teahouse")],
        "The teahouse front (wine-red beam with four lanterns) is around 1.2 W on the backdrop; a "
        "notice board with official notices hangs at 0.07 to 0.23 W."),
    L("old_district", "teahouse", "indoor", 1.2, lambda r: floor_planks(r, 1.2, (140, 96, 66)), back_teahouse, [
        piece("door", 0.58, 0.62, lambda r, w, h: props.door(w, h, WINE, DARKWOOD, glass=False),
              [(0.029, 0.0, None, False)], "door out to the alley"),
        piece("counter", 0.34, 2.0, lambda r, w, h: props.tea_counter(r, w, h), [(0.586, 0.01, None, False)],
              "tea counter with kettle, cups and tins (Master Lu's)"),
        piece("table", 0.26, 1.5, lambda r, w, h: props.tea_table(w, h), [(0.283, 0.05, None, False)],
              "tea table with stools"),
    ], [("alley", "out to the alley")]),
    L("wharf", "quay", "outdoor", 2.0, lambda r: floor_quay(r, 2.0), back_quay, [
        piece("door", 0.56, 0.8, lambda r, w, h: props.shed_door(w, h), [(0.33, 0.0, None, False)],
              "the salt shed's door, padlocked (until the night of the loading)"),
        piece("door_open", 0.56, 0.8, lambda r, w, h: props.shed_door(w, h, open_=True),
              [(0.33, 0.0, None, False)], "the salt shed's door thrown open (from the night of the loading)"),
        piece("bench", 0.2, 2.4, lambda r, w, h: props.bench(w, h), [(0.68, 0.01, None, False)],
              "bench facing the river"),
        piece("lamp", 0.66, 0.44, lambda r, w, h: props.lamp_post(h), [(1.7, 0.02, None, False)], "quay lamp"),
        piece("bollard", 0.1, 0.8, lambda r, w, h: props.bollard(w, h),
              [(1.45, 0.03, None, False), (1.88, 0.03, None, False)], "iron bollard"),
        piece("rope", 0.07, 1.8, lambda r, w, h: props.rope_coil(w, h), [(1.6, 0.05, None, False)],
              "a coil of rope"),
        piece("barrels", 0.2, 1.1, lambda r, w, h: props.barrels(w, h), [(1.24, 0.05, None, False)],
              "two barrels chalked as vinegar by the plank (from the night of the loading)"),
        piece("lantern_lit", 0.75, 220 / 608, lambda r, w, h: mast_lantern_lit(w, h),
              [(MAST_LANTERN_X - 110 / 1440, 0.0, None, False)],
              "the barge's mast lantern lit, laid over the backdrop (from the night of the loading)"),
    ], [("shed", "into the salt shed")],
        "The salt shed stands from the scene's left end to 0.72 W on the backdrop, its door piece "
        "in the middle of it; the barge Swallow lies along the quay from 0.95 to 1.95 W, her mast "
        "at 1.52 W and her plank at 1.3 W; the new district's cranes rise on the far bank."),
    L("wharf", "shed", "indoor", 1.2, lambda r: floor_planks(r, 1.2, (118, 98, 78)), back_shed, [
        piece("door", 0.58, 0.5, lambda r, w, h: props.door(w, h, (104, 84, 66), (120, 112, 104), glass=False),
              [(0.03, 0.0, None, False)], "door out to the quay"),
        piece("casks", 0.4, 1.2, lambda r, w, h: props.cask_stack(w, h), [(0.22, 0.0, None, False)],
              "barrels on a rack"),
        piece("stove", 0.4, 0.9, lambda r, w, h: props.stove(w, h), [(0.52, 0.02, None, False)],
              "iron stove, a pair of hobnailed boots drying beside it"),
        piece("table", 0.3, 1.6, lambda r, w, h: props.label_table(w, h), [(0.76, 0.04, None, False)],
              "table with a glue pot and a stack of new labels"),
    ], [("quay", "out to the quay")],
        "The chalk tally of the barrels is on the wall above the rack (0.24 to 0.46 W), the "
        "builder's jacket on its peg at 0.93 W. Clues stay left of 1.0 W, clear of the buttons "
        "when the view reaches the right end."),
]


def fraction(x):
    """A placement as the notes give it: two decimals, or as many more (up to four) as it takes,
    where a piece must line up with the backdrop's pixels."""
    for digits in (2, 3):
        if abs(round(x, digits) - x) < 1e-9:
            return "%.*f" % (digits, x)
    return "%.4f" % x


def write_notes(loc, sizes):
    L_ = loc["length"]
    prefix = "scene/%s/%s/" % (loc["area"], loc["scene"])
    lines = ["# %s / %s (%s, length %.1f)" % (loc["area"], loc["scene"], loc["kind"], L_), "",
             "Pictures under \"%s\" (values for the location file's keys; x and y are fractions of W "
             "and H, y is the depth in front of the backdrop)." % prefix, "",
             "- floor: \"ground\" = \"%sfloor\" (%d x %d, aspect %.2f, needed at least %.2f)" % (
                 prefix, sizes["floor"][0], sizes["floor"][1], sizes["floor"][0] / sizes["floor"][1],
                 L_ * 960 / 324),
             "", "| picture | size (px) | what | x | y | scale | edit_layer | flip |",
             "|---|---|---|---|---|---|---|---|",
             "| %sback | %d x %d | backdrop, list it first | %.2f | 0 | %.2f | 1 | |" % (
                 prefix, sizes["back"][0], sizes["back"][1], -EXT, BACK_SCALE)]
    for p in loc["pieces"]:
        w, h = sizes[p["name"]]
        for x, y, layer, flip in p["places"]:
            lines.append("| %s%s | %d x %d | %s | %s | %.2f | %s | %s | %s |" % (
                prefix, p["name"], w, h, p["what"], fraction(x), y, fraction(p["scale"]),
                "" if layer is None else layer, "true" if flip else ""))
    lines += ["", "The backdrop starts %.2f W left of the scene and ends %.2f W past its right end, so that "
              "the conversation close-up never looks past it." % (EXT, EXT),
              "", "A piece's width in W is its scale x 540 x (width / height) / 960; without "
              "\"edit_layer\" it is drawn at z 2, behind the hero (z 3); edit_layer 6 puts it in front.",
              "Sizes assume characters of scale about 0.36 to 0.40."]
    if loc["doors"]:
        lines += ["", "Doors (\"channel\" pos, the door's centre along the scene in W):", ""]
        door = next(p for p in loc["pieces"] if p["name"] == "door")
        w, h = sizes["door"]
        centre = door["places"][0][0] + door["scale"] * SCREEN_H * w / h / SCREEN_W / 2
        for dest, what in loc["doors"]:
            lines.append("- pos %.3f (the door piece's centre) -> scene \"%s\": %s" % (centre, dest, what))
    if loc["notes"]:
        lines += ["", loc["notes"]]
    path = os.path.join(HERE, "locations", "%s_%s.md" % (loc["area"], loc["scene"]))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def build(loc):
    seed = sum(map(ord, loc["area"] + loc["scene"]))
    r = rng(seed)
    folder = os.path.join(ROOT, "scene", loc["area"], loc["scene"])
    sizes = {}
    fl = loc["floor"](r)
    fl.save(os.path.join(folder, "floor.png"), colours=0)
    sizes["floor"] = (fl.w, fl.h)
    bk = loc["back"](r, loc["length"])
    bk.save(os.path.join(folder, "back.png"), colours=0)
    sizes["back"] = (bk.w, bk.h)
    for p in loc["pieces"]:
        w, h = size_of(p)
        cv = p["maker"](r, w, h)
        cv.save(os.path.join(folder, p["name"] + ".png"))
        sizes[p["name"]] = (w, h)
    write_notes(loc, sizes)


if __name__ == "__main__":
    only = sys.argv[1:]
    for loc in LOCATIONS:
        if not only or "%s_%s" % (loc["area"], loc["scene"]) in only:
            build(loc)
