// Runs the actions of all nodes once per frame, before the per-frame steps. Targets that are
// not running (off the running scene, or paused by a transition) wait.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Steps every action; adding or removing actions meanwhile is safe.
    void update(float dt);

private:
    struct Entry {
        Action* action;  // retained
        Node* target;    // retained
        bool removed;
    };
    std::vector<Entry> entries_;
    // Running actions per target: most nodes have none, and every clean-up asks.
    std::unordered_map<const Node*, size_t> live_;
    bool updating_ = false;
    bool dirty_ = false;
    void markRemoved(Entry& e);
    void compactSoon();
    void compact();
};

}  // namespace engine
