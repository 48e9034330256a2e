// Forwarding a node's touches while it lives.
#include "engine/input/TouchForwarder.h"

#include <utility>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Runs one handler with the owner held, or nothing once the owner is gone. The binding comes by
// value: detaching from inside a handler clears the very callback that is running.
template <class Binding, class Phase>
auto forward(std::shared_ptr<Binding> binding, Phase phase, Touch* touch) {
    using Result = decltype((binding->handlers.*phase)(touch));
    // An empty Result makes `began` answer false, so a touch arriving after the owner is gone is
    // not claimed; for the other phases it is simply void.
    if (!binding->owner) return Result();
    // If the handler drops the last other reference, the node dies when this guard goes, after the
    // handler has returned; the by-value binding still keeps the handlers alive then.
    RefPtr<Node> guard(binding->owner);
    return (binding->handlers.*phase)(touch);
}

}  // namespace

// The owner is kept as a plain pointer, so the forwarder does not keep its node alive. Nothing is
// registered until attach().
TouchForwarder::TouchForwarder(Node* owner, Handlers handlers)
    : binding_(std::make_shared<Binding>(Binding{owner, std::move(handlers)})) {}

TouchForwarder::~TouchForwarder() {
    // Callbacks share this binding, so clearing the owner first silences even one that outlasts
    // detach().
    binding_->owner = nullptr;
    detach();
}

void TouchForwarder::attach(bool swallowTouches) {
    // While registered, a second call changes nothing, not even the swallow flag; a listener that
    // lost its registration is replaced by a new one.
    if (listener_ && listener_->isRegistered()) return;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches);
    // The lambdas capture this shared pointer rather than `this`, so they stay valid once the
    // forwarder is destroyed.
    std::shared_ptr<Binding> binding = binding_;
    listener->onTouchBegan = [binding](Touch* touch, Event*) {
        return forward(binding, &Handlers::began, touch);
    };
    listener->onTouchMoved = [binding](Touch* touch, Event*) { forward(binding, &Handlers::moved, touch); };
    listener->onTouchEnded = [binding](Touch* touch, Event*) { forward(binding, &Handlers::ended, touch); };
    listener->onTouchCancelled = [binding](Touch* touch, Event*) {
        forward(binding, &Handlers::cancelled, touch);
    };
    listener_ = listener;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          binding_->owner);
}

void TouchForwarder::detach() {
    if (!listener_) return;
    if (listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    // The dispatcher may still hold the listener, so its callbacks are emptied too, which also
    // drops their shares of the binding.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
    listener_.reset();
}

void TouchForwarder::setSwallowTouches(bool swallow) {
    // Without a listener the value is not remembered; the next attach() brings its own.
    if (listener_) listener_->setSwallowTouches(swallow);
}

}  // namespace engine
