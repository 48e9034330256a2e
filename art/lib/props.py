"""Scenery pieces that stand in a location: doors, lamps, furniture, stalls, casks...

Each function returns a Canvas of the piece on a transparent background with its foot on the
bottom edge (the scene anchors scenery at its bottom-left corner). Sizes are in picture pixels;
a location draws its pieces at 1.5 pixels per world unit so they match its backdrop.
"""
import math

from paint import *  # noqa: F401,F403
from town import lantern, street_lamp, tree, awning, window  # noqa: F401


def door(w, h, body=DARKWOOD, frame=STONE, glass=True, lamp=None, steps=True, arch=False,
         double=False, lock=False):
    """lock: an iron lock plate with its keyhole under the handle (the cellar's)."""
    cv = Canvas(w, h)
    fw = w * 0.1
    top = h * 0.12 if lamp else 4
    if arch:
        cv.rect(0, top + w / 2, w, h, rgba(frame))
        cv.pie(w / 2, top + w / 2, w / 2, 180, 360, rgba(frame))
        cv.rect(fw, top + w / 2, w - fw, h - (14 if steps else 0), rgba(body))
        cv.pie(w / 2, top + w / 2, w / 2 - fw, 180, 360, rgba(body))
    else:
        cv.rect(0, top, w, h, rgba(frame))
        cv.rect(0, top, w, top + fw * 0.8, rgba(shade(frame, -0.2)))
        cv.rect(fw, top + fw, w - fw, h - (14 if steps else 0), rgba(body))
    inner_top = top + (w / 2 if arch else fw)
    bottom = h - (14 if steps else 0)
    leaves = 2 if double else 1
    lw = (w - 2 * fw) / leaves
    for k in range(leaves):
        x0 = fw + k * lw
        cv.rect(x0 + 4, inner_top + 4, x0 + lw - 4, bottom - 4, rgba(shade(body, 0.08)))
        if glass:
            gx0, gx1 = x0 + lw * 0.2, x0 + lw * 0.8
            gy0, gy1 = inner_top + (bottom - inner_top) * 0.1, inner_top + (bottom - inner_top) * 0.45
            cv.rect(gx0, gy0, gx1, gy1, rgba(LAMP))
            cv.rect(gx0, gy0 + (gy1 - gy0) * 0.6, gx1, gy1, rgba(AMBER, 150))
            cv.rect((gx0 + gx1) / 2 - 1.5, gy0, (gx0 + gx1) / 2 + 1.5, gy1, rgba(body))
        py0 = inner_top + (bottom - inner_top) * (0.55 if glass else 0.12)
        for py in (py0, inner_top + (bottom - inner_top) * 0.78):
            cv.rect(x0 + lw * 0.2, py, x0 + lw * 0.8, py + (bottom - inner_top) * 0.16,
                    rgba(shade(body, -0.15)))
        hx = x0 + (lw * 0.82 if k == 0 else lw * 0.18)
        hy = inner_top + (bottom - inner_top) * 0.52
        cv.circle(hx, hy, max(3, w * 0.025), rgba(GOLD))
        if lock and k == 0:
            ly = hy + h * 0.035
            cv.rrect(hx - w * 0.05, ly, hx + w * 0.05, ly + h * 0.09, 3, rgba(DARKSTONE))
            cv.circle(hx, ly + h * 0.03, w * 0.016, rgba(NIGHT))
            cv.poly([(hx - w * 0.01, ly + h * 0.03), (hx + w * 0.01, ly + h * 0.03), (hx + w * 0.016, ly + h * 0.065),
                     (hx - w * 0.016, ly + h * 0.065)], rgba(NIGHT))
    if steps:
        cv.rect(-2, h - 14, w + 2, h, rgba(shade(frame, -0.25)))
        cv.rect(-2, h - 14, w + 2, h - 10, rgba(shade(frame, 0.15)))
    if lamp:
        cv.glow(w / 2, h * 0.06, h * 0.1, lamp, 220)
        cv.rrect(w / 2 - h * 0.03, h * 0.02, w / 2 + h * 0.03, h * 0.1, 4, rgba(lamp))
        cv.rect(w / 2 - h * 0.035, h * 0.1, w / 2 + h * 0.035, h * 0.12, rgba(NIGHT))
    return cv


def lamp_post(h, lit=True, colour=NIGHT):
    w = int(h * 0.44)
    cv = Canvas(w, h)
    street_lamp(cv, w / 2, h, h * 0.98, lit, colour)
    return cv


def bench(w, h, wood=WOOD, iron=NIGHT):
    cv = Canvas(w, h)
    for x in (w * 0.1, w * 0.86):
        cv.rect(x, h * 0.35, x + w * 0.04, h, rgba(iron))
    for i in range(3):
        y = h * (0.08 + i * 0.11)
        cv.rrect(0, y, w, y + h * 0.08, 3, rgba(wood if i % 2 == 0 else shade(wood, 0.1)))
    cv.rrect(-0, h * 0.5, w, h * 0.6, 3, rgba(shade(wood, 0.12)))
    cv.rrect(0, h * 0.6, w, h * 0.66, 3, rgba(shade(wood, -0.25)))
    return cv


def mailbox(w, h):
    cv = Canvas(w, h)
    cv.rect(w * 0.4, h * 0.55, w * 0.6, h, rgba(NIGHT))
    cv.rrect(0, h * 0.12, w, h * 0.6, w * 0.2, rgba(GREEN))
    cv.pie(w / 2, h * 0.2, w / 2, 180, 360, rgba(shade(GREEN, 0.1)))
    cv.rect(w * 0.2, h * 0.28, w * 0.8, h * 0.33, rgba(NIGHT))
    cv.rect(0, h * 0.5, w, h * 0.55, rgba(shade(GREEN, -0.3)))
    return cv


def autumn_tree(r, h, w=None):
    w = w or int(h * 0.7)
    cv = Canvas(w, h)
    tree(cv, r, w / 2, h, h * 0.98)
    return cv


