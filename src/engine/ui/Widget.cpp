// Touch tracking shared by every widget.
#include "engine/ui/Widget.h"

#include "engine/input/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

// Receives the four touch phases from touches_ through virtual methods, so subclass overrides run.
// A touch that passes the checks in onTouchBegan sets tracking_, and the later phases do nothing
// without it. Events go to the widget's own handler and, through propagateTouchEvent, to the
// nearest widget ancestor, which may answer with cancelTouch. From then on cancelledByParent_
// silences the handler while the ancestors are still served.
Widget::Widget()
    : touches_(this,
               {[this](Touch* touch) { return onTouchBegan(touch); },
                [this](Touch* touch) { onTouchMoved(touch); }, [this](Touch* touch) { onTouchEnded(touch); },
                [this](Touch* touch) { onTouchCancelled(touch); }}) {}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // tracking_ is left alone: onTouchEnded reads enabled_ again, so a press that was under way
    // ends as cancelled.
    if (!enabled_) setHighlighted(false);
    onEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Outside a running scene nothing is attached yet; onEnter does that later.
    if (touchEnabled_ && isRunning()) {
        touches_.attach(swallowTouches_);
    } else if (!touchEnabled_) {
        touches_.detach();
        tracking_ = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    touches_.setSwallowTouches(swallow);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) touches_.attach(swallowTouches_);
}

void Widget::onExit() {
    touches_.detach();
    // The listener is gone, so no release will come to end the press.
    tracking_ = false;
    setHighlighted(false);
    Node::onExit();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return TouchGeometry::containsWorldPoint(this, worldPoint) && !isClippedOut(worldPoint);
}

bool Widget::isClippedOut(const Node* node, const Vec2& worldPoint) {
    // Starts at the parent, because a widget's own area is already checked by hitTest.
    for (Node* n = node->getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->clipsChildren() && !TouchGeometry::containsWorldPoint(w, worldPoint)) return true;
    }
    return false;
}

Widget* Widget::getWidgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    }
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!enabled_ || !touchEnabled_ || !isVisibleInTree() || !isRunning()) return false;
    if (!hitTest(touch->getLocation())) return false;
    tracking_ = true;
    cancelledByParent_ = false;
    setHighlighted(true);
    reportTouchEvent(TouchEventType::BEGAN);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    if (!cancelledByParent_) {
        setHighlighted(enabled_ && hitTest(touch->getLocation()));
        // The handler hears of the move before the ancestors do, so if one of them takes the touch
        // over, CANCELED comes after this MOVED.
        reportTouchEvent(TouchEventType::MOVED);
    }
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
}

void Widget::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    // The flags are cleared before any callback runs, so a cancelTouch call made from one returns
    // at once.
    tracking_ = false;
    const bool wasCancelled = cancelledByParent_;
    cancelledByParent_ = false;
    // Settled before the ancestors run, so nothing they move or hide changes the outcome of this
    // release.
    const bool inside = enabled_ && isVisibleInTree() && hitTest(touch->getLocation());
    setHighlighted(false);
    // Ancestors first: a list view's selection is made before the entry's own handler runs.
    propagateTouchEvent(wasCancelled || !inside ? TouchEventType::CANCELED : TouchEventType::ENDED, this,
                        touch);
    // cancelTouch has already reported CANCELED, and the handler must not hear a second ending.
    if (wasCancelled) return;
    if (inside) {
        releaseUpEvent();
    } else {
        reportTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    const bool wasCancelled = cancelledByParent_;
    cancelledByParent_ = false;
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    if (!wasCancelled) reportTouchEvent(TouchEventType::CANCELED);
}

void Widget::releaseUpEvent() {
    reportTouchEvent(TouchEventType::ENDED);
    if (clickCallback_) clickCallback_(this);
}

// tracking_ stays set, which is what keeps onTouchMoved and onTouchEnded passing events upwards. A
// second call during the same touch does nothing.
void Widget::cancelTouch() {
    if (!tracking_ || cancelledByParent_) return;
    cancelledByParent_ = true;
    setHighlighted(false);
    reportTouchEvent(TouchEventType::CANCELED);
}

void Widget::reportTouchEvent(TouchEventType type) {
    if (touchCallback_) touchCallback_(this, type);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouchEvents_) return;
    // Reaches one ancestor only; the climb goes on if its interceptTouchEvent passes the event
    // further.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // The sender stays the widget that was touched, so a scroll view several levels up knows which
    // one to cancel. An ancestor with propagation off ends the climb here.
    propagateTouchEvent(type, sender, touch);
}

void Widget::setHighlighted(bool highlighted) {
    // Subclasses are told only of real changes, so callers may set the same state repeatedly, as
    // each move does.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

bool Widget::isFocusTarget() const {
    if (listItem_) return true;
    const std::string kind = controlKind();
    return kind == "button" || kind == "checkbox";
}

bool Widget::activateControl() {
    if (!enabled_ || !isVisibleInTree() || !isRunning()) return false;
    // A list entry needs no touches of its own: the nearest list above it makes the choice, and
    // without one the call fails.
    if (listItem_) {
        for (Node* n = getParent(); n; n = n->getParent()) {
            if (auto* list = dynamic_cast<ListView*>(n)) return list->chooseItem(list->getIndex(this));
        }
        return false;
    }
    if (!touchEnabled_) return false;
    // Calls the handlers directly, with no pressed look and no event to the ancestors. Going
    // through releaseUpEvent lets subclass overrides act as they do on a real release.
    reportTouchEvent(TouchEventType::BEGAN);
    releaseUpEvent();
    return true;
}

bool Widget::describeControl(ControlInfo& info) const {
    std::string kind = listItem_ ? "list_item" : controlKind();
    if (kind.empty() || !isVisibleInTree()) return false;
    // List entries are described even when they take no touches, and for the same reason count as
    // enabled below.
    if (!listItem_ && !touchEnabled_) return false;
    info.kind = kind;
    info.title = listItem_ ? getName() : controlTitle();
    info.enabled = enabled_ && (touchEnabled_ || listItem_);
    info.rect = TouchGeometry::worldRect(this);
    return true;
}

}  // namespace engine
