// The search of duskfall-explore. A state is what a save holds: the stored values with the
// location (the running clock left out). From each state the workers try every action a player
// has (continuing the save, doing one thing, going back to the title), and the outcomes make a
// graph of states. Within the bounds it was given, the explorer reports whether the ending can be
// reached and by which shortest route, the dead ends (states from which it cannot, whose every
// way on was tried), the stuck states (no action changes anything), scripts that stop the story,
// and the scripts and answers that no attempt played.
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "StoryAction.h"

class Explorer {
public:
    enum class Order {
        PROGRESS,  // states with the most story progress (case, flags) first, then the nearest
        BREADTH    // the nearest states first
    };
    struct Options {
        std::string assets;
        int language = 0;
        uint32_t seed = 1;
        std::string startSlot;  // the slot file to start from; "" for a new game
        double seconds = 600;
        size_t maxStates = 5000;
        int jobs = 4;
        bool discard = true;  // try throwing each piece of evidence away
        Order order = Order::PROGRESS;
        std::string workDir;  // scratch folder for the workers' saves
    };

    explicit Explorer(Options options);

    /// Searches until the story is exhausted or a bound is reached; false on a failure to start.
    bool run(std::string* error);
    /// Plays the shortest route to the ending again in a fresh game and writes it as a replay
    /// file; false (with why) when there is no route or it did not play the same way.
    bool writeRoute(const std::string& path, std::string* error);

    nlohmann::json report() const;
    std::string text() const;
    /// The ending is reachable and nothing was found that stops the story.
    bool sound() const;

private:
    struct State {
        std::string key, slot;
        int depth = 0;
        int discards = 0;
        int progress = 0;
        bool arrived = false;  // its arrival was tried
        bool dropped = false;  // a bound left some of its actions untried
        int pending = 0;       // jobs queued or running
        std::vector<int> out;  // edges
    };
    struct Edge {
        int from = 0, to = 0;
        StoryAction action;
        bool ending = false;
    };
    struct Job {
        int state = 0;
        StoryAction action;
        long seq = 0;
    };
    struct Problem {
        std::string kind;  // "stall", "crash", "warning"
        int state = 0;
        std::string action, note;
        int count = 1;  // in how many states it was met
    };

    int addState(const std::string& slot, int from, const StoryAction& via);
    void queue(int state, const StoryAction& action);
    bool before(const Job& a, const Job& b) const;
    /// The order of the job heap: the job to try first on top.
    struct Later {
        const Explorer* explorer;
        bool operator()(const Job& a, const Job& b) const { return explorer->before(b, a); }
    };
    void notice(const std::string& kind, int state, const StoryAction& action, const std::string& note);
    void handle(const Job& job, const nlohmann::json* answer, const std::string& failure);
    void analyse();
    std::vector<int> routeTo(int state) const;  // the shortest way from the start, as edges
    std::string describe(int state) const;
    std::vector<std::string> labels(const std::vector<int>& edges) const;

    Options options_;
    std::vector<State> states_;
    std::vector<Edge> edges_;
    std::vector<Job> queue_;  // a heap (Later)
    std::vector<Problem> problems_;
    std::set<std::string> played_, chosen_, quietQueued_;
    long seq_ = 0;
    size_t arrivals_ = 0, attempts_ = 0;
    std::chrono::steady_clock::time_point start_;
    double seconds_ = 0;
    double endingAt_ = -1;  // seconds into the search when an ending first played
    size_t endingExplored_ = 0;
    std::string bound_;
    // Results of analyse().
    /// A kind of finding, shown by its nearest case: an edge (dead ends) or a state (stuck).
    struct Finding {
        int where = 0;
        int ways = 0;  // how many were found
    };
    std::vector<int> via_;           // the edge of the shortest way to each state
    std::vector<int> route_;         // edges of the shortest route to the ending
    std::vector<Finding> deadEnds_;  // one per action that leads into a dead end
    size_t deadStates_ = 0;
    bool startIsDead_ = false;
    std::vector<Finding> stuck_;  // one per place
    std::vector<std::string> neverPlayed_, passerBy_, neverChosen_;
    size_t scriptCount_ = 0;
    std::string routeFile_;
};