def desk(w, h, top=WOOD, things=("lamp", "papers", "typewriter")):
    cv = Canvas(w, h)
    ty = h * 0.42
    cv.rect(w * 0.04, ty, w * 0.3, h, rgba(shade(top, -0.1)))  # drawers
    for k in range(3):
        y0 = ty + h * 0.06 + k * (h - ty) * 0.3
        cv.rect(w * 0.06, y0, w * 0.28, y0 + (h - ty) * 0.24, rgba(shade(top, 0.06)))
        cv.rect(w * 0.15, y0 + 6, w * 0.19, y0 + 10, rgba(GOLD))
    cv.rect(w * 0.9, ty, w * 0.95, h, rgba(shade(top, -0.25)))
    cv.rect(0, ty - h * 0.06, w, ty + h * 0.02, rgba(shade(top, 0.1)))
    cv.rect(0, ty + h * 0.02, w, ty + h * 0.05, rgba(shade(top, -0.3)))
    x = w * 0.06
    if "lamp" in things:  # a green banker's lamp
        cv.glow(w * 0.14, ty - h * 0.2, h * 0.3, LAMP, 150)
        cv.rect(w * 0.13, ty - h * 0.2, w * 0.15, ty - h * 0.06, rgba(GOLD))
        cv.rect(w * 0.08, ty - h * 0.08, w * 0.2, ty - h * 0.06, rgba(GOLD))
        cv.pie(w * 0.14, ty - h * 0.17, w * 0.09, 180, 360, rgba(GREEN))
        cv.rect(w * 0.05, ty - h * 0.17, w * 0.23, ty - h * 0.16, rgba(LAMP))
        x = w * 0.3
    if "papers" in things:
        for k in range(4):
            cv.rect(x + k * 3, ty - h * 0.06 - k * 5, x + w * 0.2 + k * 3, ty - h * 0.06 - k * 5 + 5,
                    rgba(PAPER if k % 2 else CREAM))
        x += w * 0.28
    if "typewriter" in things:
        cv.rrect(x, ty - h * 0.16, x + w * 0.26, ty - h * 0.06, 6, rgba(NIGHT))
        cv.rect(x + w * 0.03, ty - h * 0.22, x + w * 0.23, ty - h * 0.16, rgba(DARKSTONE))
        cv.rect(x + w * 0.06, ty - h * 0.3, x + w * 0.2, ty - h * 0.19, rgba(CREAM))
        for k in range(6):
            cv.circle(x + w * 0.04 + k * w * 0.035, ty - h * 0.09, 3, rgba(LIGHTSTONE))
    if "cups" in things:
        for k in range(3):
            cx = x + k * w * 0.12
            cv.rrect(cx, ty - h * 0.1, cx + w * 0.06, ty - h * 0.06, 4, rgba(CREAM))
    return cv


def cabinet(w, h, body=(92, 104, 112)):
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, rgba(body))
    cv.rect(w - w * 0.08, 0, w, h, rgba(shade(body, -0.2)))
    n = 4
    for k in range(n):
        y0 = h * 0.04 + k * h * 0.24
        cv.rect(w * 0.08, y0, w * 0.86, y0 + h * 0.2, rgba(shade(body, 0.1)))
        cv.rect(w * 0.35, y0 + h * 0.04, w * 0.6, y0 + h * 0.065, rgba(LIGHTSTONE))
        cv.rect(w * 0.38, y0 + h * 0.1, w * 0.57, y0 + h * 0.14, rgba(PAPER))
    return cv


def coat_rack(w, h):
    cv = Canvas(w, h)
    cx = w / 2
    cv.rect(cx - 4, h * 0.08, cx + 4, h, rgba(DARKWOOD))
    cv.poly([(cx - w * 0.35, h), (cx, h * 0.9), (cx + w * 0.35, h)], rgba(DARKWOOD))
    # a long coat and a hat hang on it
    cv.poly([(cx - 6, h * 0.14), (cx - w * 0.36, h * 0.26), (cx - w * 0.42, h * 0.7), (cx - w * 0.1, h * 0.72),
             (cx, h * 0.2)], rgba((96, 82, 76)))
    cv.ellipse(cx + w * 0.18, h * 0.12, w * 0.3, h * 0.025, rgba(NIGHT))
    cv.rrect(cx + w * 0.02, h * 0.04, cx + w * 0.34, h * 0.12, 6, rgba(NIGHT))
    cv.rect(cx + w * 0.02, h * 0.09, cx + w * 0.34, h * 0.11, rgba(WINE))
    return cv


def potted_plant(r, w, h):
    cv = Canvas(w, h)
    for _ in range(14):
        a = r.uniform(-1.2, 1.2)
        L = h * r.uniform(0.4, 0.75)
        x1 = w / 2 + math.sin(a) * L * 0.6
        y1 = h * 0.75 - math.cos(a) * L
        cv.line([(w / 2, h * 0.75), (x1, y1)], rgba(r.choice((GREEN, DARKGREEN, shade(GREEN, 0.2)))),
                max(3, w * 0.07))
        cv.ellipse(x1, y1, w * 0.1, w * 0.05, rgba(shade(GREEN, 0.15)))
    cv.poly([(w * 0.22, h * 0.72), (w * 0.78, h * 0.72), (w * 0.68, h), (w * 0.32, h)], rgba(BRICK))
    cv.rect(w * 0.18, h * 0.7, w * 0.82, h * 0.76, rgba(shade(BRICK, 0.1)))
    return cv


