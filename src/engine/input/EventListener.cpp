// Touch and keyboard listeners.
#include "engine/input/EventListener.h"

#include "engine/input/Touch.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    // Hands the creation reference to the autorelease pool; to last, the listener must be
    // registered, as the dispatcher retains it, or retained by the caller.
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->id_ = id;
    // All three positions start equal, so a new touch shows no movement yet.
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->autorelease();
    return touch;
}

}  // namespace engine
