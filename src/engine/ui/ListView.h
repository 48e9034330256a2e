// A scroll view whose children are a row (horizontal) or a column (vertical) of entries laid
// out one after another with a margin between them, from the left or the top, centred across.
// Selection events: type 0 (ON_SELECTED_ITEM_START) when a touch begins on an entry, whether on
// the entry itself or on a widget inside it, and type 1 (ON_SELECTED_ITEM_END) when that touch
// is released on it without having scrolled the list. A drag selects nothing at its end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

enum class ListViewEventType { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };

class ListView : public ScrollView {
public:
    using Callback = std::function<void(Ref* sender, ListViewEventType type)>;

    ENGINE_CREATE_FUNC(ListView)

    /// VERTICAL or HORIZONTAL (BOTH lays out as vertical).
    void setDirection(Direction direction);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void addEventListener(const Callback& callback) { callback_ = callback; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    /// Out-of-range indices are ignored.
    void removeItem(int index);
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return items_; }
    Widget* getItem(int index) const;
    /// The first entry with that name, or null.
    Widget* getItemByName(const std::string& name) const;
    int getIndex(const Widget* item) const;
    /// The entry the last selection touch began on; -1 for none. Removing entries keeps it on
    /// the same entry, or -1 when that entry goes.
    int getCurSelectedIndex() const { return selectedIndex_; }
    /// Selects entry `index` as a tap on it does (both selection events); false when there is none.
    bool chooseItem(int index);

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ListView() = default;
    bool setUp() override;
    std::string controlKind() const override { return "list_view"; }
    Size contentExtent() const override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

private:
    void relayout();
    /// The entry that holds `node` (itself or an ancestor), or -1.
    int itemIndexOf(const Node* node) const;
    int itemIndexAt(const Vec2& worldPoint) const;
    void select(int index, ListViewEventType type);
    void detach(Widget* item);

    std::vector<Widget*> items_;  // children of the inner container, in order
    float margin_ = 0;
    int selectedIndex_ = -1;
    int touchItem_ = -1;  // the entry the current touch began on
    Callback callback_;
};

}  // namespace engine
