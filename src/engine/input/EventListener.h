// Listeners registered with the event dispatcher: one touch at a time, and keyboard keys.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;
class Touch;

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node whose place in the draw order gives the priority (null for fixed priority).
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // weak; the node unregisters its listeners when destroyed
    int fixedPriority_ = 0;
};

/// A single-touch listener: began claims the touch (returns true); moved, ended and cancelled
/// then go to the claimer only. A swallowing claimer keeps the touch from listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() = default;
    bool swallow_ = false;
};

/// Keyboard keys by lower-case name ("a", "d", "space", "return", "escape", "f11", ...).
/// Every registered keyboard listener hears every key.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(const std::string& key, Event*)> onKeyPressed;
    std::function<void(const std::string& key, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

}  // namespace engine
