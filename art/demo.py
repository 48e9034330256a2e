"""Full-screen story pictures "demo/<id>.png" (1280 x 720; the game scales them to the screen
height and lays them over the scene while the text box stays readable below).
Run: python3 art/demo.py (from the repository).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from paint import *  # noqa: E402,F401,F403
from town import *  # noqa: E402,F401,F403
import props  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
W, H = 1280, 720


def out(name):
    return os.path.join(ROOT, "demo", name + ".png")


def figure(cv, x, base, h, coat=(70, 66, 80), hat=True, case=True):
    """A man seen from behind in a long coat, the way the story's pictures show people."""
    hw = h * 0.13
    cv.rect(x - hw * 0.55, base - h * 0.42, x - hw * 0.1, base, rgba(shade(coat, -0.4)))
    cv.rect(x + hw * 0.1, base - h * 0.42, x + hw * 0.55, base, rgba(shade(coat, -0.4)))
    cv.poly([(x - hw, base - h * 0.8), (x + hw, base - h * 0.8), (x + hw * 1.3, base - h * 0.3),
             (x - hw * 1.3, base - h * 0.3)], rgba(coat))
    cv.circle(x, base - h * 0.88, h * 0.08, rgba((60, 44, 40)))
    if hat:
        cv.ellipse(x, base - h * 0.94, h * 0.13, h * 0.025, rgba(NIGHT))
        cv.rrect(x - h * 0.08, base - h * 1.02, x + h * 0.08, base - h * 0.93, 8, rgba(NIGHT))
    if case:
        cv.rrect(x + hw * 1.2, base - h * 0.36, x + hw * 2.6, base - h * 0.14, 6, rgba(WOOD))
        cv.rect(x + hw * 1.7, base - h * 0.4, x + hw * 2.1, base - h * 0.36, rgba(DARKWOOD))


def opening():
    r = rng(101)
    cv = Canvas(W, H, ss=2)
    dusk_sky(cv, 0, 0, W, 430, "dusk", bands=14)
    stars(cv, r, 0, 0, W, 180, 50)
    moon(cv, 240, 110, 30, DEEP)
    hills(cv, r, 0, W, 400, 80, shade(LAVENDER, -0.3))
    skyline(cv, r, 0, W, 430, 60, 180, shade(DUSK, -0.35), lit=0.3, tower=(700, 220))
    cv.rect(0, 430, W, 470, rgba(DUSK))
    for lx in range(80, W, 160):
        for k in range(4):
            cv.rect(lx - 10 + k * 2, 436 + k * 8, lx + 10 - k * 2, 440 + k * 8, rgba(LAMP, 160 - k * 30))
    # the station platform with its canopy, seen from under the roof
    cv.rect(0, 470, W, H, rgba(shade(STONE, -0.35)))
    cv.rect(0, 470, W, 490, rgba(LIGHTSTONE))
    cv.rect(0, 490, W, 500, rgba(GOLD))
    cv.vgrad(0, 500, W, H, [(0, rgba(shade(STONE, -0.3))), (1, rgba(NIGHT))], bands=6)
    cv.rect(0, 0, W, 60, rgba(NIGHT))
    for x in range(0, W + 1, 320):
        cv.rect(x - 12, 0, x + 12, H, rgba(NIGHT))
        cv.poly([(x - 12, 60), (x - 110, 60), (x - 12, 140)], rgba(NIGHT))
        cv.poly([(x + 12, 60), (x + 110, 60), (x + 12, 140)], rgba(NIGHT))
    for x in (160, 480, 800, 1120):
        cv.line([(x, 60), (x, 110)], rgba(NIGHT), 3)
        cv.glow(x, 124, 90, LAMP, 170)
        cv.pie(x, 124, 26, 180, 360, rgba(DARKSTONE))
        cv.rect(x - 26, 122, x + 26, 126, rgba(LAMP))
    figure(cv, 620, 660, 300)
    cv.soft(lambda s: s.ellipse(640, 664, 90, 12, rgba(NIGHT, 160)), 6)
    cv.save(out("opening"))


