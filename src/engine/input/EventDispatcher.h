// Routes touches and keys to listeners. Scene-graph listeners are asked in the reverse of the
// current draw order of the running scene (the node drawn on top first; a listener on a scene
// sits between its negative-z children and the others); fixed-priority listeners with a
// negative priority come before them, positive ones after. Listeners of nodes that are not
// running are paused. Adding or removing listeners during a dispatch is safe: changes apply
// from the next touch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Event;
class EventListener;
class EventListenerTouchOneByOne;
class EventListenerKeyboard;
class Node;
class Touch;

class EventDispatcher {
public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    /// While disabled (scene transitions) touches and keys are dropped; a touch in progress is
    /// cancelled, so its claimers let go of it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Input from the platform (or a test), in design coordinates.
    void touchBegan(const Vec2& location);
    void touchMoved(const Vec2& location);
    void touchEnded(const Vec2& location);
    void touchCancelled();
    bool isTouchDown() const { return currentTouch_ != nullptr; }
    void keyPressed(const std::string& key);
    void keyReleased(const std::string& key);

    /// Offered every key (while enabled) before the keyboard listeners; a filter that returns
    /// true keeps the key from them. The director puts the keyboard focus here.
    using KeyFilter = std::function<bool(const std::string& key, bool pressed)>;
    void setKeyFilter(const KeyFilter& filter) { keyFilter_ = filter; }
    /// Told of every touch that begins (while enabled), before any listener.
    void setTouchObserver(const std::function<void()>& observer) { touchObserver_ = observer; }

private:
    using KeyHandler = std::function<void(const std::string& key, Event*)>;
    /// Offers a key to every live keyboard listener's `handler`.
    void dispatchKey(const std::string& key, KeyHandler EventListenerKeyboard::*handler);

    std::vector<EventListener*> listeners_;  // retained
    std::vector<EventListenerTouchOneByOne*> claimers_;
    Touch* currentTouch_ = nullptr;  // retained
    bool enabled_ = true;
    KeyFilter keyFilter_;
    std::function<void()> touchObserver_;
    std::vector<EventListenerTouchOneByOne*> touchListenersInPriorityOrder();
};

}  // namespace engine
