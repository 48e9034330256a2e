#!/usr/bin/python3
"""Draws contact sheets of generated characters for a look before they go into the game.

    python3 art/characters/preview_characters.py assets out.png [animation] [id ...]

Poses each character from its skeleton file the way the runtime does (setup pose plus the
animation's offsets at several times) and pastes the atlas regions with affine transforms.
"""

import json
import math
import sys

from PIL import Image


def sample(keys, t, fallback, fields):
    if not keys:
        return fallback
    prev = keys[0]
    for k in keys:
        if k["frame"] <= t:
            prev = k
    i = keys.index(prev)
    vals = [prev.get(f, d) for f, d in zip(fields, fallback)]
    if i + 1 >= len(keys) or prev.get("tween") == "step" or t <= prev["frame"]:
        return vals
    nxt = keys[i + 1]
    u = (t - prev["frame"]) / (nxt["frame"] - prev["frame"])
    if prev.get("tween") == "smooth":
        u = u * u * (3 - 2 * u)
    return [a + (nxt.get(f, d) - a) * u for a, f, d in zip(vals, fields, fallback)]


def mul(m, n):
    a, b, c, d, tx, ty = m
    e, f, g, h, ux, uy = n
    return (a * e + c * f, b * e + d * f, a * g + c * h, b * g + d * h, a * ux + c * uy + tx, b * ux + d * uy + ty)


def local(x, y, r, sx=1, sy=1):
    c, s = math.cos(math.radians(r)), math.sin(math.radians(r))
    return (c * sx, s * sx, -s * sy, c * sy, x, y)


def pose(arm, anim, frame):
    lines = {b["name"]: b for b in (anim or {}).get("bones", [])}
    world = {}
    for b in arm["bones"]:
        t = b.get("transform", {})
        x, y, r = t.get("x", 0), t.get("y", 0), t.get("rotation", 0)
        sx, sy = 1, 1
        line = lines.get(b["name"])
        if line:
            dx, dy = sample(line.get("translate", []), frame, [0, 0], ["x", "y"])
            (dr,) = sample(line.get("rotate", []), frame, [0], ["angle"])
            msx, msy = sample(line.get("scale", []), frame, [1, 1], ["x", "y"])
            x, y, r, sx, sy = x + dx, y + dy, r + dr, sx * msx, sy * msy
        m = local(x, y, r, sx, sy)
        world[b["name"]] = mul(world[b["parent"]], m) if "parent" in b else m
    return world


def render(folder, name, animation, frame, size=(300, 560), mouth=0):
    ske = json.load(open(f"{folder}/{name}/{name}_ske.json"))
    tex = json.load(open(f"{folder}/{name}/{name}_tex.json"))
    atlas = Image.open(f"{folder}/{name}/{name}_tex.png")
    regions = {r["name"]: r for r in tex["regions"]}
    arm = ske["armatures"][0]
    anim = next((a for a in arm["animations"] if a["name"] == animation), None)
    world = pose(arm, anim, frame)
    k = size[1] / (arm["aabb"]["height"] * 1.05)  # screen pixels per unit
    out = Image.new("RGBA", size, (236, 232, 222, 255))
    unit = 1 / tex["scale"]
    for slot in arm["slots"]:
        idx = mouth if slot["name"] == "mouth" else 0
        disp = slot["displays"][idx]
        reg = regions[disp["region"]]
        img = atlas.crop((reg["x"], reg["y"], reg["x"] + reg["width"], reg["y"] + reg["height"]))
        t = disp.get("transform", {})
        m = mul(world[slot["bone"]], local(t.get("x", 0), t.get("y", 0), t.get("rotation", 0)))
        w, h = reg["width"] * unit, reg["height"] * unit
        # Image pixel (u, v) -> local (u*unit - w/2, h/2 - v*unit) -> skeleton -> screen.
        a, b, c, d, tx, ty = m
        ox, oy = size[0] / 2, size[1] - 10
        # screen = (ox + k*(a*lx + c*ly + tx), oy - k*(b*lx + d*ly + ty))
        A = k * a * unit; B = -k * c * unit; C = ox + k * (a * (-w / 2) + c * (h / 2) + tx)
        D = -k * b * unit; E = k * d * unit; F = oy - k * (b * (-w / 2) + d * (h / 2) + ty)
        det = A * E - B * D
        inv = (E / det, -B / det, (B * F - C * E) / det, -D / det, A / det, (C * D - A * F) / det)
        layer = img.transform(size, Image.AFFINE, inv, resample=Image.BILINEAR)
        out.alpha_composite(layer)
    return out


def main():
    folder = sys.argv[1] + "/db_resource"
    target = sys.argv[2]
    animation = sys.argv[3] if len(sys.argv) > 3 else "steady"
    names = sys.argv[4:] or ["songshan", "songshan_coat", "reporter", "xiameng", "chief", "vintner", "cellarman",
                             "foreman", "baker", "editor", "teamaster", "vendor", "architect", "walker_a",
                             "walker_b", "walker_c", "walker_d"]
    frames = [0] if animation in ("steady", "show", "think") else [0, 2, 4, 6, 8, 10, 12, 14]
    if len(names) > 1:
        frames = frames[:1] if animation == "steady" else frames[:1]
    tiles = [render(folder, n, animation, f) for n in names for f in frames]
    cols = min(len(tiles), 9)
    rows = (len(tiles) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * 300, rows * 560), (255, 255, 255, 255))
    for i, t in enumerate(tiles):
        sheet.paste(t, ((i % cols) * 300, (i // cols) * 560))
    sheet.save(target)


if __name__ == "__main__":
    main()
