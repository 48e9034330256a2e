// Callback and self-removal actions.
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& callback) {
    auto* a = new CallFunc();
    a->callback_ = callback;
    a->autorelease();
    return a;
}

void CallFunc::execute() {
    // A copy: the callback may stop and release this very action.
    std::function<void()> callback = callback_;
    if (callback) callback();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    a->autorelease();
    return a;
}

void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace engine
