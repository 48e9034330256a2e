"""Small flat-illustration toolkit shared by every picture generator of the game.

Everything is drawn on a supersampled RGBA canvas and reduced with a Lanczos filter at the end,
which gives clean anti-aliased edges without any randomness: the same script always writes the
same bytes. Translucent shapes are composited (PIL's ImageDraw would overwrite alpha instead).
"""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

# The dusk palette: blue evening, warm lamps, brick and wood.
NIGHT = (24, 28, 50)
DAYSKY = (112, 160, 206)
DEEP = (36, 45, 78)
BLUE = (56, 70, 114)
DUSK = (88, 96, 148)
LAVENDER = (132, 120, 168)
MAUVE = (160, 112, 146)
ROSE = (220, 132, 118)
PEACH = (242, 176, 130)
AMBER = (244, 168, 72)
LAMP = (255, 214, 128)
CREAM = (250, 236, 206)
PAPER = (236, 226, 200)
BRICK = (150, 74, 62)
DARKBRICK = (100, 50, 50)
WOOD = (124, 84, 58)
DARKWOOD = (78, 52, 42)
LIGHTWOOD = (168, 120, 78)
TEAL = (48, 98, 108)
GREEN = (70, 106, 82)
DARKGREEN = (42, 70, 60)
STONE = (112, 114, 132)
DARKSTONE = (72, 74, 92)
LIGHTSTONE = (156, 154, 168)
RED = (178, 60, 54)
WINE = (112, 36, 58)
GOLD = (214, 168, 80)
BLACK = (16, 16, 24)
WHITE = (255, 255, 255)


def mix(a, b, t):
    """Blend two colours; t = 0 gives a, 1 gives b. Alpha is kept from a when present."""
    out = tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
    return out + (a[3],) if len(a) == 4 else out


def shade(c, t):
    """Darken (t < 0, towards NIGHT) or lighten (t > 0, towards CREAM) a colour."""
    return mix(c, NIGHT if t < 0 else CREAM, abs(t))


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


class Canvas:
    """An RGBA picture of w x h output pixels, drawn at ss times that size."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=3):
        self.w, self.h, self.ss = int(w), int(h), ss
        self.img = Image.new("RGBA", (self.w * ss, self.h * ss), rgba(bg) if len(bg) == 3 else bg)
        self.draw = ImageDraw.Draw(self.img)

    # -- coordinate helpers -------------------------------------------------------------------
    def _s(self, v):
        return v * self.ss

    def _pts(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def _box(self, x0, y0, x1, y1):
        return [min(x0, x1) * self.ss, min(y0, y1) * self.ss, max(x0, x1) * self.ss - 1,
                max(y0, y1) * self.ss - 1]

    def _layer(self, fill, fn):
        """Runs fn(draw) directly for opaque fills, on a composited layer for translucent ones."""
        if fill is None or len(fill) == 3 or fill[3] == 255:
            fn(self.draw)
            return
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer))
        self.img.alpha_composite(layer)

    # -- shapes ---------------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, fill):
        self._layer(fill, lambda d: d.rectangle(self._box(x0, y0, x1, y1), fill=fill))

    def rrect(self, x0, y0, x1, y1, r, fill, outline=None, width=0):
        self._layer(fill, lambda d: d.rounded_rectangle(
            self._box(x0, y0, x1, y1), radius=self._s(r), fill=fill, outline=outline,
            width=int(self._s(width))))

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0):
        self._layer(fill, lambda d: d.ellipse(
            self._box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill, outline=outline,
            width=int(self._s(width))))

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def poly(self, pts, fill):
        self._layer(fill, lambda d: d.polygon(self._pts(pts), fill=fill))

    def line(self, pts, fill, width=1):
        self._layer(fill, lambda d: d.line(self._pts(pts), fill=fill, width=max(1, int(
            self._s(width))), joint="curve"))

    def arc(self, cx, cy, r, start, end, fill, width=1):
        self._layer(fill, lambda d: d.arc(self._box(cx - r, cy - r, cx + r, cy + r), start, end,
                                          fill=fill, width=max(1, int(self._s(width)))))

    def pie(self, cx, cy, r, start, end, fill):
        self._layer(fill, lambda d: d.pieslice(self._box(cx - r, cy - r, cx + r, cy + r), start,
                                               end, fill=fill))

    # -- fills ----------------------------------------------------------------------------------
    def vgrad(self, x0, y0, x1, y1, stops, bands=0):
        """Vertical gradient through colour stops [(t, colour), ...]; bands > 0 steps it into
        flat bands, which suits the style and keeps PNGs small."""
        h = max(1, int(round((y1 - y0) * self.ss)))
        w = max(1, int(round((x1 - x0) * self.ss)))
        col = Image.new("RGBA", (1, h))
        px = col.load()
        for j in range(h):
            t = j / max(1, h - 1)
            if bands:
                t = min(bands - 1, int(t * bands)) / max(1, bands - 1)
            for k in range(len(stops) - 1):
                ta, ca = stops[k]
                tb, cb = stops[k + 1]
                if t <= tb or k == len(stops) - 2:
                    u = 0 if tb == ta else min(1, max(0, (t - ta) / (tb - ta)))
                    c = mix(ca, cb, u)
                    px[0, j] = rgba(c) if len(c) == 3 else c
                    break
        band = col.resize((w, h), Image.NEAREST)
        self.img.alpha_composite(band, (int(round(x0 * self.ss)), int(round(y0 * self.ss))))

    def glow(self, cx, cy, r, colour, alpha=160, rings=6):
        """A soft warm halo made of a few flat concentric rings (light around a lamp)."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for i in range(rings):
            rr = r * (1 - i / rings)
            a = int(alpha * ((i + 1) / rings) ** 1.6 / rings * 2.2)
            d.ellipse(self._box(cx - rr, cy - rr, cx + rr, cy + rr), fill=rgba(colour, min(255, a)))
        self.img.alpha_composite(layer)

    def soft(self, fn, blur):
        """Draws fn(canvas) onto a separate layer and blurs it (smoke, mist, light beams)."""
        sub = Canvas.__new__(Canvas)
        sub.w, sub.h, sub.ss = self.w, self.h, self.ss
        sub.img = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        sub.draw = ImageDraw.Draw(sub.img)
        fn(sub)
        self.img.alpha_composite(sub.img.filter(ImageFilter.GaussianBlur(blur * self.ss)))

    def paste(self, pic, x, y):
        """Composites an output-size PIL image (for example another Canvas's result) at x, y."""
        big = pic.resize((pic.width * self.ss, pic.height * self.ss), Image.LANCZOS)
        self.img.alpha_composite(big, (int(round(x * self.ss)), int(round(y * self.ss))))

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)

    def save(self, path, colours=0):
        """Writes the PNG; colours > 0 quantises it (keeping alpha) to shrink large pictures."""
        import os
        os.makedirs(os.path.dirname(path), exist_ok=True)
        out = self.result()
        if colours:
            out = quantise(out, colours)
        out.save(path, optimize=True)
        return out


def quantise(img, colours):
    """Palette-reduces an RGBA picture; flat art loses nothing visible and shrinks a lot."""
    return img.quantize(colors=colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)


def rng(seed):
    """Deterministic random numbers for scattering details (stars, stones, leaves)."""
    return random.Random(seed)


def star(cv, cx, cy, r, fill, points=5, inner=0.45, turn=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(turn + i * 180 / points)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    cv.poly(pts, fill)
