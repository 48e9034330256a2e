// Button images, title and the pressed and disabled looks.
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"

namespace engine {

// Draws a button from up to three images and keeps an optional title label centred on it. The
// enabled and highlighted flags are read at each draw to choose the image, so no look is stored.
// Changes to the title's text, font or size rebuild the label, while a colour change or a resize
// adjusts the existing one.
const Color3B Button::kDisabledTint(128, 128, 128);

namespace {

uint8_t mul(uint8_t a, uint8_t b) {
    // Multiplies in unsigned because the product can reach 65025, then scales back to 0..255: 100
    // with 128 gives 12800 / 255 = 50.
    return uint8_t(unsigned(a) * unsigned(b) / 255u);
}

}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    Button* button = createObject<Button>();
    if (button) button->loadTextures(normalImage, pressedImage, disabledImage);
    return button;
}

bool Button::setUp() {
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage) {
    normal_.load(normalImage);
    pressed_.load(pressedImage);
    disabled_.load(disabledImage);
    // Replaces any size set earlier, so a custom size has to be set after loading the images.
    setContentSize(getNormalImageSize());
}

Size Button::getNormalImageSize() const {
    return normal_.getSize();
}

// Disabled wins over pressed. A missing pressed image reports 0, but a missing disabled image
// still reports 2, and draw() then greys the normal one.
int Button::getShownState() const {
    if (!isEnabled()) return 2;
    if (isHighlighted() && pressed_.isDrawable()) return 1;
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
    // The old label is removed first and the pointer cleared, so the early returns below leave no
    // stale child behind.
    if (titleLabel_) {
        removeChild(titleLabel_);
        titleLabel_ = nullptr;
    }
    if (titleText_.empty() || titleFont_.empty()) return;
    titleLabel_ = Label::createWithTTF(titleText_, titleFont_, titleFontSize_, Size(), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
    if (!titleLabel_) return;
    // A new label knows nothing of the colour set earlier, so it is applied on every rebuild.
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
    // Only direct children are searched, and the first label found supplies the text.
    for (Node* child : getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
    }
    return "";
}

// The title is positioned from the content size, so it has to be placed again after each change.
void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    placeTitle();
}

void Button::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    WidgetImage* image = &normal_;
    Color3B tint = getColor();
    switch (getShownState()) {
        case 1:
            image = &pressed_;
            break;
        case 2:
            if (disabled_.isDrawable()) {
                image = &disabled_;
            } else {
                // The grey multiplies the button's own colour, so a tinted button keeps its hue
                // when disabled.
                tint = Color3B(mul(tint.r, kDisabledTint.r), mul(tint.g, kDisabledTint.g),
                               mul(tint.b, kDisabledTint.b));
            }
            break;
        default:
            break;
    }
    // The button's size is the normal image's unless set.
    image->draw(context, transform, getContentSize(), tint, opacity);
}

}  // namespace engine
