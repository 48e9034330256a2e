// Button images, title and the pressed and disabled looks.
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

const Color3B Button::kDisabledTint(128, 128, 128);

namespace {

Sprite* loadImage(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (sprite) sprite->retain();
    return sprite;
}

void drop(Sprite*& sprite) {
    if (sprite) sprite->release();
    sprite = nullptr;
}

bool hasImage(const Sprite* sprite) {
    return sprite && sprite->getTexture();
}

uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t(unsigned(a) * unsigned(b) / 255u);
}

}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    Button* button = createObject<Button>();
    if (button) button->loadTextures(normalImage, pressedImage, disabledImage);
    return button;
}

Button::~Button() {
    drop(normal_);
    drop(pressed_);
    drop(disabled_);
}

bool Button::setUp() {
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage) {
    drop(normal_);
    drop(pressed_);
    drop(disabled_);
    normal_ = loadImage(normalImage);
    pressed_ = loadImage(pressedImage);
    disabled_ = loadImage(disabledImage);
    setContentSize(getNormalImageSize());
}

Size Button::getNormalImageSize() const {
    return normal_ ? normal_->getContentSize() : Size();
}

int Button::getShownState() const {
    if (!isEnabled()) return 2;
    if (isHighlighted() && hasImage(pressed_)) return 1;
    return 0;
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    rebuildTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    rebuildTitle();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (titleLabel_) titleLabel_->setColor(color);
}

void Button::rebuildTitle() {
    if (titleLabel_) {
        removeChild(titleLabel_);
        titleLabel_ = nullptr;
    }
    if (titleText_.empty() || titleFont_.empty()) return;
    titleLabel_ = Label::createWithTTF(titleText_, titleFont_, titleFontSize_, Size(), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
    if (!titleLabel_) return;
    titleLabel_->setColor(titleColor_);
    addChild(titleLabel_, 1);
    placeTitle();
}

void Button::placeTitle() {
    if (!titleLabel_) return;
    const Size& size = getContentSize();
    titleLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleLabel_->setPosition(size.width / 2, size.height / 2);
}

std::string Button::controlTitle() const {
    if (!titleText_.empty()) return titleText_;
    for (Node* child : getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
    }
    return "";
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    placeTitle();
}

void Button::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    Sprite* image = normal_;
    Color3B tint = getColor();
    switch (getShownState()) {
        case 1:
            image = pressed_;
            break;
        case 2:
            if (hasImage(disabled_)) {
                image = disabled_;
            } else {
                tint = Color3B(mul(tint.r, kDisabledTint.r), mul(tint.g, kDisabledTint.g),
                               mul(tint.b, kDisabledTint.b));
            }
            break;
        default:
            break;
    }
    if (!hasImage(image)) return;
    // The image is stretched over the button's size, which is the normal image's unless set.
    const Size& size = getContentSize();
    const Size& imageSize = image->getContentSize();
    if (imageSize.width <= 0 || imageSize.height <= 0) return;
    const Mat4 fit =
        transform * Mat4::scaling(Vec3(size.width / imageSize.width, size.height / imageSize.height, 1));
    image->setColor(tint);
    image->draw(context, fit, opacity);
}

}  // namespace engine
