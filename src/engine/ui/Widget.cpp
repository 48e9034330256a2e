// Touch tracking shared by every widget.
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

Widget::~Widget() {
    if (self_) *self_ = nullptr;
    unregisterListener();
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) setHighlighted(false);
    onEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (touchEnabled_ && isRunning()) {
        registerListener();
    } else if (!touchEnabled_) {
        unregisterListener();
        tracking_ = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    unregisterListener();
    tracking_ = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerListener() {
    if (listener_ && listener_->isRegistered()) return;
    if (!self_) self_ = std::make_shared<Widget*>(this);
    std::shared_ptr<Widget*> self = self_;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches_);
    // Each handler keeps the widget alive while it runs: a handler may remove it from the scene.
    listener->onTouchBegan = [self](Touch* touch, Event*) {
        if (!*self) return false;
        RefPtr<Widget> guard(*self);
        return guard->onTouchBegan(touch);
    };
    listener->onTouchMoved = [self](Touch* touch, Event*) {
        if (!*self) return;
        RefPtr<Widget> guard(*self);
        guard->onTouchMoved(touch);
    };
    listener->onTouchEnded = [self](Touch* touch, Event*) {
        if (!*self) return;
        RefPtr<Widget> guard(*self);
        guard->onTouchEnded(touch);
    };
    listener->onTouchCancelled = [self](Touch* touch, Event*) {
        if (!*self) return;
        RefPtr<Widget> guard(*self);
        guard->onTouchCancelled(touch);
    };
    listener_ = listener;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    if (listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
    listener_.reset();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return TouchGeometry::containsWorldPoint(this, worldPoint) && !isClippedOut(worldPoint);
}

bool Widget::isClippedOut(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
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
        reportTouchEvent(TouchEventType::MOVED);
    }
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
}

void Widget::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    const bool wasCancelled = cancelledByParent_;
    cancelledByParent_ = false;
    const bool inside = enabled_ && isVisibleInTree() && hitTest(touch->getLocation());
    setHighlighted(false);
    // Ancestors first: a list view's selection is made before the entry's own handler runs.
    propagateTouchEvent(wasCancelled || !inside ? TouchEventType::CANCELED : TouchEventType::ENDED, this,
                        touch);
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
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

bool Widget::describeControl(ControlInfo& info) const {
    std::string kind = listItem_ ? "list_item" : controlKind();
    if (kind.empty() || !isVisibleInTree()) return false;
    if (!listItem_ && !touchEnabled_) return false;
    info.kind = kind;
    info.title = listItem_ ? getName() : controlTitle();
    info.enabled = enabled_ && (touchEnabled_ || listItem_);
    info.rect = TouchGeometry::worldRect(this);
    return true;
}

}  // namespace engine
