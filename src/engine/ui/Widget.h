// The base of the engine's touchable interface pieces. A widget with touches enabled claims a
// touch that begins on it (and inside every clipping ancestor) while it is enabled and shown,
// reports began, moved, ended and cancelled to its handler, and swallows the touch. It acts,
// by reporting ended, only when a touch that began on it is released on it; released anywhere
// else the touch ends as cancelled. Disabled, touch-disabled and hidden widgets let touches fall
// through to whatever lies below.
//
// Each touch event is also offered to the nearest widget ancestor (interceptTouchEvent), so a
// scroll view or list view under a button can scroll when the touch turns into a drag; it then
// cancels the button's touch.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/input/TouchForwarder.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    ENGINE_CREATE_FUNC(Widget)

    /// A disabled widget ignores touches and shows its disabled look (buttons grey out).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Without touches the widget looks the same but takes no touch at all.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// On by default: a claimed touch does not reach the listeners below.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    /// On by default: touch events are offered to the nearest widget ancestor.
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    /// The one handler of touch events (a new one replaces the old).
    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    /// Called on ended, after the touch handler.
    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }

    /// True while a claimed touch is down on the widget (the pressed look).
    bool isHighlighted() const { return highlighted_; }
    /// True when the world point lies on the widget and inside every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when a clipping ancestor hides the world point.
    bool isClippedOut(const Vec2& worldPoint) const { return isClippedOut(this, worldPoint); }
    /// The same for any node (menu items too): true when a clipping widget above `node` hides
    /// the world point, so a touch there cannot reach it.
    static bool isClippedOut(const Node* node, const Vec2& worldPoint);
    /// Whether this widget clips its children to its area (layouts may).
    virtual bool clipsChildren() const { return false; }

    /// Offered every touch event of a descendant (`sender`); the default passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// Ends the widget's current touch as cancelled. Later moves and the release still reach the
    /// ancestors, so a scroll view that took the touch over keeps scrolling.
    void cancelTouch();
    bool isTrackingTouch() const { return tracking_; }

    void onEnter() override;
    void onExit() override;
    bool describeControl(ControlInfo& info) const override;
    /// Buttons, check boxes and list entries; containers (layouts, scroll views) are not.
    bool isFocusTarget() const override;
    /// A tap from the keyboard: a list entry is selected in its list, any other control runs its
    /// handlers as a touch released on it does.
    bool activateControl() override;

    /// The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

protected:
    Widget();

    /// What automation calls this kind of control; empty: not described.
    virtual std::string controlKind() const { return ""; }
    virtual std::string controlTitle() const { return ""; }
    /// The pressed look changed (highlighted on or off).
    virtual void onPressStateChanged() {}
    /// The enabled look changed.
    virtual void onEnabledChanged() {}

    /// Touch phases of a touch claimed by this widget. The defaults track the press, report the
    /// events and offer them to the ancestors; subclasses act after calling them.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// Ended on the widget: runs the handlers. CheckBox flips here.
    virtual void releaseUpEvent();

    void reportTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void setHighlighted(bool highlighted);

    /// Set by list views on their entries, so automation names them.
    bool listItem_ = false;

private:
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool cancelledByParent_ = false;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    TouchForwarder touches_;

    friend class ListView;
};

}  // namespace engine
