// Entries, layout and selection of a list view.
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

// Keeps an ordered list of entries beside the inner container's children and places them in a row
// or column. Changes to the entries, margin or direction end in relayout(), which sizes the
// container and then positions each entry. Touches arrive by two paths, directly on the list or
// through a widget inside an entry; both record the entry at the start and report through
// select().
bool ListView::setUp() {
    if (!ScrollView::setUp()) return false;
    ScrollView::setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    relayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    relayout();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, int(items_.size()));
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item) return;
    // Clamps instead of rejecting: with three entries, -5 inserts at the front and 9 at the end.
    index = std::max(0, std::min(index, int(items_.size())));
    item->listItem_ = true;
    getInnerContainer()->addChild(item);
    items_.insert(items_.begin() + index, item);
    // Keeps the selection on the same entry: inserting at 1 while 1 is selected moves it to 2. The
    // clamped index is at least 0, so -1 stays -1.
    if (selectedIndex_ >= index) ++selectedIndex_;
    relayout();
}

void ListView::detach(Widget* item) {
    item->listItem_ = false;
    getInnerContainer()->removeChild(item, true);
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    Widget* item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    if (selectedIndex_ == index) {
        selectedIndex_ = -1;
    } else if (selectedIndex_ > index) {
        --selectedIndex_;
    }
    // Indices have shifted, so a touch in progress is forgotten and its release selects nothing.
    touchItem_ = -1;
    detach(item);
    relayout();
}

void ListView::removeAllItems() {
    std::vector<Widget*> items;
    // Empties the member list first, so it holds no entry while the children are being detached.
    items.swap(items_);
    for (Widget* item : items) detach(item);
    selectedIndex_ = -1;
    touchItem_ = -1;
    relayout();
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= int(items_.size())) return nullptr;
    return items_[size_t(index)];
}

Widget* ListView::getItemByName(const std::string& name) const {
    for (Widget* item : items_) {
        if (item->getName() == name) return item;
    }
    return nullptr;
}

int ListView::getIndex(const Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// Margins count only between entries: three entries 40 high with a margin of 10 need 140.
Size ListView::contentExtent() const {
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    float length = 0, across = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size size = items_[i]->getBoundingBox().size;
        length += horizontal ? size.width : size.height;
        across = std::max(across, horizontal ? size.height : size.width);
        if (i + 1 < items_.size()) length += margin_;
    }
    return horizontal ? Size(length, across) : Size(across, length);
}

void ListView::relayout() {
    if (!getInnerContainer()) return;
    // Must come first, because a column starts from the container's height and both directions
    // centre on its size.
    updateInnerContainer();
    const Size inner = getInnerContainer()->getContentSize();
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    // Horizontal rows run from the left, vertical columns from the top.
    float cursor = horizontal ? 0 : inner.height;
    for (Widget* item : items_) {
        const Rect box = item->getBoundingBox();
        // Adding this offset back places the box correctly whatever the anchor: a box at (10, 20)
        // with position (60, 40) keeps (50, 20).
        const Vec2 offset = item->getPosition() - box.origin;  // from the box's corner to the position
        Vec2 corner;
        if (horizontal) {
            corner = Vec2(cursor, (inner.height - box.size.height) / 2);
            cursor += box.size.width + margin_;
        } else {
            // The corner is the bottom one, so the height comes off before placing. In a container
            // 140 high, entries of 40 with a margin of 10 land at 100, 50 and 0.
            cursor -= box.size.height;
            corner = Vec2((inner.width - box.size.width) / 2, cursor);
            cursor -= margin_;
        }
        item->setPosition(corner + offset);
    }
}

// Climbs from the node to the direct child of the inner container, then looks that child up; a
// child that is not an entry gives -1.
int ListView::itemIndexOf(const Node* node) const {
    const Node* inner = getInnerContainer();
    for (const Node* n = node; n && n != this; n = n->getParent()) {
        if (n->getParent() == inner) {
            for (size_t i = 0; i < items_.size(); ++i) {
                if (items_[i] == n) return int(i);
            }
            return -1;
        }
    }
    return -1;
}

int ListView::itemIndexAt(const Vec2& worldPoint) const {
    // Goes from last to first, so the later entry wins where two overlap.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i]->isVisible() && TouchGeometry::containsWorldPoint(items_[i], worldPoint)) return int(i);
    }
    return -1;
}

// A negative index, from a touch that hit no entry, keeps the earlier selection and calls nothing.
// The index is stored first so the callback can read it.
void ListView::select(int index, ListViewEventType type) {
    if (index < 0) return;
    selectedIndex_ = index;
    if (callback_) callback_(this, type);
}

bool ListView::chooseItem(int index) {
    if (index < 0 || index >= int(items_.size()) || !isEnabled()) return false;
    select(index, ListViewEventType::ON_SELECTED_ITEM_START);
    select(index, ListViewEventType::ON_SELECTED_ITEM_END);
    return true;
}

bool ListView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    touchItem_ = itemIndexAt(touch->getLocation());
    select(touchItem_, ListViewEventType::ON_SELECTED_ITEM_START);
    return true;
}

void ListView::onTouchEnded(Touch* touch) {
    // Copied and cleared first, so the touch is already over when the callback runs.
    const int item = touchItem_;
    touchItem_ = -1;
    ScrollView::onTouchEnded(touch);
    if (item >= 0 && !isDragged() && itemIndexAt(touch->getLocation()) == item) {
        select(item, ListViewEventType::ON_SELECTED_ITEM_END);
    }
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (!isTouchEnabled() || !isEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            touchItem_ = itemIndexOf(sender);
            select(touchItem_, ListViewEventType::ON_SELECTED_ITEM_START);
            break;
        case TouchEventType::ENDED:
            // Uses the entry found at the start; a drag reports no end event.
            if (touchItem_ >= 0 && !isDragged()) select(touchItem_, ListViewEventType::ON_SELECTED_ITEM_END);
            touchItem_ = -1;
            break;
        case TouchEventType::CANCELED:
            touchItem_ = -1;
            break;
        case TouchEventType::MOVED:
            break;
    }
}

}  // namespace engine
