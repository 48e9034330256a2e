// SDL texture wrapper.
#include "engine/render/sdl/SdlTexture.h"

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

void SdlTexture::detach() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
}

}  // namespace engine
