"""Reusable pieces of the town in the shared flat style: sky, skyline, houses, lamps, trees.

Coordinates are output pixels with y growing downwards; `base` is the ground line a piece stands
on. Callers pass their own seeded random generator so every picture stays deterministic.
"""
import math

from paint import *  # noqa: F401,F403


def dusk_sky(cv, x0, y0, x1, y1, mood="dusk", bands=9):
    stops = {
        "dusk": [(0, DEEP), (0.45, DUSK), (0.75, MAUVE), (1, PEACH)],
        "night": [(0, NIGHT), (0.6, DEEP), (1, BLUE)],
        "evening": [(0, BLUE), (0.5, LAVENDER), (0.8, ROSE), (1, PEACH)],
        "dawn": [(0, DUSK), (0.5, LAVENDER), (0.8, PEACH), (1, (252, 214, 160))],
        # daylight: the game lays its evening and night veils over it, so it stays clear and pale
        "day": [(0, DAYSKY), (0.55, shade(DAYSKY, 0.35)), (1, shade(DAYSKY, 0.7))],
    }[mood]
    cv.vgrad(x0, y0, x1, y1, [(t, rgba(c)) for t, c in stops], bands=bands)


def stars(cv, r, x0, y0, x1, y1, n, colour=CREAM):
    for _ in range(n):
        x, y = r.uniform(x0, x1), r.uniform(y0, y1)
        s = r.choice((1.0, 1.2, 1.6, 2.2))
        cv.circle(x, y, s, rgba(colour, r.randint(120, 230)))


def skip_stars(r, n):
    """Draws from r exactly what stars(..., n) would, painting nothing: a day sky in place of a
    starry one leaves the generator where it was, so everything drawn after it stays the same."""
    for _ in range(n):
        r.uniform(0, 1), r.uniform(0, 1)
        r.choice((1.0, 1.2, 1.6, 2.2))
        r.randint(120, 230)


