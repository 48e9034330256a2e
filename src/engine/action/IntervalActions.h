// Timed actions: moves, scales, fades, delays, sequences and endless repetition.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Math.h"

namespace engine {

/// A relative move. Additive: each step adds its share of the delta to the current position,
/// so overlapping moves and positions set meanwhile add up; no move cancels another.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    static MoveBy* create(float duration, const Vec3& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Kept in double so that a move nobody interferes with ends exactly on start + delta.
    double startX_ = 0, startY_ = 0, startZ_ = 0;
    Vec3 lastWritten_;
    Vec3 delta_;
};

/// Scales to an absolute value from the scale found at start.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

/// Multiplies the scale found at start; writes absolute values from that start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float byX, float byY);
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

/// Fades from the opacity found at start to a target opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 0, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

/// Runs its actions one after another. Instant actions (callbacks) run in the step that
/// reaches them; a callback may start new actions on the same node.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    void stop() override;

private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    size_t current_ = 0;
};

/// Repeats a timed action for ever (until stopped or its node is cleaned up).
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace engine
