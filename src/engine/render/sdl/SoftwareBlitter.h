// Rectangles and triangles straight into a 32-bit ARGB (or XRGB) surface: a textured rectangle
// sampled nearest-texel with a colour and opacity, a plain fill, and textured or coloured
// triangles (perspective-correct where their corners lie at different depths), blended over what
// is there. SDL's own software blitter takes a slow per-pixel path whenever scaling, blending and
// a colour or alpha modulation meet, which is nearly every sprite and label the game draws.
//
// Every pixel comes out the same whichever fast path draws it: opaque copies, rows repeated from
// the row above, and blending four pixels at a time with the vector unit give the bytes the
// one-pixel-at-a-time blend gives.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class SoftwareBlitter {
public:
    /// Texels as 0xAARRGGBB words, rows top first, `width` x `height`, tightly packed.
    struct Source {
        const uint32_t* texels = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every texel's alpha is 255
        /// For perspective triangles, whose texel density changes from row to row: the copy of
        /// the picture to draw a row from where one pixel spans that many texels. Unset: this one.
        std::function<Source(float texelsPerPixel)> forDensity;
    };

    /// Fills the frame pixels whose centres lie in [x0, x1) x [y0, y1), inside `clip`. The source
    /// spans texels [u0, u1) x [v0, v1); u0 > u1 or v0 > v1 mirror it. `tint` multiplies colour
    /// and opacity.
    static void blit(SDL_Surface* target, const SDL_Rect& clip, const Source& source, float u0, float v0,
                     float u1, float v1, float x0, float y0, float x1, float y1, const Color4B& tint);
    static void fill(SDL_Surface* target, const SDL_Rect& clip, float x0, float y0, float x1, float y1,
                     const Color4B& color);
    /// One triangle in frame pixels: texture coordinates (0..1 of `source`, or untextured when
    /// `source.texels` is null) interpolated perspective-correct by the corners' `q` (1 / depth),
    /// colours interpolated. Pixels whose centres lie inside are drawn; on a shared edge only one
    /// of two triangles draws (top-left rule), so the halves of a translucent quad do not blend
    /// their diagonal twice. A row at one depth (a floor tilted about the horizontal axis) is an
    /// affine span.
    static void triangle(SDL_Surface* target, const SDL_Rect& clip, const Source& source, const Vertex& a,
                         const Vertex& b, const Vertex& c);
    /// Whether the surface has the one layout these functions write.
    static bool canDrawInto(const SDL_Surface* target);

    /// Blends `count` texels over frame pixels, each texel's colour and opacity first multiplied
    /// by `tint` (x * t / 255, rounded). The frame stays opaque.
    static void blendSpan(uint32_t* out, const uint32_t* texels, int count, const Color4B& tint);
};

}  // namespace engine
