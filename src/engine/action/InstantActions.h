// Actions that act at once: a callback, and removal of the target from its parent.
#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& callback);
    void execute() override;

private:
    std::function<void()> callback_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void execute() override;

private:
    bool cleanup_ = true;
};

}  // namespace engine
