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
    }[mood]
    cv.vgrad(x0, y0, x1, y1, [(t, rgba(c)) for t, c in stops], bands=bands)


def stars(cv, r, x0, y0, x1, y1, n, colour=CREAM):
    for _ in range(n):
        x, y = r.uniform(x0, x1), r.uniform(y0, y1)
        s = r.choice((1.0, 1.2, 1.6, 2.2))
        cv.circle(x, y, s, rgba(colour, r.randint(120, 230)))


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


def window(cv, x, y, w, h, lit, frame=None, glow=False):
    """A window: warm when lit, blue glass otherwise; optional cross bars and frame."""
    if frame:
        cv.rect(x - 3, y - 3, x + w + 3, y + h + 3, rgba(frame))
    cv.rect(x, y, x + w, y + h, rgba(LAMP if lit else shade(BLUE, -0.25)))
    if lit:
        cv.rect(x, y + h * 0.6, x + w, y + h, rgba(AMBER, 160))
        if glow:
            cv.glow(x + w / 2, y + h / 2, max(w, h) * 1.2, LAMP, 70)
    else:
        cv.poly([(x, y + h * 0.7), (x + w * 0.5, y), (x + w * 0.75, y), (x, y + h)],
                rgba(DUSK, 120))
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