def cask(w, h, body=WOOD, hoop=DARKSTONE, lying=False, stand=False):
    """A wine cask, standing or lying on its side (lying shows the round head)."""
    cv = Canvas(w, h)
    if lying:
        cy = h * 0.46 if stand else h / 2
        rad = min(w, h) * 0.46
        cv.circle(w / 2, cy, rad, rgba(shade(body, -0.2)))
        cv.circle(w / 2, cy, rad * 0.88, rgba(body))
        for k in range(-3, 4):
            cv.rect(w / 2 + k * rad * 0.25 - 1, cy - rad * 0.85, w / 2 + k * rad * 0.25 + 1, cy + rad * 0.85,
                    rgba(shade(body, -0.15)))
        cv.circle(w / 2, cy, rad * 0.88, None, outline=rgba(hoop), width=max(3, rad * 0.06))
        cv.circle(w / 2, cy + rad * 0.5, rad * 0.08, rgba(DARKWOOD))  # tap hole
        cv.rect(w / 2 - rad * 0.04, cy + rad * 0.5, w / 2 + rad * 0.04, cy + rad * 0.7, rgba(GOLD))
        if stand:
            cv.poly([(w * 0.1, h), (w * 0.25, h * 0.78), (w * 0.75, h * 0.78), (w * 0.9, h)], rgba(DARKWOOD))
        return cv
    cv.poly([(w * 0.1, 0), (w * 0.9, 0), (w, h * 0.5), (w * 0.9, h), (w * 0.1, h), (0, h * 0.5)],
            rgba(body))
    cv.poly([(w * 0.1, 0), (w * 0.3, 0), (w * 0.22, h * 0.5), (w * 0.3, h), (w * 0.1, h), (0, h * 0.5)],
            rgba(shade(body, 0.12)))
    cv.poly([(w * 0.72, 0), (w * 0.9, 0), (w, h * 0.5), (w * 0.9, h), (w * 0.72, h), (w * 0.8, h * 0.5)],
            rgba(shade(body, -0.2)))
    for y in (0.12, 0.3, 0.7, 0.88):
        cv.rect(w * 0.02 + abs(0.5 - y) * w * 0.16, h * y - 4, w * 0.98 - abs(0.5 - y) * w * 0.16, h * y + 4,
                rgba(hoop))
    return cv


def cask_stack(w, h):
    """Three casks lying on a wooden rack, two below and one on top."""
    cv = Canvas(w, h)
    r = h * 0.27
    cv.rect(0, h * 0.9, w, h, rgba(DARKWOOD))
    for cx, cy in ((w * 0.27, h * 0.63), (w * 0.73, h * 0.63), (w * 0.5, h * 0.28)):
        c = cask(int(r * 2.1), int(r * 2.1), lying=True)
        cv.paste(c.result(), cx - r * 1.05, cy - r * 1.05)
    return cv


def crates(w, h, wood=LIGHTWOOD, n=3):
    cv = Canvas(w, h)
    cw = w / 2
    spots = [(0, h - cw * 0.9), (cw, h - cw * 0.9), (cw * 0.5, h - cw * 1.8)][:n]
    for x, y in spots:
        cv.rect(x + 2, y, x + cw - 2, y + cw * 0.9, rgba(shade(wood, -0.3)))
        cv.rect(x + 8, y + 6, x + cw - 8, y + cw * 0.9 - 6, rgba(wood))
        for k in range(1, 3):
            cv.rect(x + 8, y + k * cw * 0.3 - 2, x + cw - 8, y + k * cw * 0.3 + 2, rgba(shade(wood, -0.2)))
        cv.line([(x + 8, y + 6), (x + cw - 8, y + cw * 0.9 - 6)], rgba(shade(wood, -0.3)), 6)
    return cv


def sacks(w, h, colour=PAPER, n=4):
    cv = Canvas(w, h)
    sw = w / 3
    spots = [(0, h), (sw, h), (sw * 2, h), (sw * 0.5, h - sw * 0.7), (sw * 1.5, h - sw * 0.7)][:n + 1]
    for x, base in spots:
        cv.rrect(x + 2, base - sw * 0.9, x + sw - 2, base, sw * 0.3, rgba(shade(colour, -0.2)))
        cv.rrect(x + 6, base - sw * 0.86, x + sw - 10, base - 4, sw * 0.26, rgba(colour))
        cv.rect(x + sw * 0.3, base - sw * 0.55, x + sw * 0.65, base - sw * 0.4, rgba(RED, 170))
    return cv


def stall(r, w, h, awn=RED, goods="veg"):
    cv = Canvas(w, h)
    post = DARKWOOD
    for x in (w * 0.04, w * 0.92):
        cv.rect(x, h * 0.12, x + w * 0.04, h, rgba(post))
    cv.poly([(0, h * 0.18), (w * 0.08, 0), (w * 0.92, 0), (w, h * 0.18)], rgba(shade(awn, -0.2)))
    awning(cv, 0, h * 0.14, w, h * 0.1, awn)
    cv.rect(w * 0.02, h * 0.6, w * 0.98, h, rgba(WOOD))
    cv.rect(w * 0.02, h * 0.6, w * 0.98, h * 0.64, rgba(shade(WOOD, 0.2)))
    for k in range(4):
        cv.rect(w * 0.06 + k * w * 0.23, h * 0.68, w * 0.06 + k * w * 0.23 + w * 0.2, h * 0.94,
                rgba(shade(WOOD, -0.12)))
    palette = {"veg": [(214, 96, 50), (120, 160, 70), (230, 190, 70), (160, 60, 90)],
               "fish": [LIGHTSTONE, (150, 170, 190), (120, 140, 160)],
               "bread": [(206, 150, 86), (226, 176, 106), (180, 120, 70)]}[goods]
    for k in range(4):  # baskets with goods heaped on the counter
        bx = w * 0.08 + k * w * 0.22
        cv.rrect(bx, h * 0.5, bx + w * 0.18, h * 0.6, 6, rgba(LIGHTWOOD))
        for j in range(7):
            cv.circle(bx + w * 0.02 + r.uniform(0, w * 0.14), h * 0.5 - r.uniform(0, h * 0.05), w * 0.024,
                      rgba(r.choice(palette)))
    lantern(cv, w * 0.5, h * 0.24, h * 0.14, AMBER)
    return cv


