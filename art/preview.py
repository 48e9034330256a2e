"""Renders what the story scene's camera shows of a location laid out as its notes suggest, with a
grey stand-in figure where the hero would stand: a quick way to judge pictures and placements
without building the game.

    python3 art/preview.py police_station_street 0.5 /tmp/street.png [close] [--hero=songshan]

The second argument is the hero's x as a fraction of the scene length; "close" renders the
conversation close-up instead of the free-walking view; --hero=ID stands that character there
(posed by art/characters' previewer) instead of the stand-in.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from PIL import Image, ImageDraw  # noqa: E402

import locations as locs  # noqa: E402

W, H = 960, 540
Z_EYE = (H / 2) / 0.5773502691896257  # (H / 2) / tan 30 degrees


def project(x, y, z, cam):
    """World point -> screen pixel (y down), for world layer offset cam = (dx, dy, dz)."""
    x, y, z = x + cam[0], y + cam[1], z + cam[2]
    f = Z_EYE / (Z_EYE - z)
    return W / 2 + (x - W / 2) * f, H - (H / 2 + (y - H / 2) * f)


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda i: abs(m[i][c]))
        m[c], m[p] = m[p], m[c]
        for i in range(n):
            if i != c:
                k = m[i][c] / m[c][c]
                m[i] = [m[i][j] - k * m[c][j] for j in range(n + 1)]
    return [m[i][n] / m[i][i] for i in range(n)]


def homography(dst, src):
    """Coefficients mapping output points dst to input points src (PIL's PERSPECTIVE form)."""
    a, b = [], []
    for (x, y), (u, v) in zip(dst, src):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        b.append(u)
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        b.append(v)
    return solve(a, b)


def ground(x, d):
    return x, 0.3 * H - d, 1.73 * d


def character(ident, fh):
    """The posed character `ident` (from art/characters' previewer), fh pixels tall, feet at the
    bottom centre; None when it cannot be drawn."""
    try:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "characters"))
        import preview_characters as pc
        img = pc.render(os.path.join(locs.ROOT, "db_resource"), ident, "steady", 0)
    except Exception:  # a missing or unreadable skeleton: fall back to the stand-in
        return None
    px = img.load()
    bg = px[0, 0]
    for yy in range(img.height):
        for xx in range(img.width):
            if px[xx, yy] == bg:
                px[xx, yy] = (0, 0, 0, 0)
    k = fh / (img.height / 1.05)
    return img.resize((int(img.width * k), int(img.height * k)), Image.LANCZOS), int(10 * k)


def render(name, hero_frac, close=False, hero=None):
    loc = next(l for l in locs.LOCATIONS if "%s_%s" % (l["area"], l["scene"]) == name)
    folder = os.path.join(locs.ROOT, "scene", loc["area"], loc["scene"])
    length = max(1.0, loc["length"]) * W
    hero_x = hero_frac * length
    if close:
        cam = (W / 2 - hero_x, -0.12 * H, H / 3)
    else:
        cam = (min(0, max(W - length, W / 2 - hero_x)), 0, 0)
    out = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    # floor: a texture tilted by 300 degrees about x, anchored at its left middle at (0, 0.3 H)
    tex = Image.open(os.path.join(folder, "floor.png")).convert("RGBA")
    s = 0.6 * H / tex.height
    corners_t = [(0, 0), (tex.width, 0), (tex.width, tex.height), (0, tex.height)]
    corners_s = []
    for u, v in corners_t:
        ly = (tex.height / 2 - v) * s
        corners_s.append(project(u * s, 0.3 * H + 0.5 * ly, -0.8660254 * ly, cam))
    coeffs = homography(corners_s, corners_t)
    warped = tex.transform((W, H), Image.PERSPECTIVE, coeffs, Image.BILINEAR)
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).polygon(corners_s, fill=255)
    out.paste(warped, (0, 0), mask)

    def upright(img_path, x, d, scale, flip=False):
        pic = Image.open(img_path).convert("RGBA")
        if flip:
            pic = pic.transpose(Image.FLIP_LEFT_RIGHT)
        h = scale * H
        w = pic.width * h / pic.height
        X, Y, Z = ground(x, d)
        x0, y1 = project(X, Y, Z, cam)
        x1, y0 = project(X + w, Y + h, Z, cam)
        pw, ph = max(1, int(x1 - x0)), max(1, int(y1 - y0))
        layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        layer.paste(pic.resize((pw, ph), Image.LANCZOS), (int(x0), int(y0)))
        out.alpha_composite(layer)

    items = [(1, os.path.join(folder, "back.png"), -locs.EXT * W, 0, locs.BACK_SCALE, False)]
    for p in loc["pieces"]:
        for x, y, layer, flip in p["places"]:
            items.append(((layer - 2) if layer is not None else 2,
                          os.path.join(folder, p["name"] + ".png"), x * W, y * H, p["scale"], flip))
    items.append((3, None, hero_x, 0.08 * H, 0.42, False))
    for z, path, x, d, scale, flip in sorted(items, key=lambda i: i[0]):
        if path:
            upright(path, x, d, scale, flip)
        else:  # a grey stand-in figure, centred on its x like a character display
            h = scale * H
            X, Y, Z = ground(x, d)
            bx, by = project(X, Y, Z, cam)
            tx, ty = project(X, Y + h, Z, cam)
            fh = by - ty
            pic = character(hero, fh) if hero else None
            if pic:
                img, foot = pic
                out.alpha_composite(img, (int(bx - img.width / 2), int(by - img.height + foot)))
                continue
            dr = ImageDraw.Draw(out)
            dr.ellipse([bx - fh * 0.09, ty, bx + fh * 0.09, ty + fh * 0.18], fill=(150, 150, 160))
            dr.rectangle([bx - fh * 0.12, ty + fh * 0.18, bx + fh * 0.12, ty + fh * 0.6], fill=(150, 150, 160))
            dr.rectangle([bx - fh * 0.1, ty + fh * 0.6, bx + fh * 0.1, by], fill=(120, 120, 130))
    return out


if __name__ == "__main__":
    extra = sys.argv[4:]
    hero = next((a[7:] for a in extra if a.startswith("--hero=")), None)
    img = render(sys.argv[1], float(sys.argv[2]), "close" in extra, hero)
    img.convert("RGB").save(sys.argv[3])
