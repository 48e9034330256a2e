// The picture widget.
#include "engine/ui/ImageView.h"

namespace engine {

// Keeps the widget's content size in step with the loaded image and passes that size on when
// drawing; an empty file name gives a view with no image loaded.
ImageView* ImageView::create(const std::string& imageFile) {
    ImageView* view = createObject<ImageView>();
    if (view && !imageFile.empty()) view->loadTexture(imageFile);
    return view;
}

void ImageView::loadTexture(const std::string& imageFile) {
    imageFile_ = imageFile;
    image_.load(imageFile);
    setContentSize(image_.getSize());
}

void ImageView::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    image_.draw(context, transform, getContentSize(), getColor(), opacity, flippedX_);
}

}  // namespace engine
