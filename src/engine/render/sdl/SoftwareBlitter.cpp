// Nearest-texel blits and fills for the offscreen target.
#include "engine/render/sdl/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

/// x * y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

/// The pixel columns (or rows) whose centres lie in [a, b), clipped to [lo, hi).
inline void span(float a, float b, int lo, int hi, int* first, int* end) {
    *first = std::max(lo, int(std::ceil(a - 0.5f)));
    *end = std::min(hi, int(std::ceil(b - 0.5f)));
}

/// Blends an RGB colour (0x00RRGGBB) over an opaque frame pixel with opacity a (0..255), two
/// channels per multiply. The frame is always opaque (every frame starts with an opaque clear).
inline void blend(uint32_t* d, uint32_t rgb, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        *d = 0xFF000000u | rgb;
        return;
    }
    const uint32_t dst = *d, inv = 255 - a;
    uint32_t rb = (rgb & 0xFF00FFu) * a + (dst & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = ((rgb >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    *d = 0xFF000000u | rb | (g << 8);
}

SDL_Rect clipTo(const SDL_Surface* target, const SDL_Rect& clip) {
    int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
    int x1 = std::min(target->w, clip.x + clip.w), y1 = std::min(target->h, clip.y + clip.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool SoftwareBlitter::canDrawInto(const SDL_Surface* target) {
    // XRGB (a window's pixels) has the same layout; the unused byte takes the frame's opaque alpha.
    return target && !SDL_MUSTLOCK(target) &&
           (target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            target->format->format == SDL_PIXELFORMAT_RGB888);
}

void SoftwareBlitter::blit(SDL_Surface* target, const SDL_Rect& clip, const Source& source, float u0,
                           float v0, float u1, float v1, float x0, float y0, float x1, float y1,
                           const Color4B& tint) {
    if (!source.rgba || source.width <= 0 || source.height <= 0 || tint.a == 0 || x1 <= x0 || y1 <= y0)
        return;
    const SDL_Rect area = clipTo(target, clip);
    int px0, px1, py0, py1;
    span(x0, x1, area.x, area.x + area.w, &px0, &px1);
    span(y0, y1, area.y, area.y + area.h, &py0, &py1);
    if (px0 >= px1 || py0 >= py1) return;

    // Texel of every column, once per blit.
    thread_local std::vector<int> columns;
    columns.resize(size_t(px1 - px0));
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    for (int x = px0; x < px1; ++x) {
        int u = int(std::floor(u0 + (float(x) + 0.5f - x0) * du));
        columns[size_t(x - px0)] = std::clamp(u, 0, source.width - 1);
    }
    const bool plainTint = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // Backdrops and walls: opaque, untinted, unfaded; each pixel is its texel, no blending.
    const bool copy = source.opaque && plainTint && tint.a == 255;
    for (int y = py0; y < py1; ++y) {
        int v = std::clamp(int(std::floor(v0 + (float(y) + 0.5f - y0) * dv)), 0, source.height - 1);
        const uint8_t* row = source.rgba + size_t(v) * source.width * 4;
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) + px0;
        if (copy) {
            for (int x = px0; x < px1; ++x, ++out) {
                const uint8_t* t = row + size_t(columns[size_t(x - px0)]) * 4;
                *out = 0xFF000000u | (uint32_t(t[0]) << 16) | (uint32_t(t[1]) << 8) | t[2];
            }
            continue;
        }
        for (int x = px0; x < px1; ++x, ++out) {
            const uint8_t* t = row + size_t(columns[size_t(x - px0)]) * 4;
            uint32_t a = tint.a == 255 ? t[3] : mul255(t[3], tint.a);
            if (a == 0) continue;
            if (plainTint)
                blend(out, (uint32_t(t[0]) << 16) | (uint32_t(t[1]) << 8) | t[2], a);
            else
                blend(out, (mul255(t[0], tint.r) << 16) | (mul255(t[1], tint.g) << 8) | mul255(t[2], tint.b),
                      a);
        }
    }
}

void SoftwareBlitter::fill(SDL_Surface* target, const SDL_Rect& clip, float x0, float y0, float x1, float y1,
                           const Color4B& color) {
    if (color.a == 0 || x1 <= x0 || y1 <= y0) return;
    const SDL_Rect area = clipTo(target, clip);
    int px0, px1, py0, py1;
    span(x0, x1, area.x, area.x + area.w, &px0, &px1);
    span(y0, y1, area.y, area.y + area.h, &py0, &py1);
    const uint32_t rgb = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    for (int y = py0; y < py1; ++y) {
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) + px0;
        for (int x = px0; x < px1; ++x, ++out) blend(out, rgb, color.a);
    }
}

void SoftwareBlitter::triangle(SDL_Surface* target, const SDL_Rect& clip, const Source& source,
                               const Vertex& a, const Vertex& b, const Vertex& c) {
    if (a.a == 0 && b.a == 0 && c.a == 0) return;
    const Vertex* v[3] = {&a, &b, &c};
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::fabs(area) > 1e-6f)) return;  // degenerate (or not a number)
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const SDL_Rect box = clipTo(target, clip);
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    int px0, px1, py0, py1;
    span(minX, maxX + 1, box.x, box.x + box.w, &px0, &px1);
    span(minY, maxY + 1, box.y, box.y + box.h, &py0, &py1);
    if (px0 >= px1 || py0 >= py1) return;
    // Everything is worked out from the triangle's own corner pixel, not from where the clip
    // starts: a pixel gets the same values whichever part of the frame is being drawn (a frame
    // redrawn in parts, or in bands on several threads, matches one drawn whole).
    const int ox = int(std::floor(minX)), oy = int(std::floor(minY));

    // Edge i is opposite vertex i: e_i(p) = (v[k] - v[j]) x (p - v[j]), positive inside.
    struct Edge {
        float dx, dy;  // change per pixel step in x and in y
        float origin;  // value at the centre of pixel (ox, oy)
        bool topLeft;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const Vertex& p = *v[(i + 1) % 3];
        const Vertex& q = *v[(i + 2) % 3];
        float ex = q.x - p.x, ey = q.y - p.y;
        edges[i].dx = -ey;
        edges[i].dy = ex;
        edges[i].origin = ex * (float(oy) + 0.5f - p.y) - ey * (float(ox) + 0.5f - p.x);
        // With y down and this winding, a top edge runs right-to-left... take the usual rule:
        // an edge is "top" when horizontal with the inside below it, "left" when it goes up.
        edges[i].topLeft = (ey == 0 && ex < 0) || ey < 0;
    }
    // Everything drawn is affine across the triangle: value = at00 + perX * fx + perY * fy, with
    // (fx, fy) counted from the centre of pixel (ox, oy).
    const float inv = 1.0f / area;
    struct Gradient {
        float at00, perX, perY;
    };
    auto gradient = [&](float q0, float q1, float q2) {
        const float q[3] = {q0, q1, q2};
        Gradient g{0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            g.at00 += edges[i].origin * q[i] * inv;
            g.perX += edges[i].dx * q[i] * inv;
            g.perY += edges[i].dy * q[i] * inv;
        }
        return g;
    };
    const bool textured = source.rgba != nullptr;
    const bool flat = a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                      a.a == b.a && a.a == c.a;
    const Gradient gu =
        gradient(v[0]->u * float(source.width), v[1]->u * float(source.width), v[2]->u * float(source.width));
    const Gradient gv = gradient(v[0]->v * float(source.height), v[1]->v * float(source.height),
                                 v[2]->v * float(source.height));
    Gradient gr{}, gg{}, gb{}, ga{};
    if (!flat) {
        gr = gradient(v[0]->r, v[1]->r, v[2]->r);
        gg = gradient(v[0]->g, v[1]->g, v[2]->g);
        gb = gradient(v[0]->b, v[1]->b, v[2]->b);
        ga = gradient(v[0]->a, v[1]->a, v[2]->a);
    }
    auto inside = [&](float fx, float fy) {
        for (const Edge& e : edges) {
            const float w = e.origin + e.dx * fx + e.dy * fy;
            if (!(w > 0 || (w == 0 && e.topLeft))) return false;
        }
        return true;
    };
    const int lastTexelX = source.width - 1, lastTexelY = source.height - 1;
    for (int y = py0; y < py1; ++y) {
        const float fy = float(y - oy);
        // The run of this row inside all three edges: from the edge equations, widened by a pixel
        // each way, then trimmed by the exact test. A triangle's row is one run, so the pixels
        // between its ends need no test.
        float lo = float(px0 - ox), hi = float(px1 - ox);
        bool empty = false;
        for (const Edge& e : edges) {
            const float rowValue = e.origin + e.dy * fy;
            if (e.dx > 0) {
                lo = std::max(lo, std::floor(-rowValue / e.dx) - 1);
            } else if (e.dx < 0) {
                hi = std::min(hi, std::ceil(-rowValue / e.dx) + 2);
            } else if (rowValue < 0) {
                empty = true;
            }
        }
        if (empty || !(lo < hi)) continue;
        int start = int(lo), end = int(hi);
        while (start < end && !inside(float(start), fy)) ++start;
        while (end > start && !inside(float(end - 1), fy)) --end;
        if (start >= end) continue;

        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) +
                    ox + start;
        const float uRow = gu.at00 + gu.perY * fy, vRow = gv.at00 + gv.perY * fy;
        for (int x = start; x < end; ++x, ++out) {
            const float u = uRow + gu.perX * float(x), t = vRow + gv.perX * float(x);
            uint32_t r = v[0]->r, g = v[0]->g, bl = v[0]->b, al = v[0]->a;
            if (!flat) {
                const float fx = float(x);
                auto at = [&](const Gradient& q) {
                    return uint32_t(std::clamp(q.at00 + q.perX * fx + q.perY * fy + 0.5f, 0.0f, 255.0f));
                };
                r = at(gr);
                g = at(gg);
                bl = at(gb);
                al = at(ga);
            }
            if (textured) {
                // Truncation is the floor for u >= 0, and what lies below 0 is clamped to 0 anyway;
                // it spares a floorf call per pixel.
                const int tx = std::min(std::max(int(u), 0), lastTexelX);
                const int ty = std::min(std::max(int(t), 0), lastTexelY);
                const uint8_t* texel = source.rgba + (size_t(ty) * source.width + tx) * 4;
                al = al == 255 ? texel[3] : mul255(texel[3], al);
                if (al == 0) continue;
                if (r == 255 && g == 255 && bl == 255) {
                    r = texel[0];
                    g = texel[1];
                    bl = texel[2];
                } else {
                    r = mul255(texel[0], r);
                    g = mul255(texel[1], g);
                    bl = mul255(texel[2], bl);
                }
            }
            blend(out, (r << 16) | (g << 8) | bl, al);
        }
    }
}

}  // namespace engine
