// A textured quad from an image file (through the renderer's texture cache). Its content size
// is the image's size in pixels; a missing image gives an empty sprite (reported once).
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
public:
    ENGINE_CREATE_FUNC(Sprite)
    /// `file` is found through the search path (FileUtils); null never: a missing file gives a
    /// sprite without texture and zero size.
    static Sprite* create(const std::string& file);
    /// Starts reading the picture `create(file)` will want, on another thread.
    static void prefetch(const std::string& file);
    static Sprite* createWithTexture(Texture* texture, const Rect& textureRectPixels);
    ~Sprite() override;

    void setTexture(Texture* texture);
    void setTexture(Texture* texture, const Rect& textureRectPixels);
    Texture* getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return textureRect_; }
    /// Mirrors the image in place (about its own middle), unlike a negative scale.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

protected:
    Sprite() = default;

private:
    Texture* texture_ = nullptr;  // retained
    Rect textureRect_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
