// Nearest-texel blits, fills and triangles for surfaces.
#include "engine/render/sdl/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
/// The same sum as the vector blend below, written for one pixel.
inline uint32_t blendPixel(uint32_t dst, uint32_t rgb, uint32_t a) {
    const uint32_t inv = 255 - a;
    uint32_t rb = (rgb & 0xFF00FFu) * a + (dst & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = ((rgb >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | (g << 8);
}

/// A texel's colour and opacity multiplied by a tint.
inline uint32_t tinted(uint32_t texel, const Color4B& tint) {
    return (mul255(texel >> 24, tint.a) << 24) | (mul255((texel >> 16) & 0xFF, tint.r) << 16) |
           (mul255((texel >> 8) & 0xFF, tint.g) << 8) | mul255(texel & 0xFF, tint.b);
}

SDL_Rect clipTo(const SDL_Surface* target, const SDL_Rect& clip) {
    int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
    int x1 = std::min(target->w, clip.x + clip.w), y1 = std::min(target->h, clip.y + clip.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline uint32_t* rowOf(SDL_Surface* target, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                       size_t(y) * size_t(target->pitch));
}

/// Texels are gathered this many at a time before they are blended: a buffer on the stack that
/// stays in the nearest cache.
constexpr int kPiece = 256;

bool isWhite(const Color4B& c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

}  // namespace

bool SoftwareBlitter::canDrawInto(const SDL_Surface* target) {
    // XRGB (a window's pixels) has the same layout; the unused byte takes the frame's opaque alpha.
    return target && !SDL_MUSTLOCK(target) &&
           (target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            target->format->format == SDL_PIXELFORMAT_RGB888);
}

void SoftwareBlitter::blendSpan(uint32_t* out, const uint32_t* texels, int count, const Color4B& tint) {
    int i = 0;
    const bool white = isWhite(tint);
#if defined(__SSE2__)
    // Four pixels at a time, each channel a 16-bit lane: t = s * a + d * (255 - a) + 128 stays
    // under 65536, and (t + (t >> 8)) >> 8 is the rounded division by 255 of the one-pixel blend.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    // Lanes in memory order: blue, green, red, alpha.
    const __m128i tintLanes = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    auto divide255 = [](__m128i t) { return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8); };
    auto blendTwo = [&](__m128i s, __m128i d) {
        if (!white) s = divide255(_mm_add_epi16(_mm_mullo_epi16(s, tintLanes), half));
        // Each pixel's alpha in all four of its lanes.
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i t = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))), half);
        return divide255(t);
    };
    const __m128i solidAlpha = _mm_set1_epi32(255);
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        // Pictures are mostly clear or solid: four clear texels leave the frame as it is, four
        // solid ones (untinted) replace it.
        const __m128i alpha = _mm_srli_epi32(src, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        if (white && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, solidAlpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = blendTwo(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i hi = blendTwo(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t t = white ? texels[i] : tinted(texels[i], tint);
        out[i] = blendPixel(out[i], t & 0xFFFFFFu, t >> 24);
    }
}

void SoftwareBlitter::blit(SDL_Surface* target, const SDL_Rect& clip, const Source& source, float u0,
                           float v0, float u1, float v1, float x0, float y0, float x1, float y1,
                           const Color4B& tint) {
    if (!source.texels || source.width <= 0 || source.height <= 0 || tint.a == 0 || x1 <= x0 || y1 <= y0)
        return;
    const SDL_Rect area = clipTo(target, clip);
    int px0, px1, py0, py1;
    span(x0, x1, area.x, area.x + area.w, &px0, &px1);
    span(y0, y1, area.y, area.y + area.h, &py0, &py1);
    if (px0 >= px1 || py0 >= py1) return;
    const int count = px1 - px0;

    // Texel of every column, once per blit.
    thread_local std::vector<int> columns;
    columns.resize(size_t(count));
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    for (int x = px0; x < px1; ++x) {
        int u = int(std::floor(u0 + (float(x) + 0.5f - x0) * du));
        columns[size_t(x - px0)] = std::clamp(u, 0, source.width - 1);
    }
    // A picture drawn at its own size reads whole runs of texels: each row is one copy.
    bool contiguous = true;
    for (int i = 1; i < count && contiguous; ++i) contiguous = columns[size_t(i)] == columns[0] + i;
    // Backdrops and walls: opaque, untinted, unfaded; each pixel is its texel, no blending.
    const bool copy = source.opaque && isWhite(tint);
    int lastV = -1;
    for (int y = py0; y < py1; ++y) {
        const int v = std::clamp(int(std::floor(v0 + (float(y) + 0.5f - y0) * dv)), 0, source.height - 1);
        const uint32_t* row = source.texels + size_t(v) * size_t(source.width);
        uint32_t* out = rowOf(target, y) + px0;
        if (copy) {
            if (v == lastV) {
                // Drawn larger than itself, a picture repeats rows: copy the row just drawn.
                std::memcpy(out, rowOf(target, y - 1) + px0, size_t(count) * 4);
            } else if (contiguous) {
                std::memcpy(out, row + columns[0], size_t(count) * 4);
            } else {
                const int* column = columns.data();
                for (int i = 0; i < count; ++i) out[i] = row[column[i]];
            }
            lastV = v;
            continue;
        }
        if (contiguous) {
            blendSpan(out, row + columns[0], count, tint);
            continue;
        }
        // Gathered a piece at a time into a buffer that stays in the nearest cache.
        const int* column = columns.data();
        for (int done = 0; done < count; done += kPiece) {
            uint32_t piece[kPiece];
            const int n = std::min(kPiece, count - done);
            for (int i = 0; i < n; ++i) piece[i] = row[column[done + i]];
            blendSpan(out + done, piece, n, tint);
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
    if (px0 >= px1 || py0 >= py1) return;
    const int count = px1 - px0;
    const uint32_t colour =
        (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    uint32_t piece[kPiece];
    std::fill(piece, piece + kPiece, colour);
    const Color4B white(255, 255, 255, 255);
    for (int y = py0; y < py1; ++y) {
        uint32_t* out = rowOf(target, y) + px0;
        for (int done = 0; done < count; done += kPiece)
            blendSpan(out + done, piece, std::min(kPiece, count - done), white);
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
        // For the exact test: the edge from its first corner in (x, y) order, and which way the
        // triangle's own edge runs. Two triangles sharing an edge work out the same product for a
        // pixel, negated, so that one of them (and only one) draws a pixel on it.
        float fromX, fromY, alongX, alongY, sign;
        float at(int x, int y) const {
            return sign * (alongX * (float(y) + 0.5f - fromY) - alongY * (float(x) + 0.5f - fromX));
        }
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
        const bool forward = p.x < q.x || (p.x == q.x && p.y <= q.y);
        const Vertex& from = forward ? p : q;
        const Vertex& to = forward ? q : p;
        edges[i].fromX = from.x;
        edges[i].fromY = from.y;
        edges[i].alongX = to.x - from.x;
        edges[i].alongY = to.y - from.y;
        edges[i].sign = forward ? 1.0f : -1.0f;
    }
    // Everything drawn is affine across the triangle: value = at00 + perX * fx + perY * fy, with
    // (fx, fy) counted from the centre of pixel (ox, oy). Texture coordinates are so divided by
    // depth: u * q and q are affine, u is their quotient.
    const float inv = 1.0f / area;
    struct Gradient {
        float at00, perX, perY;
        float at(float fx, float fy) const { return at00 + perX * fx + perY * fy; }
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
    const bool textured = source.texels != nullptr;
    const bool flat = a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                      a.a == b.a && a.a == c.a;
    const bool perspective = textured && !(v[0]->q == v[1]->q && v[0]->q == v[2]->q);
    // Normalised texture coordinates (times q in perspective), scaled to the texels drawn from
    // row by row.
    const Gradient gu = perspective ? gradient(v[0]->u * v[0]->q, v[1]->u * v[1]->q, v[2]->u * v[2]->q)
                                    : gradient(v[0]->u, v[1]->u, v[2]->u);
    const Gradient gv = perspective ? gradient(v[0]->v * v[0]->q, v[1]->v * v[1]->q, v[2]->v * v[2]->q)
                                    : gradient(v[0]->v, v[1]->v, v[2]->v);
    const Gradient gq = perspective ? gradient(v[0]->q, v[1]->q, v[2]->q) : Gradient{1, 0, 0};
    // Rows at one depth (q changes along y alone, to rounding) are affine spans.
    const float qMax = std::max({v[0]->q, v[1]->q, v[2]->q});
    const bool rowsAffine = !perspective || std::fabs(gq.perX) * float(px1 - px0) <= 1e-6f * qMax;
    Gradient gr{}, gg{}, gb{}, ga{};
    if (!flat) {
        gr = gradient(v[0]->r, v[1]->r, v[2]->r);
        gg = gradient(v[0]->g, v[1]->g, v[2]->g);
        gb = gradient(v[0]->b, v[1]->b, v[2]->b);
        ga = gradient(v[0]->a, v[1]->a, v[2]->a);
    }
    auto inside = [&](int x, int y) {
        for (const Edge& e : edges) {
            const float w = e.at(x, y);
            if (!(w > 0 || (w == 0 && e.topLeft))) return false;
        }
        return true;
    };
    const Color4B tint(v[0]->r, v[0]->g, v[0]->b, v[0]->a);
    const bool copy = textured && flat && source.opaque && isWhite(tint);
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
        while (start < end && !inside(ox + start, y)) ++start;
        while (end > start && !inside(ox + end - 1, y)) --end;
        if (start >= end) continue;
        uint32_t* out = rowOf(target, y) + ox + start;
        const int count = end - start;

        if (!textured || !flat) {
            // Untextured or with colours changing across it: one pixel at a time.
            for (int x = start; x < end; ++x, ++out) {
                const float fx = float(x);
                uint32_t r = v[0]->r, g = v[0]->g, bl = v[0]->b, al = v[0]->a;
                if (!flat) {
                    auto at = [&](const Gradient& q) {
                        return uint32_t(std::clamp(q.at(fx, fy) + 0.5f, 0.0f, 255.0f));
                    };
                    r = at(gr);
                    g = at(gg);
                    bl = at(gb);
                    al = at(ga);
                }
                if (textured) {
                    const float qx = perspective ? 1.0f / gq.at(fx, fy) : 1.0f;
                    const int tx = std::min(std::max(int(gu.at(fx, fy) * qx * float(source.width)), 0),
                                            source.width - 1);
                    const int ty = std::min(std::max(int(gv.at(fx, fy) * qx * float(source.height)), 0),
                                            source.height - 1);
                    const uint32_t texel =
                        tinted(source.texels[size_t(ty) * size_t(source.width) + size_t(tx)],
                               Color4B(uint8_t(r), uint8_t(g), uint8_t(bl), uint8_t(al)));
                    r = (texel >> 16) & 0xFF;
                    g = (texel >> 8) & 0xFF;
                    bl = texel & 0xFF;
                    al = texel >> 24;
                }
                if (al != 0) *out = blendPixel(*out, (r << 16) | (g << 8) | bl, al);
            }
            continue;
        }

        // Textured and one colour: gather the row's texels, then copy or blend them at once.
        const Source* from = &source;
        Source smaller;
        float uRow = gu.at00 + gu.perY * fy, vRow = gv.at00 + gv.perY * fy, uStep = gu.perX, vStep = gv.perX;
        if (perspective && rowsAffine) {
            const float q = gq.at00 + gq.perY * fy, toRow = 1.0f / q;
            uRow *= toRow;
            vRow *= toRow;
            uStep *= toRow;
            vStep *= toRow;
            if (source.forDensity) {
                // The texel density of this row: along it, and from it to the next.
                const float mid = float(start + end) / 2;
                const float du = (gu.perY - (uRow + uStep * mid) * gq.perY) * toRow * float(source.width);
                const float dv = (gv.perY - (vRow + vStep * mid) * gq.perY) * toRow * float(source.height);
                const float along = std::hypot(uStep * float(source.width), vStep * float(source.height));
                smaller = source.forDensity(std::max(along, std::hypot(du, dv)));
                if (smaller.texels) from = &smaller;
            }
        }
        const float w = float(from->width), h = float(from->height);
        const int lastX = from->width - 1, lastY = from->height - 1;
        auto clampX = [lastX](int64_t texel) {
            return size_t(std::min<int64_t>(std::max<int64_t>(texel, 0), lastX));
        };
        auto clampY = [lastY](int64_t texel) {
            return size_t(std::min<int64_t>(std::max<int64_t>(texel, 0), lastY));
        };
        // Affine rows step through the picture in 16.16 fixed point, counted from the row's own
        // origin: whole-number steps, so every pixel gets the same texel however the row is cut.
        constexpr double kOne = 65536;
        const int64_t uFix = std::llround(double(uRow) * w * kOne),
                      duFix = std::llround(double(uStep) * w * kOne);
        const int64_t vFix = std::llround(double(vRow) * h * kOne);
        int64_t dvFix = std::llround(double(vStep) * h * kOne);
        // Along a floor's row the picture's row stays the same but for rounding: a drift of less
        // than half a texel across the whole triangle is none.
        if (std::abs(dvFix) * int64_t(maxX - minX + 2) < int64_t(kOne / 2)) dvFix = 0;
        // Gathers the texels of `n` pixels from pixel `x` (counted from ox) into `into`.
        auto gather = [&](uint32_t* into, int x, int n) {
            if (!rowsAffine) {
                for (int i = 0; i < n; ++i) {
                    const float fx = float(x + i), toPixel = 1.0f / gq.at(fx, fy);
                    // Truncation is the floor for u >= 0, and what lies below 0 is clamped to 0.
                    into[i] =
                        from->texels[clampY(int64_t(gv.at(fx, fy) * toPixel * h)) * size_t(from->width) +
                                     clampX(int64_t(gu.at(fx, fy) * toPixel * w))];
                }
                return;
            }
            int64_t u = uFix + duFix * x, t = vFix + dvFix * x;
            // Coordinates are linear along the run: when both ends lie in the picture, so does
            // every pixel between, and nothing needs clamping.
            auto within = [](int64_t first, int64_t last, int limit) {
                return std::min(first, last) >= 0 && (std::max(first, last) >> 16) <= limit;
            };
            const bool inside =
                within(u, u + duFix * (n - 1), lastX) && within(t, t + dvFix * (n - 1), lastY);
            const size_t stride = size_t(from->width);
            if (dvFix == 0) {
                // A row of a floor tilted about the horizontal axis reads one row of the picture.
                const uint32_t* texels = from->texels + clampY(t >> 16) * stride;
                if (inside)
                    for (int i = 0; i < n; ++i, u += duFix) into[i] = texels[u >> 16];
                else
                    for (int i = 0; i < n; ++i, u += duFix) into[i] = texels[clampX(u >> 16)];
                return;
            }
            if (inside)
                for (int i = 0; i < n; ++i, u += duFix, t += dvFix)
                    into[i] = from->texels[size_t(t >> 16) * stride + size_t(u >> 16)];
            else
                for (int i = 0; i < n; ++i, u += duFix, t += dvFix)
                    into[i] = from->texels[clampY(t >> 16) * stride + clampX(u >> 16)];
        };
        if (copy) {
            gather(out, start, count);
            continue;
        }
        for (int done = 0; done < count; done += kPiece) {
            uint32_t piece[kPiece];
            const int n = std::min(kPiece, count - done);
            gather(piece, start + done, n);
            blendSpan(out + done, piece, n, tint);
        }
    }
}

}  // namespace engine
