// SDL texture wrapper.
#include "engine/render/sdl/SdlTexture.h"

#include <algorithm>

#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

SdlTexture* SdlTexture::create(SdlRenderer* owner, SDL_Texture* texture, int width, int height) {
    auto* t = new SdlTexture(owner, texture, width, height);
    t->autorelease();
    return t;
}

SdlTexture::SdlTexture(SdlRenderer* owner, SDL_Texture* texture, int width, int height)
    : Texture(width, height), owner_(owner), texture_(texture) {
    if (owner_) owner_->registerTexture(this);
}

SdlTexture::~SdlTexture() {
    if (owner_) owner_->unregisterTexture(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

namespace {

/// `source` (w x h RGBA) halved, rounded up: each texel the mean of the up to four it covers.
std::vector<uint8_t> halve(const uint8_t* source, int w, int h, int* halfW, int* halfH) {
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<uint8_t> half(size_t(hw) * hh * 4);
    for (int y = 0; y < hh; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            const uint8_t* a = source + (size_t(y0) * w + x0) * 4;
            const uint8_t* b = source + (size_t(y0) * w + x1) * 4;
            const uint8_t* c = source + (size_t(y1) * w + x0) * 4;
            const uint8_t* d = source + (size_t(y1) * w + x1) * 4;
            uint8_t* out = &half[(size_t(y) * hw + x) * 4];
            for (int i = 0; i < 4; ++i) out[i] = uint8_t((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    *halfW = hw;
    *halfH = hh;
    return half;
}

}  // namespace

const uint8_t* SdlTexture::texelsFor(float texelsPerPixel, int* width, int* height) {
    *width = getPixelsWide();
    *height = getPixelsHigh();
    if (pixels_.empty()) return nullptr;
    const uint8_t* texels = pixels_.data();
    if (!mipmapped_) return texels;
    // Drawn at a half or less, nearest texels skip over most of the picture: it shimmers as it
    // moves and each pixel reads memory far from the last. A copy at the drawn size fixes both.
    for (size_t level = 0; texelsPerPixel >= 2 && (*width > 1 || *height > 1); ++level) {
        if (level == levels_.size()) {
            Level half;
            half.rgba = halve(texels, *width, *height, &half.width, &half.height);
            levels_.push_back(std::move(half));
        }
        texels = levels_[level].rgba.data();
        *width = levels_[level].width;
        *height = levels_[level].height;
        texelsPerPixel /= 2;
    }
    return texels;
}

void SdlTexture::update(const SDL_Rect& rect, const uint8_t* rgba, int pitch) {
    if (texture_) SDL_UpdateTexture(texture_, &rect, rgba, pitch);
    levels_.clear();
    if (pixels_.empty()) return;
    const int w = getPixelsWide();
    for (int y = 0; y < rect.h; ++y) {
        if (rect.y + y < 0 || rect.y + y >= getPixelsHigh()) continue;
        std::copy(rgba + size_t(y) * pitch, rgba + size_t(y) * pitch + size_t(rect.w) * 4,
                  pixels_.begin() + (size_t(rect.y + y) * w + rect.x) * 4);
    }
}

void SdlTexture::detach() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    pixels_ = std::vector<uint8_t>();
    levels_ = std::vector<Level>();
    owner_ = nullptr;
}

}  // namespace engine
