// Axis-aligned rectangles straight into a 32-bit ARGB (or XRGB) surface: a textured rectangle sampled
// nearest-texel with a colour and opacity, or a plain fill, blended over what is there. SDL's own
// software blitter takes a slow per-pixel path whenever scaling, blending and a colour or alpha
// modulation meet, which is nearly every sprite and label the game draws headless.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class SoftwareBlitter {
public:
    /// RGBA8 texels, rows top first, `width` x `height`, tightly packed.
    struct Source {
        const uint8_t* rgba = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every texel's alpha is 255
    };

    /// Fills the frame pixels whose centres lie in [x0, x1) x [y0, y1), inside `clip`. The source
    /// spans texels [u0, u1) x [v0, v1); u0 > u1 or v0 > v1 mirror it. `tint` multiplies colour
    /// and opacity.
    static void blit(SDL_Surface* target, const SDL_Rect& clip, const Source& source, float u0, float v0,
                     float u1, float v1, float x0, float y0, float x1, float y1, const Color4B& tint);
    static void fill(SDL_Surface* target, const SDL_Rect& clip, float x0, float y0, float x1, float y1,
                     const Color4B& color);
    /// One triangle in frame pixels: affine texture coordinates (0..1 of `source`, or untextured
    /// when `source.rgba` is null), colours interpolated. Pixels whose centres lie inside are drawn;
    /// on a shared edge only one of two triangles draws (top-left rule), so the halves of a
    /// translucent quad do not blend their diagonal twice.
    static void triangle(SDL_Surface* target, const SDL_Rect& clip, const Source& source, const Vertex& a,
                         const Vertex& b, const Vertex& c);
    /// Whether the surface has the one layout these functions write.
    static bool canDrawInto(const SDL_Surface* target);
};

}  // namespace engine