def fountain(w, h):
    cv = Canvas(w, h)
    cv.rect(0, h * 0.72, w, h, rgba(LIGHTSTONE))
    cv.rect(0, h * 0.72, w, h * 0.78, rgba(shade(LIGHTSTONE, 0.2)))
    cv.rect(w * 0.42, h * 0.3, w * 0.58, h * 0.72, rgba(STONE))
    cv.ellipse(w / 2, h * 0.3, w * 0.3, h * 0.05, rgba(LIGHTSTONE))
    cv.rect(w * 0.47, h * 0.1, w * 0.53, h * 0.3, rgba(STONE))
    cv.soft(lambda s: [s.arc(w / 2 + dx, h * 0.3, w * 0.22, 200, 340, rgba((200, 220, 240), 200), 5)
                       for dx in (-w * 0.1, w * 0.1)], 2)
    cv.ellipse(w / 2, h * 0.74, w * 0.46, h * 0.03, rgba((120, 150, 190)))
    return cv


def fence(w, h, colour=(200, 176, 110)):
    """Hoarding around a building site: boards with a warning stripe, no lettering."""
    cv = Canvas(w, h)
    n = int(w / 80)
    for k in range(n):
        x = k * w / n
        c = colour if k % 2 == 0 else shade(colour, -0.08)
        cv.rect(x, h * 0.05, x + w / n - 3, h, rgba(c))
    for k in range(int(w / 40) + 1):
        x = k * 40
        cv.poly([(x, h * 0.8), (x + 20, h * 0.8), (x, h * 0.9)], rgba(NIGHT))
    cv.rect(0, h * 0.8, w, h * 0.81, rgba(NIGHT))
    cv.rect(0, h * 0.9, w, h * 0.91, rgba(NIGHT))
    for x in (w * 0.25, w * 0.75):
        cv.glow(x, h * 0.04, h * 0.1, AMBER, 200)
        cv.circle(x, h * 0.04, h * 0.025, rgba(AMBER))
    return cv


def plan_board(w, h):
    """A board on two posts showing a plan of new streets (shapes only)."""
    cv = Canvas(w, h)
    for x in (w * 0.15, w * 0.8):
        cv.rect(x, h * 0.5, x + w * 0.05, h, rgba(DARKSTONE))
    cv.rect(0, 0, w, h * 0.62, rgba(CREAM))
    cv.rect(0, 0, w, h * 0.62, None)
    cv.rrect(0, 0, w, h * 0.62, 4, None, outline=rgba(DARKSTONE), width=6)
    cv.rect(w * 0.06, h * 0.06, w * 0.94, h * 0.56, rgba((200, 216, 206)))
    for k in range(5):
        cv.rect(w * (0.1 + k * 0.17), h * 0.12, w * (0.1 + k * 0.17) + w * 0.12, h * 0.3, rgba(LIGHTSTONE))
        cv.rect(w * (0.1 + k * 0.17), h * 0.36, w * (0.1 + k * 0.17) + w * 0.12, h * 0.5,
                rgba((230, 160, 110) if k == 2 else LIGHTSTONE))
    cv.rect(w * 0.06, h * 0.31, w * 0.94, h * 0.35, rgba(WHITE))
    return cv


def lantern_post(h, colour=RED):
    w = int(h * 0.4)
    cv = Canvas(w, h)
    cv.rect(w * 0.2, 0, w * 0.26, h, rgba(DARKWOOD))
    cv.rect(w * 0.2, h * 0.04, w * 0.9, h * 0.07, rgba(DARKWOOD))
    lantern(cv, w * 0.75, h * 0.07, h * 0.22, colour)
    cv.rect(w * 0.05, h * 0.96, w * 0.42, h, rgba(DARKSTONE))
    return cv


def well(w, h):
    cv = Canvas(w, h)
    cv.rect(w * 0.12, h * 0.1, w * 0.18, h * 0.6, rgba(DARKWOOD))
    cv.rect(w * 0.82, h * 0.1, w * 0.88, h * 0.6, rgba(DARKWOOD))
    cv.poly([(0, h * 0.14), (w / 2, 0), (w, h * 0.14)], rgba(WINE))
    cv.rect(w * 0.2, h * 0.3, w * 0.8, h * 0.33, rgba(DARKWOOD))
    cv.line([(w / 2, h * 0.33), (w / 2, h * 0.48)], rgba(NIGHT), 2)
    cv.rect(w * 0.44, h * 0.48, w * 0.56, h * 0.56, rgba(WOOD))
    cv.rect(0, h * 0.56, w, h, rgba(LIGHTSTONE))
    for k in range(5):
        for j in range(3):
            x = k * w / 5 + (j % 2) * w / 10
            cv.rect(x + 2, h * 0.58 + j * h * 0.14, x + w / 5 - 2, h * 0.58 + j * h * 0.14 + h * 0.12,
                    rgba(shade(LIGHTSTONE, -0.1 * ((k + j) % 2))))
    return cv


def counter(w, h, body=DARKWOOD, top=LIGHTWOOD):
    cv = Canvas(w, h)
    cv.rect(0, h * 0.4, w, h, rgba(body))
    for k in range(5):
        cv.rect(w * 0.04 + k * w * 0.19, h * 0.5, w * 0.04 + k * w * 0.19 + w * 0.16, h * 0.92,
                rgba(shade(body, 0.1)))
    cv.rect(-2, h * 0.34, w + 2, h * 0.42, rgba(top))
    return cv


def tea_counter(r, w, h):
    cv = counter(w, h, DARKWOOD, LIGHTWOOD)
    # a kettle on a brazier, cups and tins on the counter top
    kx = w * 0.2
    cv.glow(kx, h * 0.3, h * 0.16, AMBER, 160)
    cv.ellipse(kx, h * 0.24, w * 0.07, h * 0.09, rgba(DARKSTONE))
    cv.rect(kx - w * 0.015, h * 0.13, kx + w * 0.015, h * 0.16, rgba(DARKSTONE))
    cv.line([(kx + w * 0.06, h * 0.22), (kx + w * 0.11, h * 0.16)], rgba(DARKSTONE), 6)
    cv.soft(lambda s: [s.circle(kx + w * 0.11 + k * 6, h * 0.12 - k * 14, 8 + k * 3, rgba(CREAM, 90))
                       for k in range(4)], 4)
    for k in range(4):
        cx = w * 0.4 + k * w * 0.08
        cv.rrect(cx, h * 0.28, cx + w * 0.05, h * 0.34, 5, rgba(CREAM))
        cv.rect(cx + w * 0.01, h * 0.29, cx + w * 0.04, h * 0.3, rgba(TEAL))
    for k, col in enumerate((RED, TEAL, GOLD)):
        tx = w * 0.76 + k * w * 0.07
        cv.rect(tx, h * 0.2, tx + w * 0.055, h * 0.34, rgba(col))
        cv.rect(tx, h * 0.19, tx + w * 0.055, h * 0.215, rgba(shade(col, -0.3)))
    return cv


