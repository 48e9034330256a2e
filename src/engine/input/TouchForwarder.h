// A one-by-one touch listener registered for a node, forwarding each touch phase to the node's
// own handlers. The dispatcher may hold the listener after the node is gone (mid-touch), so a
// handler runs only while the node lives, and the node is held for the call: a handler may take
// the node out of the scene.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace engine {

class Node;
class Touch;

class TouchForwarder {
public:
    struct Handlers {
        std::function<bool(Touch*)> began;  // true claims the touch
        std::function<void(Touch*)> moved;
        std::function<void(Touch*)> ended;
        std::function<void(Touch*)> cancelled;
    };

    /// `owner` gives the listener its place in the draw order; it owns this forwarder.
    TouchForwarder(Node* owner, Handlers handlers);
    /// Unregisters, and no handler runs after this.
    ~TouchForwarder();
    TouchForwarder(const TouchForwarder&) = delete;
    TouchForwarder& operator=(const TouchForwarder&) = delete;

    /// Registers the listener with the owner's scene-graph priority, unless it is registered.
    void attach(bool swallowTouches);
    void detach();
    void setSwallowTouches(bool swallow);

private:
    struct Binding {
        Node* owner;
        Handlers handlers;
    };
    // Shared with the listener's callbacks; `owner` is cleared when the forwarder goes.
    std::shared_ptr<Binding> binding_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
