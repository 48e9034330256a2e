// The check box.
#include "engine/ui/CheckBox.h"

namespace engine {

// Draws a background with a check mark over it while selected, and flips that state on each
// completed tap. Both images are stretched to the box's content size.
CheckBox* CheckBox::create(const std::string& backgroundImage, const std::string& checkMarkImage) {
    CheckBox* box = createObject<CheckBox>();
    if (box) box->loadTextures(backgroundImage, checkMarkImage);
    return box;
}

bool CheckBox::setUp() {
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& backgroundImage, const std::string& checkMarkImage) {
    background_.load(backgroundImage);
    checkMark_.load(checkMarkImage);
    Size size = background_.getSize();
    // Without a usable background the check mark sets the size, so the box still has an area to
    // touch.
    if (size.width <= 0 || size.height <= 0) size = checkMark_.getSize();
    setContentSize(size);
}

void CheckBox::releaseUpEvent() {
    // Flipped before the base class and the callback run, so handlers that ask isSelected() get
    // the new state.
    selected_ = !selected_;
    Widget::releaseUpEvent();
    if (callback_) callback_(this, selected_ ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

void CheckBox::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    const Color3B tint = isEnabled() ? getColor() : Color3B(128, 128, 128);
    const Size& size = getContentSize();
    background_.draw(context, transform, size, tint, opacity);
    if (selected_) checkMark_.draw(context, transform, size, tint, opacity);
}

}  // namespace engine