def tea_table(w, h):
    cv = Canvas(w, h)
    cv.rect(w * 0.15, h * 0.45, w * 0.2, h, rgba(DARKWOOD))
    cv.rect(w * 0.8, h * 0.45, w * 0.85, h, rgba(DARKWOOD))
    cv.rrect(w * 0.05, h * 0.38, w * 0.95, h * 0.47, 4, rgba(WOOD))
    cv.ellipse(w * 0.35, h * 0.33, w * 0.07, h * 0.06, rgba(TEAL))
    cv.rect(w * 0.42, h * 0.3, w * 0.47, h * 0.32, rgba(TEAL))
    for k in range(2):
        cv.rrect(w * (0.55 + k * 0.12), h * 0.32, w * (0.6 + k * 0.12), h * 0.38, 4, rgba(CREAM))
    for x in (-w * 0.02, w * 0.86):  # stools
        cv.rect(x, h * 0.62, x + w * 0.16, h * 0.68, rgba(LIGHTWOOD))
        cv.rect(x + w * 0.02, h * 0.68, x + w * 0.04, h, rgba(DARKWOOD))
        cv.rect(x + w * 0.12, h * 0.68, x + w * 0.14, h, rgba(DARKWOOD))
    return cv


def machine(w, h):
    """A dough mixer: a drum on a frame with a motor, pipes and a gauge."""
    cv = Canvas(w, h)
    body = (98, 120, 124)
    cv.rect(w * 0.1, h * 0.7, w * 0.9, h, rgba(DARKSTONE))
    cv.rect(w * 0.1, h * 0.7, w * 0.9, h * 0.74, rgba(LIGHTSTONE))
    cv.rrect(w * 0.15, h * 0.25, w * 0.7, h * 0.7, 20, rgba(body))
    cv.rect(w * 0.15, h * 0.4, w * 0.7, h * 0.44, rgba(shade(body, -0.25)))
    cv.rect(w * 0.15, h * 0.55, w * 0.7, h * 0.59, rgba(shade(body, -0.25)))
    cv.rrect(w * 0.72, h * 0.45, w * 0.92, h * 0.7, 8, rgba(shade(body, -0.3)))
    cv.circle(w * 0.82, h * 0.52, w * 0.05, rgba(CREAM))
    cv.line([(w * 0.82, h * 0.52), (w * 0.85, h * 0.49)], rgba(RED), 3)
    cv.line([(w * 0.4, h * 0.25), (w * 0.4, 0)], rgba(DARKSTONE), 14)
    cv.line([(w * 0.4, h * 0.02), (w, h * 0.02)], rgba(DARKSTONE), 14)
    cv.circle(w * 0.74, h * 0.42, w * 0.03, rgba((120, 220, 120)))
    return cv


def fuse_box(w, h):
    cv = Canvas(w, h)
    cv.rect(w * 0.46, h * 0.5, w * 0.54, h, rgba(DARKSTONE))  # conduit down to the floor
    cv.rect(0, 0, w, h * 0.55, rgba((80, 92, 96)))
    cv.rect(w * 0.06, h * 0.03, w * 0.94, h * 0.52, rgba((110, 124, 126)))
    for k in range(4):
        x = w * 0.14 + k * w * 0.2
        cv.rect(x, h * 0.1, x + w * 0.12, h * 0.3, rgba(CREAM))
        cv.rect(x + w * 0.03, h * 0.14, x + w * 0.09, h * 0.26, rgba(DARKSTONE if k != 2 else NIGHT))
    cv.circle(w * 0.7, h * 0.18, w * 0.05, rgba(NIGHT, 120))  # the scorch mark
    cv.poly([(w * 0.35, h * 0.36), (w * 0.65, h * 0.36), (w * 0.5, h * 0.48)], rgba(AMBER))
    return cv


def press(w, h):
    """A printing press: frame, rollers, a stack of paper."""
    cv = Canvas(w, h)
    iron = (58, 62, 78)
    cv.rect(w * 0.05, h * 0.85, w * 0.95, h, rgba(iron))
    cv.rect(w * 0.1, h * 0.15, w * 0.18, h * 0.85, rgba(iron))
    cv.rect(w * 0.82, h * 0.15, w * 0.9, h * 0.85, rgba(iron))
    cv.rect(w * 0.1, h * 0.15, w * 0.9, h * 0.22, rgba(iron))
    for cy in (0.36, 0.52):
        cv.rrect(w * 0.16, h * cy - h * 0.06, w * 0.84, h * cy + h * 0.06, h * 0.06, rgba(DARKSTONE))
        cv.rect(w * 0.16, h * cy - h * 0.02, w * 0.84, h * cy, rgba(LIGHTSTONE, 160))
    cv.circle(w * 0.14, h * 0.44, h * 0.13, None, outline=rgba(GOLD), width=6)
    cv.rect(w * 0.3, h * 0.62, w * 0.7, h * 0.82, rgba(PAPER))
    for k in range(5):
        cv.rect(w * 0.3, h * 0.64 + k * h * 0.035, w * 0.7, h * 0.64 + k * h * 0.035 + 2, rgba(LIGHTSTONE))
    return cv


