// Loading and stretching a widget's picture.
#include "engine/ui/WidgetImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

// Holds one sprite that load() replaces, and stretches it over whatever size the caller passes to
// draw().
WidgetImage::WidgetImage() = default;
WidgetImage::~WidgetImage() = default;

void WidgetImage::load(const std::string& file) {
    sprite_.reset(file.empty() ? nullptr : Sprite::create(file));
}

bool WidgetImage::isDrawable() const {
    return sprite_ && sprite_->getTexture();
}

Size WidgetImage::getSize() const {
    return sprite_ ? sprite_->getContentSize() : Size();
}

void WidgetImage::draw(DrawContext& context, const Mat4& transform, const Size& size, const Color3B& tint,
                       uint8_t opacity, bool flippedX) {
    if (!isDrawable()) return;
    const Size& imageSize = sprite_->getContentSize();
    // These sizes are divisors below, so an empty picture must leave here.
    if (imageSize.width <= 0 || imageSize.height <= 0) return;
    // A 50 x 20 picture drawn at 100 x 60 gets factors 2 and 3: it fills the size without keeping
    // its proportions.
    const Mat4 fit =
        transform * Mat4::scaling(Vec3(size.width / imageSize.width, size.height / imageSize.height, 1));
    sprite_->setColor(tint);
    sprite_->setFlippedX(flippedX);
    sprite_->draw(context, fit, opacity);
}

}  // namespace engine
