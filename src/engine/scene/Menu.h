// A full-screen layer of menu items. It stands at the centre of the visible area, so items are
// placed around (0, 0) there. A touch that begins on an enabled, shown item is claimed and
// swallowed; the item looks pressed while the touch stays on it, and acts when the touch is
// released on the same item. A hidden or disabled menu takes no touches. Item handlers may
// remove the menu or change the scene.
#pragma once

#include <vector>

#include "engine/input/TouchForwarder.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;
class Touch;

class Menu : public Layer {
public:
    /// Space between items stacked by alignItemsVertically().
    static constexpr float kDefaultPadding = 5.0f;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The direct children that are items, in order of adding.
    std::vector<MenuItem*> getItems() const;

    /// Stacks the items top to bottom in item order, centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    /// Lines the items up left to right, centred on the origin.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    void onEnter() override;
    void onExit() override;

    /// The item being pressed, or null.
    MenuItem* getPressedItem() const { return pressed_; }

protected:
    Menu();
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
    bool setUp() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    MenuItem* itemAt(const Vec2& worldPoint) const;

    bool enabled_ = true;
    MenuItem* tracked_ = nullptr;  // the item the current touch began on (a child, weak)
    MenuItem* pressed_ = nullptr;  // tracked_ while the touch is on it
    TouchForwarder touches_;
};

}  // namespace engine