def paper_bundles(w, h):
    cv = Canvas(w, h)
    bw = w / 2
    for k, (x, y) in enumerate(((0, h * 0.5), (bw, h * 0.5), (bw * 0.5, 0))):
        cv.rect(x + 4, y + 4, x + bw - 4, y + h * 0.5, rgba(PAPER if k % 2 else CREAM))
        for j in range(6):
            cv.rect(x + 4, y + 10 + j * h * 0.07, x + bw - 4, y + 11 + j * h * 0.07, rgba(LIGHTSTONE))
        cv.rect(x + bw * 0.45, y + 4, x + bw * 0.55, y + h * 0.5, rgba(RED, 200))
    return cv


def shelf(r, w, h, items="bottles"):
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, rgba(DARKWOOD))
    cv.rect(w * 0.04, h * 0.03, w * 0.96, h * 0.97, rgba(shade(DARKWOOD, -0.25)))
    rows = 4
    for k in range(rows):
        y = h * (0.05 + (k + 1) * 0.23)
        cv.rect(0, y, w, y + h * 0.03, rgba(WOOD))
        x = w * 0.06
        while x < w * 0.9:
            if items == "bottles":
                bw = w * 0.05
                cv.rrect(x, y - h * 0.14, x + bw, y, 4, rgba(r.choice((WINE, DARKGREEN, (60, 40, 50)))))
                cv.rect(x + bw * 0.35, y - h * 0.19, x + bw * 0.65, y - h * 0.13, rgba(NIGHT))
                x += bw * 1.5
            elif items == "tins":
                bw = w * 0.09
                col = r.choice((RED, TEAL, GOLD, GREEN))
                cv.rect(x, y - h * 0.12, x + bw, y, rgba(col))
                cv.rect(x, y - h * 0.13, x + bw, y - h * 0.1, rgba(shade(col, -0.3)))
                x += bw * 1.3
            else:  # books and files
                bw = w * r.uniform(0.025, 0.05)
                cv.rect(x, y - h * r.uniform(0.12, 0.17), x + bw, y,
                        rgba(r.choice((WINE, TEAL, GOLD, DARKSTONE, BRICK, PAPER))))
                x += bw + 2
    return cv


def truck(w, h):
    cv = Canvas(w, h)
    body = (70, 92, 110)
    cv.rect(0, h * 0.2, w * 0.62, h * 0.78, rgba(body))
    cv.rect(0, h * 0.2, w * 0.62, h * 0.26, rgba(shade(body, 0.15)))
    cv.poly([(w * 0.62, h * 0.78), (w * 0.62, h * 0.3), (w * 0.82, h * 0.3), (w, h * 0.52), (w, h * 0.78)],
            rgba(shade(body, -0.1)))
    cv.poly([(w * 0.66, h * 0.36), (w * 0.8, h * 0.36), (w * 0.92, h * 0.5), (w * 0.66, h * 0.5)],
            rgba(LAMP, 220))
    for cx in (w * 0.18, w * 0.78):
        cv.circle(cx, h * 0.82, h * 0.16, rgba(NIGHT))
        cv.circle(cx, h * 0.82, h * 0.07, rgba(LIGHTSTONE))
    cv.glow(w * 0.99, h * 0.62, h * 0.15, LAMP, 200)
    return cv


def cart(w, h):
    cv = Canvas(w, h)
    cv.rect(w * 0.05, h * 0.35, w * 0.8, h * 0.62, rgba(WOOD))
    for k in range(4):
        cv.rect(w * 0.05, h * (0.38 + k * 0.06), w * 0.8, h * (0.38 + k * 0.06) + 2, rgba(DARKWOOD))
    cv.line([(w * 0.8, h * 0.55), (w, h * 0.75)], rgba(DARKWOOD), 8)
    for k in range(6):  # grape baskets
        cv.circle(w * 0.12 + k * w * 0.12, h * 0.33, w * 0.05, rgba(WINE))
        cv.circle(w * 0.15 + k * w * 0.12, h * 0.29, w * 0.04, rgba(shade(WINE, 0.2)))
    cv.circle(w * 0.42, h * 0.72, h * 0.26, rgba(DARKWOOD))
    cv.circle(w * 0.42, h * 0.72, h * 0.2, rgba(shade(DARKWOOD, 0.2)))
    for a in range(0, 180, 30):
        rad = math.radians(a)
        cv.line([(w * 0.42 - math.cos(rad) * h * 0.2, h * 0.72 - math.sin(rad) * h * 0.2),
                 (w * 0.42 + math.cos(rad) * h * 0.2, h * 0.72 + math.sin(rad) * h * 0.2)], rgba(DARKWOOD), 4)
    cv.circle(w * 0.42, h * 0.72, h * 0.05, rgba(NIGHT))
    return cv


