// Steps the running actions of all nodes.
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    assert(action && target && "addAction needs an action and a target");
    action->retain();
    target->retain();
    entries_.push_back({action, target, false});
    action->startWithTarget(target);
}

// Stopped at once, so that a sequence whose callback stops it takes no further step.
void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.action == action) markRemoved(e);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target) markRemoved(e);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) markRemoved(e);
    if (!updating_) compact();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const Entry& e : entries_) {
        if (e.target == target && !e.removed) ++n;
    }
    return n;
}

void ActionManager::update(float dt) {
    bool outer = !updating_;
    updating_ = true;
    // Actions started meanwhile (a callback starting a new sequence) take their first step
    // next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        Action* action = entries_[i].action;
        action->step(dt);
        if (action->isDone()) markRemoved(entries_[i]);
    }
    if (outer) {
        updating_ = false;
        compact();
    }
}

void ActionManager::compact() {
    // Releasing may free a node whose destructor comes back here; settle the list first.
    std::vector<Entry> finished;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    finished.assign(keep, entries_.end());
    entries_.erase(keep, entries_.end());
    for (Entry& e : finished) {
        e.action->release();
        e.target->release();
    }
}

}  // namespace engine