def clouds(cv, r, x0, y0, x1, y1, n, colour=WHITE, size=(110, 240)):
    """Flat fair-weather clouds: each a row of overlapping puffs cut along a flat bottom; `size`
    bounds a cloud's width (smaller ones for the sky seen through a window)."""
    ss = cv.ss
    for _ in range(n):
        cx, cy = r.uniform(x0, x1), r.uniform(y0, y1)
        width = r.uniform(*size)
        puffs = r.randint(3, 5)
        alpha = r.randint(200, 235)
        layer = Image.new("RGBA", cv.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for k in range(puffs):
            t = (k + 0.5) / puffs
            rad = width / puffs * (0.75 + 0.55 * math.sin(math.pi * t))
            px_ = cx - width / 2 + t * width
            d.ellipse([(px_ - rad) * ss, (cy - rad) * ss, (px_ + rad) * ss, (cy + rad) * ss],
                      fill=rgba(colour, alpha))
        # the flat bottom: nothing of the cloud below its base line
        d.rectangle([(cx - width) * ss, (cy + width * 0.08) * ss, (cx + width) * ss, (cy + width) * ss],
                    fill=(0, 0, 0, 0))
        cv.img.alpha_composite(layer)


def moon(cv, cx, cy, rad, sky):
    cv.glow(cx, cy, rad * 3, CREAM, 90)
    cv.circle(cx, cy, rad, rgba(CREAM))
    cv.circle(cx + rad * 0.45, cy - rad * 0.2, rad * 0.9, rgba(sky))


def hills(cv, r, x0, x1, base, height, colour, step=60):
    pts = [(x0, base)]
    x = x0
    while x <= x1 + step:
        pts.append((x, base - height * (0.55 + 0.45 * math.sin(x / 170.0 + r.random()))))
        x += step
    pts.append((x1 + step, base))
    cv.poly(pts, rgba(colour))


def window(cv, x, y, w, h, lit, frame=None, glow=False, day=False):
    """A window: warm when lit, blue glass otherwise (sky-blue glass by day); optional cross
    bars and frame."""
    if frame:
        cv.rect(x - 3, y - 3, x + w + 3, y + h + 3, rgba(frame))
    glass = shade(DAYSKY, -0.35) if day else shade(BLUE, -0.25)
    cv.rect(x, y, x + w, y + h, rgba(LAMP if lit else glass))
    if lit:
        cv.rect(x, y + h * 0.6, x + w, y + h, rgba(AMBER, 160))
        if glow:
            cv.glow(x + w / 2, y + h / 2, max(w, h) * 1.2, LAMP, 70)
    else:
        cv.poly([(x, y + h * 0.7), (x + w * 0.5, y), (x + w * 0.75, y), (x, y + h)],
                rgba(CREAM, 90) if day else rgba(DUSK, 120))
    bar = shade(frame or DARKWOOD, -0.2)
    cv.rect(x + w / 2 - 1.5, y, x + w / 2 + 1.5, y + h, rgba(bar))
    cv.rect(x, y + h * 0.45 - 1.5, x + w, y + h * 0.45 + 1.5, rgba(bar))


def roof(cv, kind, x, top, w, colour, pitch=0.35):
    """Roof standing on the line y = top over [x, x + w]; returns the roof's peak height."""
    if kind == "gable":
        h = w * pitch
        cv.poly([(x - 8, top), (x + w / 2, top - h), (x + w + 8, top)], rgba(colour))
        cv.poly([(x + w / 2, top - h), (x + w + 8, top), (x + w / 2, top)], rgba(shade(colour, -0.15)))
        return h
    if kind == "tiled":  # curved eaves of the old district
        h = w * 0.22
        cv.poly([(x - 22, top), (x - 10, top - 8), (x + w * 0.2, top - h), (x + w * 0.8, top - h),
                 (x + w + 10, top - 8), (x + w + 22, top)], rgba(colour))
        for i in range(int(w / 14)):
            xx = x - 6 + i * 14 + 7
            cv.rect(xx, top - h * 0.8, xx + 3, top - 2, rgba(shade(colour, -0.2)))
        cv.rect(x + w * 0.18, top - h - 6, x + w * 0.82, top - h + 2, rgba(shade(colour, -0.3)))
        return h + 6
    if kind == "mansard":
        h = 34
        cv.poly([(x - 6, top), (x + 14, top - h), (x + w - 14, top - h), (x + w + 6, top)],
                rgba(colour))
        return h
    cv.rect(x - 6, top - 10, x + w + 6, top, rgba(shade(colour, -0.1)))  # flat with cornice
    return 10


def house(cv, r, x, base, w, h, body, roofkind="gable", roofcol=None, rows=None, cols=None,
          lit=0.5, frame=None, ground_windows=True, shop=False):
    """A building facade without a door (doors are separate scenery pieces)."""
    roofcol = roofcol or shade(body, -0.35)
    cv.rect(x, base - h, x + w, base, rgba(body))
    cv.rect(x, base - h, x + 5, base, rgba(shade(body, 0.12)))
    cv.rect(x + w - 6, base - h, x + w, base, rgba(shade(body, -0.15)))
    cv.rect(x, base - 14, x + w, base, rgba(shade(body, -0.25)))  # plinth
    roof(cv, roofkind, x, base - h, w, roofcol)
    cols = cols or max(1, int(w / 70))
    rows = rows or max(1, int((h - 40) / 90))
    ww = min(40, w / cols * 0.5)
    wh = ww * 1.45
    floors = rows + (0 if ground_windows else -1)
    for i in range(rows):
        if not ground_windows and i == rows - 1:
            break
        y = base - h + 30 + i * (h - 60) / max(1, rows)
        for j in range(cols):
            xx = x + (j + 0.5) * w / cols - ww / 2
            window(cv, xx, y, ww, wh, r.random() < lit, frame or shade(body, -0.4))
    if shop:  # a shop window with an awning at street level
        sw = w * 0.7
        sx = x + (w - sw) / 2
        cv.rect(sx, base - 80, sx + sw, base - 18, rgba(LAMP))
        cv.rect(sx, base - 44, sx + sw, base - 18, rgba(AMBER, 150))
        for k in range(1, 4):
            cv.rect(sx + sw * k / 4 - 2, base - 80, sx + sw * k / 4 + 2, base - 18, rgba(DARKWOOD))
        awning(cv, sx - 10, base - 100, sw + 20, 26, shop if isinstance(shop, tuple) else RED)
    return floors


def awning(cv, x, y, w, h, colour):
    n = max(3, int(w / 26))
    for i in range(n):
        c = colour if i % 2 == 0 else CREAM
        cv.poly([(x + i * w / n, y), (x + (i + 1) * w / n, y), (x + (i + 1) * w / n, y + h),
                 (x + i * w / n, y + h)], rgba(c))
        cv.pie(x + (i + 0.5) * w / n, y + h, w / n / 2, 0, 180, rgba(c))


def skyline(cv, r, x0, x1, base, hmin, hmax, colour, lit=0.3, tower=None):
    """A far row of simple buildings with a few lit windows, in one hazy colour."""
    x = x0
    while x < x1:
        w = r.randint(50, 120)
        h = r.randint(hmin, hmax)
        cv.rect(x, base - h, x + w, base, rgba(colour))
        if r.random() < 0.45:
            cv.poly([(x - 4, base - h), (x + w / 2, base - h - w * 0.3), (x + w + 4, base - h)],
                    rgba(colour))
        for yy in range(int(base - h + 12), int(base - 10), 22):
            for xx in range(int(x + 8), int(x + w - 12), 20):
                if r.random() < lit:
                    cv.rect(xx, yy, xx + 7, yy + 10, rgba(LAMP, 210))
        x += w + r.randint(0, 14)
    if tower:
        tx, th = tower
        cv.rect(tx, base - th, tx + 46, base, rgba(colour))
        cv.poly([(tx - 6, base - th), (tx + 23, base - th - 50), (tx + 52, base - th)], rgba(colour))
        cv.circle(tx + 23, base - th + 26, 13, rgba(CREAM, 220))


def street_lamp(cv, x, base, h, lit=True, colour=NIGHT):
    """A cast-iron street lamp whose foot is at (x, base) and which is h tall."""
    if lit:
        cv.glow(x, base - h + h * 0.11, h * 0.2, LAMP, 220)
    pw = max(4, h * 0.035)
    cv.rect(x - pw * 2, base - h * 0.06, x + pw * 2, base, rgba(colour))
    cv.rect(x - pw, base - h * 0.84, x + pw, base, rgba(colour))
    cv.rect(x - pw * 1.6, base - h * 0.5, x + pw * 1.6, base - h * 0.47, rgba(colour))
    lw = h * 0.09
    top = base - h
    cv.poly([(x - lw, top + h * 0.05), (x + lw, top + h * 0.05), (x + lw * 0.7, top + h * 0.17),
             (x - lw * 0.7, top + h * 0.17)], rgba(colour))
    cv.poly([(x - lw * 0.72, top + h * 0.065), (x + lw * 0.72, top + h * 0.065),
             (x + lw * 0.5, top + h * 0.155), (x - lw * 0.5, top + h * 0.155)],
            rgba(LAMP if lit else DUSK))
    cv.poly([(x - lw * 1.25, top + h * 0.055), (x, top), (x + lw * 1.25, top + h * 0.055)],
            rgba(colour))
    cv.rect(x - pw * 1.2, top + h * 0.17, x + pw * 1.2, top + h * 0.2, rgba(colour))


def tree(cv, r, x, base, h, colour=DARKGREEN, trunk=DARKWOOD, autumn=True):
    cv.rect(x - h * 0.04, base - h * 0.45, x + h * 0.04, base, rgba(trunk))
    leaves = [colour, shade(colour, 0.12)]
    if autumn:
        leaves = [(176, 98, 56), (204, 130, 64), (150, 74, 52), (120, 70, 60)]
    for _ in range(9):
        cx = x + r.uniform(-0.22, 0.22) * h
        cy = base - h * r.uniform(0.5, 0.85)
        rad = h * r.uniform(0.14, 0.22)
        cv.circle(cx, cy, rad, rgba(r.choice(leaves)))


def lantern(cv, x, y, s, colour=RED, lit=True):
    """A round paper lantern hanging from (x, y), s high."""
    cv.line([(x, y), (x, y + s * 0.2)], rgba(NIGHT), 2)
    if lit:
        cv.glow(x, y + s * 0.6, s * 1.1, AMBER, 130)
    cv.rect(x - s * 0.22, y + s * 0.18, x + s * 0.22, y + s * 0.26, rgba(GOLD))
    cv.ellipse(x, y + s * 0.6, s * 0.42, s * 0.36, rgba(colour))
    cv.ellipse(x, y + s * 0.6, s * 0.2, s * 0.36, rgba(shade(colour, 0.25) if lit else colour))
    cv.rect(x - s * 0.22, y + s * 0.94, x + s * 0.22, y + s * 1.02, rgba(GOLD))
    cv.line([(x, y + s * 1.02), (x, y + s * 1.2)], rgba(GOLD), 2)


def bunting(cv, x0, x1, y, sag, colours, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((x0 + (x1 - x0) * t, y + sag * 4 * t * (1 - t)))
    cv.line(pts, rgba(NIGHT), 2)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        mx, my = (ax + bx) / 2, (ay + by) / 2
        cv.poly([(ax + 2, ay), (bx - 2, by), (mx, my + 22)], rgba(colours[i % len(colours)]))


# ---------------------------------------------------------------------------------------------
# Street-level facades. The story camera is close: a person is about P pixels tall in a backdrop
# and the camera shows about 1.4 P of it, so we see ground floors, doors and shopfronts, and only
# the sills of the floor above.
# ---------------------------------------------------------------------------------------------

def facade(cv, r, x, w, base, P, body, kind="house", awn=RED, lit=0.6, top=0, goods="jars"):
    """A building front from the ground line up past the top of the picture.
    kind: "shop" (big lit window, awning, blank fascia), "house" (tall shuttered windows),
    "plain" (bare wall where a door piece will stand). A shop shows `goods`: "jars", "bread",
    "books", "tailor" or "cafe", with a matching hanging sign (a picture, never a word)."""
    cv.rect(x, top, x + w, base, rgba(body))
    cv.rect(x, top, x + 6, base, rgba(shade(body, 0.1)))
    cv.rect(x + w - 8, top, x + w, base, rgba(shade(body, -0.18)))
    cv.rect(x, base - 0.07 * P, x + w, base, rgba(shade(body, -0.3)))        # plinth
    cv.rect(x - 4, base - 1.24 * P, x + w + 4, base - 1.18 * P, rgba(shade(body, -0.25)))  # cornice
    cv.rect(x - 4, base - 1.18 * P, x + w + 4, base - 1.16 * P, rgba(shade(body, 0.15)))
    # the sills and lower panes of the floor above
    n_up = max(1, int(w / (0.55 * P)))
    for j in range(n_up):
        wx = x + (j + 0.5) * w / n_up - 0.14 * P
        window(cv, wx, base - 1.62 * P, 0.28 * P, 0.3 * P, r.random() < lit, shade(body, -0.4))
        cv.rect(wx - 8, base - 1.32 * P, wx + 0.28 * P + 8, base - 1.29 * P, rgba(shade(body, 0.2)))
    if kind == "shop":
        sx0, sx1 = x + 0.08 * w, x + 0.92 * w
        cv.rect(sx0 - 8, base - 1.12 * P, sx1 + 8, base - 0.98 * P, rgba(shade(body, -0.45)))  # blank fascia
        cv.rect(sx0, base - 1.1 * P, sx1, base - 1.0 * P, rgba(shade(awn, -0.2)))
        cv.rect(sx0 - 6, base - 0.82 * P, sx1 + 6, base - 0.1 * P, rgba(DARKWOOD))
        cv.rect(sx0, base - 0.78 * P, sx1, base - 0.14 * P, rgba(LAMP))
        cv.rect(sx0, base - 0.42 * P, sx1, base - 0.14 * P, rgba(AMBER, 150))
        cv.glow((sx0 + sx1) / 2, base - 0.45 * P, 0.5 * P, LAMP, 60)
        panes = max(2, int((sx1 - sx0) / (0.3 * P)))
        for k in range(1, panes):
            px = sx0 + k * (sx1 - sx0) / panes
            cv.rect(px - 3, base - 0.78 * P, px + 3, base - 0.14 * P, rgba(DARKWOOD))
        shop_window(cv, r, sx0, sx1, base, P, goods)
        awning(cv, sx0 - 14, base - 0.98 * P, sx1 - sx0 + 28, 0.12 * P, awn)
    elif kind == "house":
        n = max(1, int(w / (0.5 * P)))
        for j in range(n):
            wx = x + (j + 0.5) * w / n - 0.13 * P
            wy = base - 1.0 * P
            cv.rect(wx - 0.1 * P, wy, wx - 0.02 * P, wy + 0.6 * P, rgba(shade(awn, -0.2)))  # shutters
            cv.rect(wx + 0.28 * P, wy, wx + 0.36 * P, wy + 0.6 * P, rgba(shade(awn, -0.2)))
            window(cv, wx, wy, 0.26 * P, 0.6 * P, r.random() < lit, shade(body, -0.4))
            cv.rect(wx - 6, wy + 0.6 * P, wx + 0.26 * P + 6, wy + 0.64 * P, rgba(shade(body, 0.2)))
            for f in range(5):  # a window box of flowers
                cv.circle(wx + 6 + f * 0.05 * P, wy + 0.6 * P - 4, 7, rgba((ROSE, AMBER, CREAM)[f % 3]))
    else:
        cv.rect(x + 0.04 * w, base - 1.1 * P, x + 0.96 * w, base - 1.08 * P, rgba(shade(body, -0.15)))
    # a drainpipe down one side
    cv.rect(x + w - 22, top, x + w - 14, base - 0.07 * P, rgba(shade(body, -0.45)))


def garden_gap(cv, r, x, w, base, P, wall=LIGHTSTONE):
    """A low garden wall with railings between two buildings: the sky shows above it."""
    cv.rect(x, base - 0.5 * P, x + w, base, rgba(shade(wall, -0.15)))
    for k in range(int(w / 60) + 1):
        cv.rect(x + k * 60, base - 0.5 * P, x + k * 60 + 2, base, rgba(shade(wall, -0.3)))
    cv.rect(x - 4, base - 0.54 * P, x + w + 4, base - 0.5 * P, rgba(wall))
    for k in range(int(w / 22)):
        cv.rect(x + 6 + k * 22, base - 0.78 * P, x + 10 + k * 22, base - 0.54 * P, rgba(NIGHT))
        cv.poly([(x + 3 + k * 22, base - 0.78 * P), (x + 8 + k * 22, base - 0.82 * P),
                 (x + 13 + k * 22, base - 0.78 * P)], rgba(NIGHT))
    cv.rect(x, base - 0.74 * P, x + w, base - 0.72 * P, rgba(NIGHT))


def heron_poster(cv, x0, y0, x1, y1):
    """The land company's poster: a white heron over pale towers; no lettering."""
    w, h = x1 - x0, y1 - y0
    cv.rect(x0 - 4, y0 - 4, x1 + 4, y1 + 4, rgba(NIGHT, 120))
    cv.rect(x0, y0, x1, y1, rgba(CREAM))
    cv.vgrad(x0 + 8, y0 + 8, x1 - 8, y0 + h * 0.72, [(0, rgba((120, 160, 200))), (1, rgba((230, 200, 170)))],
             bands=5)
    for k, (tx, th) in enumerate(((0.15, 0.3), (0.32, 0.42), (0.55, 0.36), (0.75, 0.48))):
        cv.rect(x0 + w * tx, y0 + h * (0.72 - th), x0 + w * (tx + 0.14), y0 + h * 0.72, rgba((236, 234, 240)))
    # the heron: body, neck, head and beak, one raised wing
    bx, by = x0 + w * 0.5, y0 + h * 0.32
    cv.ellipse(bx, by, w * 0.16, h * 0.06, rgba(WHITE))
    cv.poly([(bx - w * 0.05, by - h * 0.02), (bx + w * 0.2, by - h * 0.2), (bx + w * 0.12, by)], rgba(WHITE))
    cv.line([(bx - w * 0.12, by - h * 0.01), (bx - w * 0.2, by - h * 0.12)], rgba(WHITE), max(3, w * 0.04))
    cv.circle(bx - w * 0.2, by - h * 0.13, w * 0.035, rgba(WHITE))
    cv.poly([(bx - w * 0.22, by - h * 0.13), (bx - w * 0.34, by - h * 0.11), (bx - w * 0.22, by - h * 0.115)],
            rgba(GOLD))
    cv.rect(x0 + 8, y0 + h * 0.76, x1 - 8, y0 + h * 0.86, rgba(RED))
    cv.rect(x0 + w * 0.2, y0 + h * 0.9, x1 - w * 0.2, y0 + h * 0.93, rgba(INK_GREY))


INK_GREY = (90, 92, 110)


def notice_board(cv, x0, y0, x1, y1):
    """A wooden board with pinned official notices (grey lines, a red seal)."""
    cv.rect(x0, y0, x1, y1, rgba(DARKWOOD))
    cv.rect(x0 + 8, y0 + 8, x1 - 8, y1 - 8, rgba(shade(WOOD, -0.1)))
    cv.poly([(x0 - 14, y0), ((x0 + x1) / 2, y0 - 30), (x1 + 14, y0)], rgba((70, 72, 92)))
    w = x1 - x0
    for k, (fx, fy, fw, fh) in enumerate(((0.06, 0.08, 0.42, 0.84), (0.54, 0.1, 0.38, 0.5), (0.55, 0.64, 0.36, 0.28))):
        px0, py0 = x0 + w * fx, y0 + (y1 - y0) * fy
        px1, py1 = px0 + w * fw, py0 + (y1 - y0) * fh
        cv.rect(px0, py0, px1, py1, rgba(PAPER if k else CREAM))
        for j in range(int((py1 - py0 - 20) / 14)):
            cv.rect(px0 + 8, py0 + 12 + j * 14, px1 - 8 - (j % 3) * 8, py0 + 16 + j * 14, rgba(INK_GREY, 200))
        cv.circle((px0 + px1) / 2, py0 + 5, 4, rgba(RED))
    cv.circle(x0 + w * 0.38, y1 - 30, 13, None, outline=rgba(RED), width=4)


def shop_window(cv, r, sx0, sx1, base, P, goods):
    """What a shop shows behind its glass, and its hanging sign."""
    y_shelf = base - 0.36 * P
    if goods == "cafe":  # little round tables and chairs, a lamp over each
        for k in range(int((sx1 - sx0) / (0.32 * P))):
            tx = sx0 + 0.16 * P + k * 0.32 * P
            cv.rect(tx - 3, base - 0.36 * P, tx + 3, base - 0.16 * P, rgba(DARKWOOD))
            cv.ellipse(tx, base - 0.37 * P, 0.09 * P, 0.02 * P, rgba(DARKWOOD))
            cv.rrect(tx + 0.07 * P, base - 0.42 * P, tx + 0.12 * P, base - 0.16 * P, 4, rgba(shade(DARKWOOD, 0.2)))
            cv.rrect(tx - 0.02 * P, base - 0.42 * P, tx + 0.02 * P, base - 0.39 * P, 3, rgba(CREAM))
            cv.line([(tx, base - 0.78 * P), (tx, base - 0.66 * P)], rgba(NIGHT), 2)
            cv.pie(tx, base - 0.62 * P, 0.05 * P, 180, 360, rgba(AMBER))
    else:
        cv.rect(sx0, y_shelf, sx1, y_shelf + 0.03 * P, rgba(DARKWOOD))
        cv.rect(sx0, base - 0.6 * P, sx1, base - 0.58 * P, rgba(DARKWOOD))
        for shelf in (y_shelf, base - 0.6 * P):
            gx = sx0 + 10
            k = 0
            while gx < sx1 - 30:
                if goods == "bread":
                    cv.ellipse(gx + 14, shelf - 9, 15, 9, rgba((206, 150, 86)))
                    cv.line([(gx + 6, shelf - 12), (gx + 12, shelf - 6)], rgba((170, 110, 60)), 2)
                    gx += 36
                elif goods == "books":
                    bw = r.uniform(8, 14)
                    cv.rect(gx, shelf - r.uniform(24, 36), gx + bw, shelf,
                            rgba(r.choice((WINE, TEAL, GOLD, DARKSTONE, BRICK, GREEN))))
                    gx += bw + 2
                elif goods == "tailor":
                    if k % 3 == 1 and shelf == y_shelf:  # a dress form in the middle
                        cv.rect(gx + 12, shelf - 0.05 * P, gx + 16, shelf, rgba(DARKWOOD))
                        cv.poly([(gx + 2, shelf - 0.3 * P), (gx + 26, shelf - 0.3 * P), (gx + 30, shelf - 0.05 * P),
                                 (gx - 2, shelf - 0.05 * P)], rgba(r.choice((ROSE, TEAL, MAUVE))))
                        cv.circle(gx + 14, shelf - 0.32 * P, 6, rgba(DARKWOOD))
                    else:  # folded cloth
                        for j in range(3):
                            cv.rect(gx, shelf - 8 - j * 8, gx + 26, shelf - 2 - j * 8,
                                    rgba((ROSE, TEAL, CREAM, GOLD, MAUVE)[(k + j) % 5]))
                    gx += 40
                else:  # jars and tins
                    c = [RED, TEAL, CREAM, GOLD, WINE][(k + int(sx0)) % 5]
                    cv.rrect(gx, shelf - 26 - (k % 2) * 10, gx + 22, shelf, 5, rgba(c))
                    gx += 34
                k += 1
    # a sign on an iron bracket out from the wall, with a picture of the trade
    bx, by = sx1 + 0.02 * P, base - 1.05 * P
    cv.rect(bx, by, bx + 0.3 * P, by + 5, rgba(NIGHT))
    cv.line([(bx, by + 0.1 * P), (bx + 0.22 * P, by + 3)], rgba(NIGHT), 3)
    cx, cy = bx + 0.2 * P, by + 0.14 * P
    cv.line([(cx, by), (cx, cy - 0.08 * P)], rgba(NIGHT), 2)
    cv.ellipse(cx, cy, 0.1 * P, 0.08 * P, rgba(DARKWOOD))
    cv.ellipse(cx, cy, 0.085 * P, 0.065 * P, rgba(CREAM))
    ink = rgba(shade(WINE, -0.1))
    s = 0.05 * P
    if goods == "bread":
        cv.ellipse(cx, cy, s * 1.2, s * 0.7, rgba((206, 150, 86)))
    elif goods == "books":
        cv.rect(cx - s, cy - s * 0.7, cx - 2, cy + s * 0.7, ink)
        cv.rect(cx + 2, cy - s * 0.7, cx + s, cy + s * 0.7, ink)
    elif goods == "tailor":  # scissors
        cv.circle(cx - s * 0.5, cy + s * 0.5, s * 0.35, None, outline=ink, width=3)
        cv.circle(cx + s * 0.5, cy + s * 0.5, s * 0.35, None, outline=ink, width=3)
        cv.line([(cx - s * 0.3, cy + s * 0.2), (cx + s * 0.6, cy - s * 0.8)], ink, 3)
        cv.line([(cx + s * 0.3, cy + s * 0.2), (cx - s * 0.6, cy - s * 0.8)], ink, 3)
    elif goods == "cafe":  # a cup
        cv.rrect(cx - s * 0.7, cy - s * 0.5, cx + s * 0.5, cy + s * 0.6, 4, ink)
        cv.arc(cx + s * 0.55, cy, s * 0.3, 270, 90, ink, 3)
    else:  # a jar
        cv.rrect(cx - s * 0.5, cy - s * 0.6, cx + s * 0.5, cy + s * 0.7, 5, ink)
        cv.rect(cx - s * 0.6, cy - s * 0.75, cx + s * 0.6, cy - s * 0.55, ink)
