// Worker processes that each play the game (a StoryDriver of their own) and carry out one attempt
// at a time. They are forked before this process touches the engine, so each starts as clean as
// a fresh game; jobs and outcomes travel as JSON lines over pipes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "StoryDriver.h"

class WorkerPool {
public:
    struct Worker {
        pid_t pid = -1;
        int toWorker = -1, fromWorker = -1;
        std::string buffer;  // what has come of the next outcome line
        bool busy = false;
        long job = -1;  // the caller's id of the job it is on
        std::chrono::steady_clock::time_point since;
        std::string saveDir;
    };
    /// A finished job: its id and the worker's answer, or nothing when the worker died or hung.
    struct Done {
        long job = -1;
        std::optional<nlohmann::json> answer;
        std::string failure;  // "crashed (signal 11)", "hung"
    };

    /// `workDir` holds one save folder per worker.
    WorkerPool(StoryDriver::Setup setup, std::string workDir);
    ~WorkerPool();

    /// Starts a worker; `slot` is slot 1's file before the game starts ("" for none). False with
    /// a reason when it cannot be forked.
    bool add(const std::string& slot, std::string* error);
    size_t size() const { return workers_.size(); }
    bool idle(size_t i) const { return !workers_[i].busy && workers_[i].pid > 0; }
    bool anyBusy() const;

    /// Hands worker `i` a job: {"action", "slot", "restore", "stop_at_ending"} or {"inputs": true}.
    void send(size_t i, long job, const nlohmann::json& request);
    /// Waits up to `timeoutMs` for answers; a worker that dies or is busy longer than `hangSeconds`
    /// is replaced by a fresh one and its job reported as failed.
    std::vector<Done> collect(int timeoutMs, double hangSeconds);
    /// Stops every worker.
    void stop();

    /// The loop of a worker process: launches the game and answers jobs until its input ends.
    static int serve(const StoryDriver::Setup& setup, const std::string& slot, int in, int out);

private:
    bool spawn(const std::string& slot, Worker* made, std::string* error);
    void end(Worker& w, bool kill);
    StoryDriver::Setup setup_;
    std::string workDir_;
    std::vector<Worker> workers_;
    int made_ = 0;
};
