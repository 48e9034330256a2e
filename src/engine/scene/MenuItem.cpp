// Menu items: label items and toggles.
#include "engine/scene/MenuItem.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------------------

MenuItem* MenuItem::create(const Callback& callback) {
    MenuItem* item = createObject<MenuItem>();
    // The handler may be empty; activate() then does nothing in the base item.
    if (item) item->setCallback(callback);
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The handler may remove the item (or its whole menu): keep it alive until it returns.
    RefPtr<MenuItem> guard(this);
    // The handler may call setCallback() on this item, which would replace the function object
    // while it is running; the copy stays intact.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

bool MenuItem::activateControl() {
    auto* menu = dynamic_cast<Menu*>(getParent());
    if (!menu || !enabled_ || !menu->isEnabled() || !isVisibleInTree() || !menu->isRunning()) return false;
    // Virtual, so a toggle moves to its next sub-item here just as it does on a tap.
    activate();
    return true;
}

bool MenuItem::describeControl(ControlInfo& info) const {
    // Only items standing in a menu are controls; a toggle's sub-items are its looks.
    auto* menu = dynamic_cast<Menu*>(getParent());
    if (!menu || !isVisibleInTree()) return false;
    info.kind = controlKind();
    info.title = getTitle();
    // A disabled item is still reported, only with enabled false; the false result is kept for
    // items that are hidden or not directly in a menu.
    info.enabled = enabled_ && menu->isEnabled();
    info.rect = TouchGeometry::worldRect(this);
    return true;
}

// --- MenuItemLabel -------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    MenuItemLabel* item = createObject<MenuItemLabel>();
    if (!item) return nullptr;
    item->setCallback(callback);
    // A null label is accepted and leaves the item with an empty size.
    item->setLabel(label);
    return item;
}

MenuItemLabel::~MenuItemLabel() = default;

void MenuItemLabel::setLabel(Node* label) {
    if (label_) removeChild(label_);
    label_ = label;
    if (!label_) {
        setContentSize(Size());
        return;
    }
    // Must be read before applyLook(), which may paint the label grey; read afterwards, the grey
    // would be kept as the label's own colour.
    labelColor_ = label_->getColor();
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(label_);
    fitToLabel();
    applyLook();
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
        // Resizes at once, so layout code that runs before the next draw already sees the new
        // size.
        fitToLabel();
    }
}

std::string MenuItemLabel::getTitle() const {
    if (auto* label = dynamic_cast<Label*>(label_)) return label->getString();
    return "";
}

void MenuItemLabel::fitToLabel() {
    if (!label_) return;
    const Size& size = label_->getContentSize();
    // visit() comes through here on each draw, so an unchanged size is not set again and
    // onTransformChanged() is not called for nothing.
    if (size != getContentSize()) setContentSize(size);
    // With its anchor at the middle, a 100 x 20 label placed at (50, 10) covers the item exactly,
    // and the pressed zoom grows evenly to all sides.
    label_->setPosition(size.width / 2, size.height / 2);
}

void MenuItemLabel::applyLook() {
    if (!label_) return;
    // Both conditions are needed: an item disabled while it is pressed drops back to normal size.
    label_->setScale(isSelected() && isEnabled() ? kPressedZoom : 1.0f);
    label_->setColor(isEnabled() ? labelColor_ : Color3B(126, 126, 126));
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    applyLook();
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    applyLook();
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    // Only while the item is enabled does the label show its own colour, so it is read again on
    // the way to disabled to pick up changes made since setLabel(). On the way back the label is
    // grey and the stored colour is used.
    if (label_ && isEnabled()) labelColor_ = label_->getColor();
    MenuItem::setEnabled(enabled);
    applyLook();
}

void MenuItemLabel::visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) {
    // A label whose text was changed directly still gets an item of its size.
    fitToLabel();
    MenuItem::visit(context, parentTransform, parentOpacity);
}

// --- MenuItemToggle ------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(const Callback& callback, const std::vector<MenuItem*>& subItems) {
    MenuItemToggle* toggle = createObject<MenuItemToggle>();
    if (!toggle) return nullptr;
    toggle->setCallback(callback);
    for (MenuItem* item : subItems) toggle->addSubItem(item);
    return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    subItems_.push_back(item);
    addChild(item);
    // Run after each addition: with the index at 0 the first sub-item is shown and sizes the
    // toggle, and later ones are hidden as they arrive.
    showSelected();
}

void MenuItemToggle::setSelectedIndex(int index) {
    // An index out of range is ignored and the current sub-item stays shown.
    if (index < 0 || index >= int(subItems_.size())) return;
    selectedIndex_ = index;
    showSelected();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // An empty toggle has index 0 and size 0, so it ends here with null, which callers must check.
    if (selectedIndex_ < 0 || selectedIndex_ >= int(subItems_.size())) return nullptr;
    return subItems_[size_t(selectedIndex_)];
}

void MenuItemToggle::showSelected() {
    MenuItem* shown = getSelectedItem();
    const Size size = shown ? shown->getContentSize() : Size();
    setContentSize(size);
    for (MenuItem* item : subItems_) {
        // Hidden sub-items are centred too, but the size is that of the shown one, so it has to be
        // worked out again whenever the index changes.
        item->setVisible(item == shown);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(size.width / 2, size.height / 2);
    }
}

void MenuItemToggle::activate() {
    // The base class tests this as well, but only after the index would have moved; without this
    // line a disabled toggle would still switch.
    if (!isEnabled()) return;
    if (!subItems_.empty()) {
        // Clears the pressed look of the sub-item about to be hidden, or it would still look
        // pressed when the cycle returns to it.
        if (MenuItem* old = getSelectedItem()) old->unselected();
        // With three sub-items the index runs 0, 1, 2 and then (2 + 1) % 3 = 0.
        selectedIndex_ = (selectedIndex_ + 1) % int(subItems_.size());
        showSelected();
    }
    // Reached even without sub-items, so an empty toggle still runs its handler.
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // The toggle draws nothing itself, so the press is passed on to the shown sub-item, which
    // changes its look.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Sub-items are disabled along with the toggle so that label items among them turn grey.
    for (MenuItem* item : subItems_) item->setEnabled(enabled);
}

std::string MenuItemToggle::getTitle() const {
    MenuItem* item = getSelectedItem();
    return item ? item->getTitle() : "";
}

}  // namespace engine
