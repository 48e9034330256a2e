// Input delivery to the event dispatcher.
#include "engine/window/InputRelay.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Passes each input event first to the optional observer and then to the matching call of the
// director's dispatcher. The observer lives in a function-local static, built on first use, so it
// can be set even while other files' statics are still being initialised.
InputRelay::Observer& observer() {
    static InputRelay::Observer instance;
    return instance;
}
}  // namespace

void InputRelay::setObserver(const Observer& o) {
    observer() = o;
}

void InputRelay::deliver(const InputEvent& event) {
    // Runs before the dispatcher check, so the observer hears the event even when there is no
    // dispatcher.
    if (observer()) observer()(event);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    switch (event.kind) {
        case InputEvent::Kind::TOUCH_DOWN:
            dispatcher->touchBegan(event.location);
            break;
        case InputEvent::Kind::TOUCH_MOVE:
            dispatcher->touchMoved(event.location);
            break;
        case InputEvent::Kind::TOUCH_UP:
            dispatcher->touchEnded(event.location);
            break;
        case InputEvent::Kind::KEY_DOWN:
            dispatcher->keyPressed(event.key);
            break;
        case InputEvent::Kind::KEY_UP:
            dispatcher->keyReleased(event.key);
            break;
    }
}

}  // namespace engine
