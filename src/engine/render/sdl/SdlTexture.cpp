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

void SdlTexture::update(const SDL_Rect& rect, const uint8_t* rgba, int pitch) {
    if (texture_) SDL_UpdateTexture(texture_, &rect, rgba, pitch);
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
    owner_ = nullptr;
}

}  // namespace engine
