// The one road from a platform backend (SDL events, a replay file, a test) to the event
// dispatcher. A recorder can listen in, so that a player's run can be written down and replayed.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {

struct InputEvent {
    enum class Kind { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, KEY_DOWN, KEY_UP };
    Kind kind = Kind::TOUCH_DOWN;
    Vec2 location;    // touches: design points, y up
    std::string key;  // keys: lower-case name ("a", "space", "f11")
};

class InputRelay {
public:
    using Observer = std::function<void(const InputEvent&)>;

    /// Hands the event to the director's event dispatcher, after telling the observer.
    static void deliver(const InputEvent& event);
    static void touchDown(const Vec2& location) { deliver({InputEvent::Kind::TOUCH_DOWN, location, {}}); }
    static void touchMove(const Vec2& location) { deliver({InputEvent::Kind::TOUCH_MOVE, location, {}}); }
    static void touchUp(const Vec2& location) { deliver({InputEvent::Kind::TOUCH_UP, location, {}}); }
    static void keyDown(const std::string& key) { deliver({InputEvent::Kind::KEY_DOWN, {}, key}); }
    static void keyUp(const std::string& key) { deliver({InputEvent::Kind::KEY_UP, {}, key}); }

    /// One observer at a time (the recorder); an empty function removes it.
    static void setObserver(const Observer& observer);
};

}  // namespace engine
