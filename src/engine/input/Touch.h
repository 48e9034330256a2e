// One touch (the mouse is one touch), in design coordinates with y up.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(const Vec2& location) { previous_ = location_; location_ = location; }

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

/// Passed to listeners beside the touch; carries nothing the game reads.
class Event {
public:
    virtual ~Event() = default;
};

}  // namespace engine
