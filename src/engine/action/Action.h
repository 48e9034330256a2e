// Actions change a node over time. They run on real elapsed time (dt), in the director's
// action manager, while their target is running; clean-up of the target stops them.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // weak: the action manager keeps the pair alive

private:
    int tag_ = -1;
};

/// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

/// Runs update(t) with t going from 0 to 1 over the duration.
class ActionInterval : public FiniteTimeAction {
public:
    /// Time within which an action counts as complete.
    static constexpr float kTimeEpsilon = 1e-4f;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    /// t in 0..1 of the duration.
    virtual void update(float t) = 0;
    float getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);
    float elapsed_ = 0;
    bool started_ = false;
};

/// Acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
