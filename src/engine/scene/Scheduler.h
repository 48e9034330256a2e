// Per-frame steps of nodes and keyed callbacks. Each frame: node steps in the order of asking,
// then keyed callbacks in the order of scheduling. Callbacks scheduled during a frame start on
// the next one; a callback unscheduled (or whose node was cleaned up) during a frame is skipped
// for the rest of it. Targets that are not running wait.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int kRepeatForever = ~0u;

    ~Scheduler();
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;
    /// Interval 0: every frame. Remainders are carried so the pace follows real time. An existing
    /// key of the target is restarted with the new settings, keeping its place in the order.
    /// The callback first runs after `delay` seconds (or one interval when delay is 0), and
    /// `repeat` more times after that (kRepeatForever: until unscheduled).
    void schedule(const Callback& callback, Node* target, float interval, const std::string& key,
                  unsigned int repeat = kRepeatForever, float delay = 0);
    void unschedule(const std::string& key, Node* target);
    /// Stops the keyed callbacks and the per-frame step of the target.
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;
    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        bool removed;
    };
    struct TimerEntry {
        Callback callback;
        Node* target;
        std::string key;
        float interval, elapsed, delay;
        unsigned int repeat, timesRun;
        bool removed, fresh;
    };
    void runTimer(size_t index, float dt);
    void addLive(const Node* target);
    void dropLive(const Node* target);
    bool hasLive(const Node* target) const { return live_.count(target) != 0; }
    /// Marks the live entries of `target` that `match` accepts as removed.
    template <class Entry, class Match>
    void retire(std::vector<Entry>& entries, const Node* target, Match match);
    void compactSoon();
    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    // Live entries per target, so that the many nodes with nothing scheduled (every node
    // unschedules itself when freed) cost no search.
    std::unordered_map<const Node*, unsigned int> live_;
    bool updating_ = false;
    bool dirty_ = false;
    void compact();
};

}  // namespace engine
