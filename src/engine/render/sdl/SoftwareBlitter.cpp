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
    return target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target);
}

void SoftwareBlitter::blit(SDL_Surface* target, const SDL_Rect& clip, const Source& source, float u0, float v0,
                           float u1, float v1, float x0, float y0, float x1, float y1, const Color4B& tint) {
    if (!source.rgba || source.width <= 0 || source.height <= 0 || tint.a == 0 || x1 <= x0 || y1 <= y0) return;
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
    for (int y = py0; y < py1; ++y) {
        int v = std::clamp(int(std::floor(v0 + (float(y) + 0.5f - y0) * dv)), 0, source.height - 1);
        const uint8_t* row = source.rgba + size_t(v) * source.width * 4;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) + px0;
        for (int x = px0; x < px1; ++x, ++out) {
            const uint8_t* t = row + size_t(columns[size_t(x - px0)]) * 4;
            uint32_t a = tint.a == 255 ? t[3] : mul255(t[3], tint.a);
            if (a == 0) continue;
            if (plainTint)
                blend(out, (uint32_t(t[0]) << 16) | (uint32_t(t[1]) << 8) | t[2], a);
            else
                blend(out, (mul255(t[0], tint.r) << 16) | (mul255(t[1], tint.g) << 8) | mul255(t[2], tint.b), a);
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
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) + px0;
        for (int x = px0; x < px1; ++x, ++out) blend(out, rgb, color.a);
    }
}

}  // namespace engine
