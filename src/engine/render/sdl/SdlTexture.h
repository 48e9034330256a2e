// A texture of the SDL renderer backend. The renderer destroys the SDL side of every live texture
// when it goes away, so a sprite that outlives its renderer holds an empty texture, not a
// dangling one.
#pragma once

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine {

class SdlRenderer;

class SdlTexture : public Texture {
public:
    /// Takes ownership of `texture`; returned autoreleased.
    static SdlTexture* create(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    ~SdlTexture() override;

    SDL_Texture* getSdlTexture() const { return texture_; }
    /// Called by the renderer before it destroys the SDL renderer.
    void detach();

private:
    SdlTexture(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    SdlRenderer* owner_;
    SDL_Texture* texture_;
};

}  // namespace engine
