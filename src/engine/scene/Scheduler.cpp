// Per-frame node steps and keyed callbacks.
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

// Keeps two lists of entries, node steps and keyed timers, and runs both from update. Removal only
// marks an entry; compact erases the marked ones later, so indexes stay valid while update walks
// the lists. A per-target count of unmarked entries lets queries and removals return early, and it
// has to change together with the marks. Targets are plain pointers, retained only while their own
// step or callback runs.
Scheduler::~Scheduler() = default;

void Scheduler::addLive(const Node* target) {
    ++live_[target];
}

void Scheduler::dropLive(const Node* target) {
    auto it = live_.find(target);
    if (it == live_.end()) return;
    if (--it->second == 0) live_.erase(it);
    // Set even if the target has other entries left, because a marked entry now waits for compact.
    dirty_ = true;
}

template <class Entry, class Match>
void Scheduler::retire(std::vector<Entry>& entries, const Node* target, Match match) {
    for (Entry& e : entries) {
        // Skipping entries already marked keeps the live count from being dropped twice for one
        // entry.
        if (e.target == target && !e.removed && match(e)) {
            e.removed = true;
            dropLive(target);
        }
    }
}

void Scheduler::compactSoon() {
    // During update the erasing is put off; update calls this again at its end.
    if (!updating_ && dirty_) compact();
}

void Scheduler::scheduleUpdate(Node* target) {
    if (isUpdateScheduled(target)) return;
    updates_.push_back({target, false});
    addLive(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!hasLive(target)) return;
    retire(updates_, target, [](const UpdateEntry&) { return true; });
    compactSoon();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    if (!hasLive(target)) return false;
    for (const UpdateEntry& e : updates_) {
        if (e.target == target && !e.removed) return true;
    }
    return false;
}

void Scheduler::schedule(const Callback& callback, Node* target, float interval, const std::string& key,
                         unsigned int repeat, float delay) {
    TimerEntry fresh{callback, target, key,      std::max(0.0f, interval), 0, std::max(0.0f, delay), repeat,
                     0,        false,  updating_};
    if (hasLive(target)) {
        for (TimerEntry& e : timers_) {
            if (e.target == target && e.key == key && !e.removed) {
                // Replaces the entry in place, so the live count stays as it is. During update the
                // new entry is marked fresh, which makes runTimer leave it alone until the next
                // frame.
                e = std::move(fresh);
                return;
            }
        }
    }
    timers_.push_back(std::move(fresh));
    addLive(target);
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (!hasLive(target)) return;
    retire(timers_, target, [&](const TimerEntry& e) { return e.key == key; });
    compactSoon();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (!hasLive(target)) return;
    retire(timers_, target, [](const TimerEntry&) { return true; });
    retire(updates_, target, [](const UpdateEntry&) { return true; });
    compactSoon();
}

void Scheduler::unscheduleAll() {
    for (TimerEntry& e : timers_) e.removed = true;
    for (UpdateEntry& e : updates_) e.removed = true;
    live_.clear();
    dirty_ = true;
    compactSoon();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    if (!hasLive(target)) return false;
    for (const TimerEntry& e : timers_) {
        if (e.target == target && e.key == key && !e.removed) return true;
    }
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added meanwhile are appended past these counts and wait for the next frame.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // The removed mark is tested first, since a removed entry's node may be gone already.
        if (updates_[i].removed || !updates_[i].target->isRunning()) continue;
        Node* target = updates_[i].target;
        // A node may remove itself from its own step; keep it alive until the step returns.
        target->retain();
        target->stepFrame(dt);
        target->release();
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].removed || timers_[i].fresh || !timers_[i].target->isRunning()) continue;
        runTimer(i, dt);
    }
    // Cleared only after the timer loop. Timers scheduled by node steps lie within timerCount, so
    // the mark alone holds them back for this frame.
    for (TimerEntry& e : timers_) e.fresh = false;
    updating_ = false;
    compactSoon();
}

void Scheduler::runTimer(size_t index, float dt) {
    timers_[index].elapsed += dt;
    // Fires as often as the elapsed time allows, so a timer slower or faster than the frame
    // keeps real-time pace. Index access throughout: a callback may append to timers_.
    while (true) {
        TimerEntry& e = timers_[index];
        if (e.removed || e.fresh) return;
        // The delay replaces the first interval only: with delay 2 and interval 0.5 the callback
        // runs at 2, 2.5 and 3 seconds.
        float wait = (e.timesRun == 0 && e.delay > 0) ? e.delay : e.interval;
        float argument;
        if (wait <= 0) {
            // Every frame: once per update, with the frame's time.
            if (e.elapsed <= 0) return;
            argument = e.elapsed;
            e.elapsed = 0;
        } else {
            if (e.elapsed < wait) return;
            // With interval 0.5 and 1.2 seconds elapsed, the loop fires twice and carries 0.2 to
            // the next frame.
            e.elapsed -= wait;
            argument = wait;
        }
        ++e.timesRun;
        // The first run is not a repeat: repeat 2 gives three runs, the last when timesRun reaches
        // 3.
        bool last = e.repeat != kRepeatForever && e.timesRun > e.repeat;
        if (last) {
            // Marked before the call, so a callback that schedules its own key again gets a new
            // entry instead of reviving this one.
            e.removed = true;
            dropLive(e.target);
        }
        Callback callback = e.callback;  // the callback may reschedule its own key
        Node* target = e.target;
        target->retain();
        callback(argument);
        target->release();
        if (last) return;
    }
}

void Scheduler::compact() {
    dirty_ = false;
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
        updates_.end());
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& e) { return e.removed; }),
        timers_.end());
}

}  // namespace engine
