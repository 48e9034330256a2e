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
    ++live_[target];
    action->startWithTarget(target);
}

// Stopped at once, so that a sequence whose callback stops it takes no further step.
void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    dirty_ = true;
    auto it = live_.find(e.target);
    if (it != live_.end() && --it->second == 0) live_.erase(it);
    e.action->stop();
}

void ActionManager::compactSoon() {
    if (!updating_ && dirty_) compact();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.action == action) markRemoved(e);
    }
    compactSoon();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (live_.count(target) == 0) return;
    for (Entry& e : entries_) {
        if (e.target == target) markRemoved(e);
    }
    compactSoon();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) markRemoved(e);
    compactSoon();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = live_.find(target);
    return it == live_.end() ? 0 : it->second;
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
        compactSoon();
    }
}

void ActionManager::compact() {
    dirty_ = false;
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