def vine_row(r, w, h):
    cv = Canvas(w, h)
    for k in range(int(w / 90) + 1):
        x = k * 90 + 10
        cv.rect(x, h * 0.2, x + 8, h, rgba(DARKWOOD))
    cv.line([(0, h * 0.3), (w, h * 0.3)], rgba(NIGHT), 2)
    cv.line([(0, h * 0.55), (w, h * 0.55)], rgba(NIGHT), 2)
    for _ in range(int(w / 6)):
        x = r.uniform(0, w)
        y = r.uniform(h * 0.15, h * 0.7)
        cv.ellipse(x, y, r.uniform(12, 22), r.uniform(8, 14),
                   rgba(r.choice(((88, 120, 70), (120, 130, 60), (160, 110, 50), (70, 100, 66)))))
    for _ in range(int(w / 40)):
        x = r.uniform(10, w - 10)
        y = r.uniform(h * 0.4, h * 0.7)
        for j in range(6):
            cv.circle(x + (j % 3) * 6 - 6, y + (j // 3) * 7, 4.5, rgba(WINE))
    return cv


def planter_tree(r, w, h):
    cv = Canvas(w, h)
    cv.rect(w * 0.2, h * 0.82, w * 0.8, h, rgba(LIGHTSTONE))
    cv.rect(w * 0.2, h * 0.82, w * 0.8, h * 0.85, rgba(shade(LIGHTSTONE, 0.2)))
    tree(cv, r, w / 2, h * 0.84, h * 0.82)
    return cv


# --- the old wharf and its salt shed -----------------------------------------------------------

def padlock(cv, x, y, s, stamp=True):
    """A padlock hanging at (x, y) (the top of its shackle), s pixels wide, a heron on its face."""
    cv.circle(x, y + s * 0.35, s * 0.32, None, outline=rgba(DARKSTONE), width=max(2, s * 0.12))
    cv.rrect(x - s / 2, y + s * 0.35, x + s / 2, y + s * 1.15, s * 0.12, rgba(GOLD))
    if stamp:  # the company's heron, a white stroke with a beak
        cv.line([(x - s * 0.2, y + s * 0.95), (x, y + s * 0.6), (x + s * 0.22, y + s * 0.55)], rgba(CREAM),
                max(2, s * 0.08))


def shed_door(w, h, open_=False):
    """The salt shed's plank double door: shut with a new padlock, or thrown open on lamplight."""
    cv = Canvas(w, h)
    frame = (120, 112, 104)
    planks = (104, 84, 66)
    cv.rect(0, 0, w, h, rgba(frame))
    cv.rect(0, 0, w, h * 0.05, rgba(shade(frame, -0.25)))
    fw = w * 0.08
    x0, x1, y0 = fw, w - fw, h * 0.06
    if open_:
        cv.rect(x0, y0, x1, h, rgba((70, 50, 34)))
        cv.glow(w / 2, h * 0.45, h * 0.45, LAMP, 200)
        cv.rect(x0, h * 0.82, x1, h, rgba((150, 112, 70)))  # lamplight on the floor inside
        for k, bx in enumerate((0.22, 0.45)):  # barrels in the light
            c = cask(int(w * 0.24), int(h * 0.3), body=WOOD)
            cv.paste(c.result(), w * bx, h * 0.6 - k * h * 0.02)
        for side in (0, 1):  # the leaves swung back against the wall, seen edge-on
            lx = x0 if side == 0 else x1 - w * 0.1
            cv.rect(lx, y0, lx + w * 0.1, h, rgba(shade(planks, -0.2)))
            for k in range(5):
                cv.rect(lx, y0 + k * h * 0.19, lx + w * 0.1, y0 + k * h * 0.19 + 3, rgba(shade(planks, -0.4)))
        return cv
    for k in range(8):
        px0 = x0 + k * (x1 - x0) / 8
        cv.rect(px0, y0, px0 + (x1 - x0) / 8 - 2, h, rgba(shade(planks, (k % 3 - 1) * 0.05)))
    for yy in (0.2, 0.8):  # cross battens
        cv.rect(x0, h * yy, x1, h * yy + h * 0.05, rgba(shade(planks, -0.25)))
    cv.rect(w / 2 - 2, y0, w / 2 + 2, h, rgba(NIGHT))
    cv.rect(w / 2 - w * 0.12, h * 0.5, w / 2 + w * 0.12, h * 0.53, rgba(DARKSTONE))  # hasp
    padlock(cv, w / 2, h * 0.5, w * 0.1)
    cv.rect(x0, h * 0.9, x1, h, rgba(CREAM, 90))  # salt crust creeping up the planks
    return cv


def bollard(w, h):
    cv = Canvas(w, h)
    iron = (52, 56, 70)
    cv.rrect(w * 0.18, h * 0.2, w * 0.82, h, w * 0.1, rgba(iron))
    cv.rrect(w * 0.05, h * 0.08, w * 0.95, h * 0.3, w * 0.12, rgba(shade(iron, 0.15)))
    cv.rect(w * 0.25, h * 0.35, w * 0.35, h * 0.95, rgba(shade(iron, 0.3)))
    return cv


def rope_coil(w, h):
    cv = Canvas(w, h)
    rope = (176, 150, 104)
    for k in range(4):
        cv.ellipse(w / 2, h * 0.7 - k * h * 0.12, w * (0.48 - k * 0.06), h * 0.26, None,
                   outline=rgba(shade(rope, -0.1 * (k % 2))), width=max(3, h * 0.1))
    return cv


def barrels(w, h):
    """Two barrels on the quay, chalked with the word "vinegar" (grey strokes, no letters)."""
    cv = Canvas(w, h)
    for k, (x, y) in enumerate(((0.0, 0.0), (0.5, 0.06))):
        bw, bh = w * 0.5, h * (0.94 if k == 0 else 0.9)
        c = cask(int(bw), int(bh), body=shade(WOOD, 0.05 * k))
        cv.paste(c.result(), w * x, h - bh)
        cx, cy = w * x + bw / 2, h - bh * 0.5
        cv.line([(cx - bw * 0.22, cy), (cx - bw * 0.1, cy - bh * 0.05), (cx + bw * 0.02, cy + bh * 0.02),
                 (cx + bw * 0.2, cy - bh * 0.04)], rgba(CREAM, 220), max(2, w * 0.012))
    return cv


def mast_lantern(w, h, x, y):
    """A lit lantern hanging at (x, y) of a transparent w x h picture (laid over a backdrop)."""
    cv = Canvas(w, h)
    cv.glow(x, y, w * 0.45, LAMP, 230)
    cv.glow(x, y, w * 0.18, AMBER, 255)
    cv.rrect(x - w * 0.05, y - w * 0.07, x + w * 0.05, y + w * 0.07, 4, rgba(LAMP))
    cv.rect(x - w * 0.06, y - w * 0.09, x + w * 0.06, y - w * 0.07, rgba(NIGHT))
    return cv


def label_table(w, h):
    """A plank table under the lamp: a wet glue pot with its brush and a stack of new labels."""
    cv = Canvas(w, h)
    ty = h * 0.5
    for x in (w * 0.08, w * 0.84):
        cv.rect(x, ty, x + w * 0.07, h, rgba(DARKWOOD))
    cv.rect(w * 0.1, h * 0.8, w * 0.9, h * 0.84, rgba(DARKWOOD))
    cv.rect(0, ty - h * 0.06, w, ty + h * 0.02, rgba(LIGHTWOOD))
    cv.rect(0, ty + h * 0.02, w, ty + h * 0.05, rgba(shade(LIGHTWOOD, -0.35)))
    # the stack of labels: amber paper with a dark border, grey lines for the words
    sx0 = w * 0.12
    for k in range(7):
        y = ty - h * 0.06 - (k + 1) * h * 0.022
        cv.rect(sx0 + (k % 2) * 3, y, sx0 + w * 0.32 + (k % 2) * 3, y + h * 0.022, rgba(shade(AMBER, -0.05 * (k % 2))))
        cv.rect(sx0 + (k % 2) * 3, y, sx0 + w * 0.32 + (k % 2) * 3, y + 2, rgba(WINE))
    top = ty - h * 0.06 - 7 * h * 0.022
    cv.rect(sx0 + w * 0.02, top - h * 0.16, sx0 + w * 0.3, top, rgba(AMBER))  # the top label, face up
    cv.rrect(sx0 + w * 0.03, top - h * 0.15, sx0 + w * 0.29, top - h * 0.01, 3, None, outline=rgba(WINE), width=3)
    for j in range(3):
        cv.rect(sx0 + w * 0.07, top - h * 0.12 + j * h * 0.035, sx0 + w * 0.25, top - h * 0.105 + j * h * 0.035,
                rgba(DARKWOOD, 200))
    # the glue pot with a brush standing in it, glue running down its side
    gx = w * 0.62
    cv.rrect(gx, ty - h * 0.26, gx + w * 0.16, ty - h * 0.06, 6, rgba((200, 196, 180)))
    cv.ellipse(gx + w * 0.08, ty - h * 0.26, w * 0.08, h * 0.03, rgba((236, 228, 190)))
    cv.poly([(gx + w * 0.02, ty - h * 0.25), (gx + w * 0.05, ty - h * 0.25), (gx + w * 0.045, ty - h * 0.14),
             (gx + w * 0.03, ty - h * 0.12)], rgba((236, 228, 190)))
    cv.line([(gx + w * 0.1, ty - h * 0.25), (gx + w * 0.16, ty - h * 0.46)], rgba(WOOD), max(3, w * 0.02))
    cv.rect(gx + w * 0.085, ty - h * 0.28, gx + w * 0.12, ty - h * 0.24, rgba(DARKSTONE))
    return cv


def stove(w, h):
    """An iron stove with its pipe, glowing, and a pair of hobnailed boots drying beside it, the
    left heel one nail short."""
    cv = Canvas(w, h)
    iron = (58, 56, 66)
    sx0, sx1 = w * 0.05, w * 0.55
    cv.rect(sx0 + w * 0.2, 0, sx0 + w * 0.28, h * 0.4, rgba(iron))  # pipe up to the roof
    cv.rrect(sx0, h * 0.38, sx1, h * 0.9, 10, rgba(iron))
    cv.rect(sx0 - 4, h * 0.36, sx1 + 4, h * 0.42, rgba(shade(iron, 0.2)))
    cv.glow((sx0 + sx1) / 2, h * 0.7, w * 0.3, AMBER, 170)
    cv.rrect(sx0 + w * 0.1, h * 0.6, sx1 - w * 0.1, h * 0.8, 6, rgba((214, 110, 40)))
    for k in range(3):
        cv.rect(sx0 + w * 0.1, h * (0.64 + k * 0.05), sx1 - w * 0.1, h * (0.64 + k * 0.05) + 3, rgba(iron))
    for x in (sx0 + w * 0.04, sx1 - w * 0.08):
        cv.rect(x, h * 0.9, x + w * 0.04, h, rgba(iron))
    # the boots, side on: leather uppers, thick soles, a row of nails, the left heel one short
    leather = (92, 62, 40)
    for k, bx in enumerate((w * 0.6, w * 0.79)):
        by = h
        cv.rect(bx, by - h * 0.34, bx + w * 0.1, by - h * 0.06, rgba(shade(leather, 0.05 * k)))
        cv.rrect(bx, by - h * 0.12, bx + w * 0.19, by - h * 0.04, 6, rgba(shade(leather, 0.05 * k)))
        cv.rect(bx - 2, by - h * 0.05, bx + w * 0.2, by, rgba(NIGHT))
        cv.rect(bx, by - h * 0.34, bx + w * 0.1, by - h * 0.31, rgba(shade(leather, -0.3)))
        cv.rect(bx + w * 0.02, by - h * 0.24, bx + w * 0.1, by - h * 0.2, rgba((150, 118, 84), 200))  # mud
        for j in range(6):
            if k == 0 and j == 0:
                continue  # the missing heel nail
            cv.circle(bx + w * 0.015 + j * w * 0.033, by - h * 0.012, max(2, w * 0.011), rgba(LIGHTSTONE))
    return cv


def salt_sacks(w, h):
    return sacks(w, h, colour=(226, 222, 212), n=4)


def coat_hook(w, h):
    """A builder's work jacket on a peg, a heron badge on it and an empty pass holder."""
    cv = Canvas(w, h)
    canvas = (74, 79, 88)  # the warden's charcoal work jacket
    cv.rect(w * 0.45, 0, w * 0.55, h * 0.06, rgba(DARKWOOD))
    cv.poly([(w * 0.5, h * 0.04), (w * 0.12, h * 0.2), (w * 0.08, h * 0.95), (w * 0.92, h * 0.95),
             (w * 0.88, h * 0.2)], rgba(canvas))
    cv.poly([(w * 0.5, h * 0.05), (w * 0.36, h * 0.45), (w * 0.5, h * 0.95), (w * 0.64, h * 0.45)],
            rgba(shade(canvas, -0.2)))
    cv.circle(w * 0.28, h * 0.36, w * 0.08, rgba(CREAM))  # the badge
    cv.line([(w * 0.24, h * 0.39), (w * 0.28, h * 0.33), (w * 0.33, h * 0.33)], rgba(TEAL), 2)
    cv.rrect(w * 0.62, h * 0.3, w * 0.8, h * 0.42, 1, None, outline=rgba(GOLD), width=2)  # empty holder
    cv.line([(w * 0.71, h * 0.22), (w * 0.71, h * 0.3)], rgba(RED), 2)
    return cv
