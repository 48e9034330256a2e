// Moves, scales, fades, delays, sequences and repetition.
#include "engine/action/IntervalActions.h"

#include <cassert>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

// --- MoveBy ----------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return create(duration, Vec3(delta.x, delta.y, 0));
}

MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    auto* a = new MoveBy();
    a->delta_ = delta;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read here and not in create(), so the move begins wherever the node stands when
    // its turn comes.
    lastWritten_ = target->getPosition3D();
    startX_ = lastWritten_.x;
    startY_ = lastWritten_.y;
    startZ_ = lastWritten_.z;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step (a position set, another move) is taken
    // into the start, so moves and sets add up and no move cancels another.
    Vec3 now = target_->getPosition3D();
    // Example: start 100, delta 60, so t = 0.5 writes 130. If something then sets x to 200, the
    // start grows by 70 to 170 and the move ends at 230. The comparison uses the floats last
    // written, not the double sums, so rounding is not mistaken for an outside move.
    startX_ += double(now.x) - double(lastWritten_.x);
    startY_ += double(now.y) - double(lastWritten_.y);
    startZ_ += double(now.z) - double(lastWritten_.z);
    lastWritten_ = Vec3(float(startX_ + double(delta_.x) * t), float(startY_ + double(delta_.y) * t),
                        float(startZ_ + double(delta_.z) * t));
    target_->setPosition3D(lastWritten_);
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float byX, float byY) {
    auto* a = new ScaleBy();
    a->byX_ = byX;
    a->byY_ = byY;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first, since it reads the current scale that the end values are
    // computed from. A node at scale 2 with a factor of 1.5 ends at 3; started again from there,
    // it ends at 4.5.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- Fades -----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->to_ = opacity;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // The subtraction is done in float so that fading down gives a negative difference. From 255
    // to 0, t = 0.5 gives 127.5, which lround turns into 128.
    float value = float(from_) + (float(to_) - float(from_)) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    // Only the end is fixed: the fade starts from the opacity the node has at that moment, so a
    // node already at 255 shows no change.
    a->to_ = 255;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->to_ = 0;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        assert(a && "Sequence of a null action");
        // The sequence holds its own reference to each child until its destructor, because the
        // factories here hand out autoreleased objects.
        a->retain();
        s->actions_.push_back(a);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    s->autorelease();
    return s;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Only the first child starts now. Each later one starts when its turn comes, so it reads the
    // position, scale or opacity its predecessors left behind.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    float remaining = dt;
    // One frame may finish several children, with the unused time passed on. With dt 0.5 and a 0.2
    // s move, a callback and a 1 s fade, the move ends, the callback runs and the fade takes its
    // first 0.3 s in the same frame.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        auto* timed = dynamic_cast<ActionInterval*>(action);
        if (timed) {
            float left = std::max(0.0f, timed->getDuration() - timed->getElapsed());
            // A child whose end lies within kTimeEpsilon of this frame's time is finished now
            // rather than left with a sliver for the next frame. It is then stepped by slightly
            // more than remaining, hence the clamp at 0 below.
            if (remaining < left - kTimeEpsilon) {
                timed->step(remaining);
                return;
            }
            timed->step(left);
            remaining = std::max(0.0f, remaining - left);
        } else {
            // An instant action; it may stop this sequence (a callback stopping its node's
            // actions, a removal with clean-up), which clears target_.
            action->step(0);
        }
        // Once stopped, the sequence must not advance, or the next child would be started on a
        // null target.
        if (!target_) return;
        ++current_;
        if (current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
}

bool Sequence::isDone() const {
    // Completion goes by position, not elapsed time: a sequence of callbacks alone has duration 0
    // and would otherwise count as done before its first step. An empty sequence is done as soon
    // as it is started.
    return started_ && current_ >= actions_.size();
}

void Sequence::stop() {
    // Only the current child can still be at work; after the last one, current_ equals the size
    // and there is none to stop.
    if (current_ < actions_.size()) actions_[current_]->stop();
    ActionInterval::stop();
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    assert(action && "RepeatForever of a null action");
    auto* r = new RepeatForever();
    action->retain();
    r->inner_ = action;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    // This calls Action's version and skips ActionInterval's, so started_ stays false and the
    // inherited isDone() never reports true. The repetition runs until it is stopped.
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // Restart with the time left over, at most once per frame for actions shorter than a frame.
    if (target_ && inner_->isDone()) {
        // Must be read before the restart, which sets the inner elapsed time back to 0. A 0.4 s
        // action that reached 0.41 begins its next round 0.01 s in; a 0.1 s action that reached
        // 0.25 has more left over than a whole round, so the excess is dropped.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        if (over > 0 && inner_->getDuration() > over) inner_->step(over);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