def cellar_empty():
    r = rng(202)
    cv = Canvas(W, H, ss=2)
    stone = (90, 80, 90)
    cv.rect(0, 0, W, H, rgba(stone))
    for y in range(0, 520, 40):
        off = (y // 40) % 2 * 45
        for x in range(-off, W, 90):
            cv.rect(x + 2, y + 2, x + 88, y + 38, rgba(shade(stone, r.uniform(-0.12, 0.06))))
    for x in (200, 640, 1080):
        cv.pie(x, 300, 240, 180, 360, rgba(shade(stone, -0.45)))
        cv.rect(x - 240, 300, x + 240, 520, rgba(shade(stone, -0.45)))
    cv.rect(0, 520, W, H, rgba(shade(stone, -0.25)))
    for y in range(520, H, 40):
        cv.rect(0, y, W, y + 2, rgba(shade(stone, -0.45)))
    # a row of casks with their taps open, and dark wine pooled on the floor
    for i, x in enumerate((80, 330, 580, 830, 1080)):
        c = props.cask(220, 220, lying=True, stand=True)
        cv.paste(c.result(), x, 300)
        cv.rect(x + 106, 500, x + 114, 520 + i * 6, rgba(WINE))
        cv.ellipse(x + 110, 590 + (i % 2) * 20, 120, 22, rgba(WINE, 220))
        cv.ellipse(x + 90, 586 + (i % 2) * 20, 40, 6, rgba(ROSE, 140))
    cv.glow(640, 120, 260, AMBER, 170)
    lantern(cv, 640, 0, 120, AMBER)
    cv.vgrad(0, 0, W, H, [(0, rgba(NIGHT, 0)), (0.7, rgba(NIGHT, 0)), (1, rgba(NIGHT, 160))], bands=5)
    cv.save(out("cellar_empty"))


def factory_fire():
    r = rng(303)
    cv = Canvas(W, H, ss=2)
    dusk_sky(cv, 0, 0, W, H, "night", bands=10)
    cv.glow(560, 380, 700, (255, 120, 50), 180)
    cv.soft(lambda s: [s.circle(420 + k * 70 + r.uniform(-30, 30), 220 - k * 30 + r.uniform(-20, 20),
                                90 + k * 16, rgba((50, 44, 56), 220)) for k in range(9)], 14)
    # the factory hall in silhouette, fire in its windows and through the roof
    cv.rect(120, 300, 1100, 600, rgba(shade(DARKBRICK, -0.3)))
    for k in range(14):
        cv.poly([(120 + k * 70, 300), (190 + k * 70, 250), (190 + k * 70, 300)], rgba(shade(DARKBRICK, -0.4)))
    cv.rect(980, 80, 1030, 300, rgba(shade(DARKBRICK, -0.4)))
    for x in range(170, 1080, 130):
        cv.rect(x, 380, x + 80, 480, rgba((255, 170, 70)))
        cv.rect(x, 440, x + 80, 480, rgba((255, 110, 50)))
    for k in range(16):
        x = 380 + r.uniform(0, 380)
        hh = r.uniform(80, 200)
        cv.poly([(x - 40, 310), (x + r.uniform(-20, 20), 310 - hh), (x + 40, 310)],
                rgba(r.choice(((255, 120, 40), (255, 170, 60), (255, 210, 110)))))
    cv.rect(0, 600, W, H, rgba(NIGHT))
    for x in (140, 1160):
        street_lamp(cv, x, 690, 240, True)
    for k in range(30):  # sparks
        cv.circle(r.uniform(300, 900), r.uniform(80, 300), r.uniform(1.5, 3.5), rgba(LAMP, 220))
    cv.save(out("factory_fire"))


def front_page():
    r = rng(404)
    cv = Canvas(W, H, ss=2)
    cv.rect(0, 0, W, H, rgba(DARKWOOD))
    for y in range(0, H, 36):
        cv.rect(0, y, W, y + 2, rgba(shade(DARKWOOD, -0.2)))
    cv.glow(300, 100, 520, LAMP, 150)
    # the newspaper with a clean rectangle cut out of its front page
    px0, py0, px1, py1 = 300, 90, 980, 660
    cv.soft(lambda s: s.rect(px0 + 20, py0 + 24, px1 + 20, py1 + 24, rgba(NIGHT, 160)), 10)
    cv.rect(px0, py0, px1, py1, rgba(PAPER))
    cv.rect(px0 + 40, py0 + 30, px1 - 40, py0 + 100, rgba(INKY))
    cv.rect(px0 + 40, py0 + 110, px1 - 40, py0 + 114, rgba(INKY))
    for col in range(3):
        x = px0 + 40 + col * 205
        for k in range(22):
            y = py0 + 130 + k * 20
            if col == 1 and 150 < y - py0 < 420:
                continue
            cv.rect(x, y, x + 185 * r.uniform(0.7, 1.0), y + 8, rgba(LIGHTSTONE))
    cv.rect(px0 + 220, py0 + 150, px0 + 460, py0 + 420, rgba(DARKWOOD))  # the hole shows the desk
    cv.rect(px0 + 220, py0 + 150, px0 + 460, py0 + 154, rgba(shade(DARKWOOD, -0.4)))
    # scissors left beside it
    sx, sy = 1080, 520
    cv.circle(sx, sy, 26, None, outline=rgba(RED), width=10)
    cv.circle(sx + 50, sy + 20, 26, None, outline=rgba(RED), width=10)
    cv.line([(sx + 18, sy - 18), (sx + 150, sy - 160)], rgba(LIGHTSTONE), 12)
    cv.line([(sx + 44, sy - 6), (sx + 130, sy - 172)], rgba(shade(LIGHTSTONE, -0.2)), 12)
    cv.save(out("front_page"))


INKY = (50, 50, 64)


def old_photo():
    r = rng(505)
    cv = Canvas(W, H, ss=2)
    cv.rect(0, 0, W, H, rgba((92, 62, 48)))
    for y in range(0, H, 40):
        cv.rect(0, y, W, y + 2, rgba((80, 52, 40)))
    cv.glow(640, 320, 560, LAMP, 120)
    photo = Canvas(700, 520, ss=2)
    photo.rect(0, 0, 700, 520, rgba((240, 232, 214)))
    sep = [(0, rgba((150, 120, 90))), (1, rgba((210, 184, 140)))]
    photo.vgrad(30, 30, 670, 430, sep, bands=6)
    # the old teahouse with its tiled roof and three people in front of it
    sepia_dark, sepia_mid = (98, 74, 56), (140, 108, 80)
    photo.rect(90, 200, 610, 400, rgba(sepia_mid))
    roof(photo, "tiled", 90, 200, 520, sepia_dark)
    photo.rect(410, 280, 470, 400, rgba((118, 90, 66)))
    for x in (140, 460):
        photo.rect(x, 250, x + 90, 320, rgba((180, 150, 110)))
    for k, x in enumerate((200, 350, 500)):
        hh = 160 - k * 10
        photo.circle(x, 430 - hh + 18, 18, rgba(sepia_dark))
        photo.rrect(x - 26, 430 - hh + 36, x + 26, 430, 10, rgba(sepia_dark))
    photo.rect(30, 400, 670, 430, rgba(sepia_dark))
    photo.vgrad(30, 30, 670, 430, [(0, rgba((255, 240, 210), 40)), (1, rgba((60, 40, 30), 60))], bands=4)
    cv.soft(lambda s: s.rect(310, 130, 1010, 650, rgba(NIGHT, 170)), 10)
    pic = photo.result().rotate(4, resample=__import__("PIL.Image", fromlist=["Image"]).BICUBIC, expand=True)
    cv.paste(pic, 640 - pic.width / 2, 370 - pic.height / 2)
    for x, y in ((330, 130), (950, 150), (320, 590), (940, 620)):  # photo corners
        cv.poly([(x - 30, y - 30), (x + 30, y - 30), (x - 30, y + 30)], rgba(NIGHT, 200))
    cv.save(out("old_photo"))


def night_barge():
    """The old wharf at night: the Swallow under her mast lantern, the salt shed's door open on
    lamplight, a barrel rolling down the plank, two men at work in silhouette."""
    r = rng(707)
    cv = Canvas(W, H, ss=2)
    dusk_sky(cv, 0, 0, W, 430, "night", bands=12)
    stars(cv, r, 0, 0, W, 260, 70)
    skyline(cv, r, 360, W, 430, 40, 130, shade(NIGHT, 0.12), lit=0.08)
    for cx in (760, 1120):  # the new district's cranes across the water
        cv.line([(cx, 430), (cx, 200)], rgba(shade(NIGHT, 0.2)), 6)
        cv.line([(cx - 120, 210), (cx + 90, 210)], rgba(shade(NIGHT, 0.2)), 5)
    water = shade(BLUE, -0.35)
    cv.rect(0, 430, W, 600, rgba(water))
    for _ in range(80):
        x, y = r.uniform(0, W), r.uniform(440, 590)
        cv.rect(x, y, x + r.uniform(20, 60), y + 2, rgba(shade(water, 0.25)))
    # the lantern and its trail of light on the water
    lx, ly = 860, 250
    for k in range(9):
        cv.rect(lx - 40 + k * 3, 446 + k * 16, lx + 40 - k * 3, 452 + k * 16, rgba(LAMP, 190 - k * 18))
    # the barge
    hull = (44, 34, 32)
    cv.poly([(520, 480), (1140, 480), (1240, 440), (1190, 560), (560, 560)], rgba(hull))
    cv.rect(540, 470, 1160, 486, rgba(shade(RED, -0.4)))
    cv.rect(580, 390, 760, 472, rgba((86, 66, 50)))
    cv.rect(610, 410, 650, 440, rgba(LAMP))
    cv.rect(855, 150, 865, 472, rgba(shade(DARKWOOD, -0.4)))
    cv.line([(760, 180), (960, 180)], rgba(shade(DARKWOOD, -0.4)), 5)
    cv.glow(lx, ly, 170, LAMP, 220)
    cv.rrect(lx - 12, ly - 18, lx + 12, ly + 18, 4, rgba(LAMP))
    # the quay and the salt shed, its door open on lamplight
    cv.rect(0, 560, W, H, rgba((40, 40, 52)))
    cv.rect(0, 556, W, 566, rgba((70, 70, 84)))
    cv.rect(0, 250, 470, 566, rgba((58, 58, 70)))
    cv.rect(-10, 236, 480, 252, rgba(shade(NIGHT, 0.1)))
    cv.rect(180, 360, 330, 566, rgba(LAMP))
    cv.glow(255, 470, 220, LAMP, 170)
    cv.rect(180, 360, 196, 566, rgba((58, 58, 70)))
    cv.rect(314, 360, 330, 566, rgba((58, 58, 70)))
    cv.poly([(180, 566), (330, 566), (420, 640), (120, 640)], rgba(LAMP, 90))  # light on the setts
    # the plank, a barrel on it, and the two men
    cv.line([(480, 600), (640, 476)], rgba(shade(LIGHTWOOD, -0.4)), 12)
    c = props.cask(70, 60, body=shade(WOOD, -0.45), hoop=NIGHT, lying=True)
    cv.paste(c.result(), 520, 520)
    figure(cv, 440, 640, 230, coat=(30, 30, 40), hat=False, case=False)
    figure(cv, 700, 474, 170, coat=(36, 40, 36), hat=True, case=False)
    cv.save(out("night_barge"))


def ending():
    r = rng(606)
    cv = Canvas(W, H, ss=2)
    dusk_sky(cv, 0, 0, W, 470, "dawn", bands=14)
    cv.glow(900, 330, 300, (255, 230, 170), 200)
    cv.circle(900, 330, 54, rgba((255, 236, 190)))
    hills(cv, r, 0, W, 450, 80, shade(LAVENDER, 0.1))
    skyline(cv, r, -20, W + 20, 470, 60, 190, shade(LAVENDER, -0.2), lit=0.05, tower=(520, 230))
    cv.rect(0, 470, W, 600, rgba((200, 170, 180)))
    for _ in range(60):
        x = r.uniform(0, W)
        y = r.uniform(474, 594)
        cv.rect(x, y, x + r.uniform(20, 80), y + 2, rgba(WHITE, 60))
    for k in range(8):
        cv.rect(860 + k * 3, 480 + k * 14, 940 - k * 3, 486 + k * 14, rgba((255, 236, 190), 200 - k * 20))
    cv.rect(0, 600, W, H, rgba((110, 100, 120)))
    cv.rect(0, 588, W, 594, rgba(DEEP))
    for px in range(0, W, 30):
        cv.rect(px, 560, px + 4, 600, rgba(DEEP))
    cv.rect(0, 558, W, 564, rgba(DEEP))
    for lx in (200, 600, 1000):
        street_lamp(cv, lx, 640, 240, lit=False, colour=DEEP)
    for k in range(7):  # birds over the river
        x, y = 300 + k * 70 + r.uniform(-20, 20), 160 + r.uniform(-40, 40)
        cv.line([(x - 14, y - 6), (x, y), (x + 14, y - 6)], rgba(DEEP), 3)
    cv.save(out("ending"))


if __name__ == "__main__":
    opening()
    cellar_empty()
    factory_fire()
    front_page()
    old_photo()
    night_barge()
    ending()
