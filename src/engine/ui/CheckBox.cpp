// The check box.
#include "engine/ui/CheckBox.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {

Sprite* loadImage(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (sprite) sprite->retain();
    return sprite;
}

void drawImage(Sprite* image, DrawContext& context, const Mat4& transform, const Size& size,
               const Color3B& tint, uint8_t opacity) {
    if (!image || !image->getTexture()) return;
    const Size& imageSize = image->getContentSize();
    if (imageSize.width <= 0 || imageSize.height <= 0) return;
    const Mat4 fit =
        transform * Mat4::scaling(Vec3(size.width / imageSize.width, size.height / imageSize.height, 1));
    image->setColor(tint);
    image->draw(context, fit, opacity);
}

}  // namespace

CheckBox* CheckBox::create(const std::string& backgroundImage, const std::string& checkMarkImage) {
    CheckBox* box = createObject<CheckBox>();
    if (box) box->loadTextures(backgroundImage, checkMarkImage);
    return box;
}

CheckBox::~CheckBox() {
    if (background_) background_->release();
    if (checkMark_) checkMark_->release();
}

bool CheckBox::setUp() {
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& backgroundImage, const std::string& checkMarkImage) {
    if (background_) background_->release();
    if (checkMark_) checkMark_->release();
    background_ = loadImage(backgroundImage);
    checkMark_ = loadImage(checkMarkImage);
    Size size = background_ ? background_->getContentSize() : Size();
    if ((size.width <= 0 || size.height <= 0) && checkMark_) size = checkMark_->getContentSize();
    setContentSize(size);
}

void CheckBox::releaseUpEvent() {
    selected_ = !selected_;
    Widget::releaseUpEvent();
    if (callback_) callback_(this, selected_ ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

void CheckBox::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    const Color3B tint = isEnabled() ? getColor() : Color3B(128, 128, 128);
    const Size& size = getContentSize();
    drawImage(background_, context, transform, size, tint, opacity);
    if (selected_) drawImage(checkMark_, context, transform, size, tint, opacity);
}

}  // namespace engine
