// A texture of the SDL renderer backend. The renderer destroys the SDL side of every live texture
// when it goes away, so a sprite that outlives its renderer holds an empty texture, not a
// dangling one. A picture's texture may still be loading (read on a worker thread): it has its
// size but no texels until the renderer takes the picture in.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <future>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/sdl/PictureDecoder.h"

namespace engine {

class SdlRenderer;

class SdlTexture : public Texture {
public:
    /// Takes ownership of `texture` (null for a texture only our blitter draws); autoreleased.
    static SdlTexture* create(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    ~SdlTexture() override;

    SDL_Texture* getSdlTexture() const { return texture_; }
    /// Gives the texture its SDL side (a picture taken in after loading); takes ownership.
    void setSdlTexture(SDL_Texture* texture);
    /// Every pixel fully opaque (pictures without transparency draw without blending).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    /// Replaces a rectangle of texels (RGBA8 rows of `pitch` bytes) on both sides.
    void update(const SDL_Rect& rect, const uint8_t* rgba, int pitch);
    /// The texels our blitter draws from, when the renderer draws with it (the SDL side is then
    /// null); empty when the GPU draws or the picture is still loading. Each texel is one 32-bit
    /// 0xAARRGGBB word, the frame's own layout, so opaque texels copy to the frame as they are.
    const std::vector<uint32_t>& getTexels() const { return texels_; }
    void setTexels(std::vector<uint32_t> texels) {
        texels_ = std::move(texels);
        levels_.clear();
    }
    /// Pictures may be drawn small from smaller copies of themselves; glyph pages may not (their
    /// neighbouring glyphs would mix).
    void setMipmapped(bool mipmapped) { mipmapped_ = mipmapped; }
    /// The texels to draw from when one pixel spans `texelsPerPixel` texels: the picture itself, or
    /// a copy halved (rounded up) as often as that stays at least a texel a pixel, made on first
    /// use. Gives its size; null when there are no texels.
    const uint32_t* texelsFor(float texelsPerPixel, int* width, int* height);
    size_t getByteSize() const override;

    /// The picture being read for this texture; the renderer takes it in (takeLoaded).
    void setLoading(std::future<DecodedPicture> picture) { loading_ = std::move(picture); }
    bool isLoading() const { return loading_.valid(); }
    /// Whether the picture being read is there to take without waiting.
    bool isLoaded() const;
    /// The picture read (waiting for it when it is not there yet); the texture stops loading.
    DecodedPicture takeLoaded() { return loading_.get(); }
    /// Called by the renderer before it destroys the SDL renderer.
    void detach();

private:
    SdlTexture(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    SdlRenderer* owner_;
    SDL_Texture* texture_;
    bool opaque_ = false;
    bool mipmapped_ = false;
    std::vector<uint32_t> texels_;
    struct Level {
        int width, height;
        std::vector<uint32_t> texels;
    };
    std::vector<Level> levels_;  // halved copies of texels_, made as they are needed
    std::future<DecodedPicture> loading_;
};

}  // namespace engine
