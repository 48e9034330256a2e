// Timing of interval and instant actions.
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // Frame times summed in float fall a hair short of round durations (24 x 1/60 < 0.4);
    // without this an action would end one frame late.
    if (elapsed_ < duration_ && duration_ - elapsed_ < kTimeEpsilon) elapsed_ = duration_;
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace engine
