// Touch handling and alignment of menus.
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

// Turns one touch at a time into a press and a tap on a child item, and lays the items out in a
// column or a row. Entering the scene attaches the touch forwarder and leaving detaches it; in
// between, a touch beginning on an item sets tracked_, its moves set and clear pressed_, and its
// end clears both before the item is activated. Both pointers are weak, so removing the child they
// name cancels the touch first.
Menu* Menu::create() {
    return createObject<Menu>();
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return menu;
}

Menu::Menu()
    : touches_(this, {[this](Touch* touch) { return touchBegan(touch); },
                      [this](Touch* touch) { touchMoved(touch); },
                      [this](Touch* touch) { touchEnded(touch); }, [this](Touch*) { touchCancelled(); }}) {}

bool Menu::setUp() {
    if (!Layer::setUp()) return false;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // The layer ignores its anchor, so local (0, 0) lands exactly here: a 960 x 640 visible area
    // with origin (0, 0) gives (480, 320).
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) touchCancelled();
}

std::vector<MenuItem*> Menu::getItems() const {
    std::vector<MenuItem*> items;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
    }
    return items;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<MenuItem*> items = getItems();
    // Starts one gap short because the loop adds a gap per item. Heights 40 and 60 with padding 5
    // give -5 + 45 + 65 = 105, so y starts at 52.5 and the centres fall at 32.5 and -22.5.
    float height = -padding;
    for (MenuItem* item : items) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (MenuItem* item : items) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<MenuItem*> items = getItems();
    float width = -padding;
    for (MenuItem* item : items) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : items) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && (child == tracked_ || child == pressed_)) touchCancelled();
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup) {
    touchCancelled();
    Layer::removeAllChildren(cleanup);
}

void Menu::onEnter() {
    Layer::onEnter();
    touches_.attach(true);
}

void Menu::onExit() {
    // Detached before the cancel, while the items are still running.
    touches_.detach();
    touchCancelled();
    Layer::onExit();
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    // The item drawn on top wins.
    std::vector<Node*> sorted = getSortedChildren();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            TouchGeometry::containsWorldPoint(item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A set tracked_ refuses a second finger until the first touch ends or is cancelled.
    if (!enabled_ || !isRunning() || !isVisibleInTree() || tracked_) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracked_ = item;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracked_) return;
    // Another enabled item drawn above the tracked one counts as leaving it, since itemAt()
    // returns the topmost hit.
    const bool on = itemAt(touch->getLocation()) == tracked_;
    if (on && !pressed_) {
        pressed_ = tracked_;
        pressed_->selected();
    } else if (!on && pressed_) {
        pressed_->unselected();
        pressed_ = nullptr;
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracked_) return;
    RefPtr<MenuItem> item(tracked_);
    const bool on = itemAt(touch->getLocation()) == tracked_;
    if (pressed_) pressed_->unselected();
    tracked_ = nullptr;
    pressed_ = nullptr;
    // The handler may destroy this menu, so both pointers are cleared beforehand and nothing
    // touches a member after this call.
    if (on && enabled_ && isVisibleInTree()) item->activate();
}

void Menu::touchCancelled() {
    if (pressed_) pressed_->unselected();
    tracked_ = nullptr;
    pressed_ = nullptr;
}

}  // namespace engine
