// A texture of the SDL renderer backend. The renderer destroys the SDL side of every live texture
// when it goes away, so a sprite that outlives its renderer holds an empty texture, not a
// dangling one.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class SdlRenderer;

class SdlTexture : public Texture {
public:
    /// Takes ownership of `texture` (null for a texture only our blitter draws); autoreleased.
    static SdlTexture* create(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    ~SdlTexture() override;

    SDL_Texture* getSdlTexture() const { return texture_; }
    /// Every pixel fully opaque (pictures without transparency draw without blending).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    /// Replaces a rectangle of texels (RGBA8 rows of `pitch` bytes) on both sides.
    void update(const SDL_Rect& rect, const uint8_t* rgba, int pitch);
    /// The texels (RGBA8, rows top first) our blitter draws from, when the renderer draws with
    /// it (the SDL side is then null); empty when the GPU draws.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    void setPixels(std::vector<uint8_t> rgba) {
        pixels_ = std::move(rgba);
        levels_.clear();
    }
    /// Pictures may be drawn small from smaller copies of themselves; glyph pages may not (their
    /// neighbouring glyphs would mix).
    void setMipmapped(bool mipmapped) { mipmapped_ = mipmapped; }
    /// The texels to draw from when one pixel spans `texelsPerPixel` texels: the picture itself, or
    /// a copy halved (rounded up) as often as that stays at least a texel a pixel, made on first
    /// use. Gives its size; null when there are no texels.
    const uint8_t* texelsFor(float texelsPerPixel, int* width, int* height);
    /// Called by the renderer before it destroys the SDL renderer.
    void detach();

private:
    SdlTexture(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    SdlRenderer* owner_;
    SDL_Texture* texture_;
    bool opaque_ = false;
    bool mipmapped_ = false;
    std::vector<uint8_t> pixels_;
    struct Level {
        int width, height;
        std::vector<uint8_t> rgba;
    };
    std::vector<Level> levels_;  // halved copies of pixels_, made as they are needed
};

}  // namespace engine
