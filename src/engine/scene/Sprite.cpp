// Sprites: a texture rectangle stretched over the content size.
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine {

// A sprite holds a reference to one texture and a pixel rectangle within it, and draws that part
// as a single quad. Creating from a file resolves the path and asks the renderer's cache for the
// texture; without a path, renderer or texture the sprite stays empty and draw skips it. Setting a
// texture also resets the content size, so any custom size must be set afterwards.
Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    if (!sprite) return nullptr;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        logOnce("ASSET", "missing image " + file);
        return sprite;
    }
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        if (Texture* texture = renderer->getTexture(fullPath)) sprite->setTexture(texture);
    }
    return sprite;
}

void Sprite::prefetch(const std::string& file) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) return;
    // With a renderer, asking for the texture starts reading it; the cache keeps the result, and
    // a picture cached already is not read again.
    if (Renderer* renderer = Director::getInstance()->getRenderer())
        renderer->getTexture(fullPath);
    else
        prefetchPicture(fullPath);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& textureRectPixels) {
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(texture, textureRectPixels);
    return sprite;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

void Sprite::setTexture(Texture* texture) {
    Rect full;
    if (texture) full = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    setTexture(texture, full);
}

void Sprite::setTexture(Texture* texture, const Rect& textureRectPixels) {
    // Retained before the old one is released, so that setting the same texture again cannot free
    // it in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    textureRect_ = textureRectPixels;
    setContentSize(textureRectPixels.size);
}

void Sprite::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    // The quad takes the content size rather than the rectangle's size, so changing the content
    // size stretches the picture.
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    // Pixels become fractions of the texture: a 64x32 rectangle at (64, 0) in a 256x128 texture
    // gives origin (0.25, 0) and size (0.25, 0.25).
    Rect uv(textureRect_.origin.x / tw, textureRect_.origin.y / th, textureRect_.size.width / tw,
            textureRect_.size.height / th);
    const Color3B& c = getColor();
    context.drawQuad(texture_, transform, Rect(0, 0, size.width, size.height), uv,
                     Color4B(c.r, c.g, c.b, opacity), flippedX_, flippedY_);
}

}  // namespace engine
