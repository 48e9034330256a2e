// The picture widget.
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"

namespace engine {

ImageView* ImageView::create(const std::string& imageFile) {
    ImageView* view = createObject<ImageView>();
    if (view && !imageFile.empty()) view->loadTexture(imageFile);
    return view;
}

ImageView::~ImageView() {
    if (image_) image_->release();
}

void ImageView::loadTexture(const std::string& imageFile) {
    if (image_) image_->release();
    image_ = nullptr;
    imageFile_ = imageFile;
    if (!imageFile.empty()) {
        image_ = Sprite::create(imageFile);
        if (image_) image_->retain();
    }
    setContentSize(image_ ? image_->getContentSize() : Size());
}

void ImageView::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    if (!image_ || !image_->getTexture()) return;
    const Size& size = getContentSize();
    const Size& imageSize = image_->getContentSize();
    if (imageSize.width <= 0 || imageSize.height <= 0) return;
    const Mat4 fit =
        transform * Mat4::scaling(Vec3(size.width / imageSize.width, size.height / imageSize.height, 1));
    image_->setColor(getColor());
    image_->setFlippedX(flippedX_);
    image_->draw(context, fit, opacity);
}

}  // namespace engine
