/*
 * Runs child processes over pairs of pipes and keeps their bookkeeping in one list. A caller adds
 * workers, sends a job to an idle one, then calls collect() repeatedly until the answer or failure
 * comes back. Parent and child share no memory after the fork: spawn() leaves the child in
 * serve(), which reads one JSON line per job and writes one back. Closing a worker's input is the
 * signal to leave, so stop() and the destructor need no farewell message.
 */
#include "WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/DataManager.h"

namespace {

// A pipe may take only part of the text: if 4 of 10 bytes go through, done becomes 4 and the next
// write offers the other 6.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string describeExit(int status) {
    if (WIFSIGNALED(status)) return std::string("crashed (") + strsignal(WTERMSIG(status)) + ")";
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

WorkerPool::WorkerPool(StoryDriver::Setup setup, std::string workDir)
    : setup_(std::move(setup)), workDir_(std::move(workDir)) {
    // A worker that dies leaves a pipe nobody reads; writing to it must not end this process.
    ::signal(SIGPIPE, SIG_IGN);
}

WorkerPool::~WorkerPool() {
    stop();
}

bool WorkerPool::anyBusy() const {
    for (const Worker& w : workers_)
        if (w.busy) return true;
    return false;
}

bool WorkerPool::add(const std::string& slot, std::string* error) {
    Worker w;
    if (!spawn(slot, &w, error)) return false;
    workers_.push_back(w);
    return true;
}

// Fills `made` only on success and leaves adding it to the list to the caller.
bool WorkerPool::spawn(const std::string& slot, Worker* made, std::string* error) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) {
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    Worker w;
    // Each worker starts on an empty save folder of its own.
    w.saveDir = workDir_ + "/save" + std::to_string(++made_) + "/";
    std::error_code ec;
    // Numbering starts at save1 in each pool, so a folder of that name may remain from an earlier
    // run.
    std::filesystem::remove_all(w.saveDir, ec);
    std::filesystem::create_directories(w.saveDir, ec);
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = std::string("cannot start a worker: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // The worker keeps only its own two ends.
        for (const Worker& other : workers_) {
            ::close(other.toWorker);
            ::close(other.fromWorker);
        }
        ::close(down[1]);
        ::close(up[0]);
        if (!std::getenv("DUSKFALL_EXPLORE_VERBOSE")) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDERR_FILENO);
                ::dup2(null, STDOUT_FILENO);
            }
        }
        StoryDriver::Setup setup = setup_;
        setup.saveDir = w.saveDir;
        // The child must never return into the caller's code, and _Exit also skips the destructors
        // that would make its copy of the pool stop the other workers.
        std::_Exit(serve(setup, slot, down[0], up[1]));
    }
    ::close(down[0]);
    ::close(up[1]);
    w.pid = pid;
    w.toWorker = down[1];
    w.fromWorker = up[0];
    *made = w;
    return true;
}

// The worker must be idle, since a second job would overwrite the id and start time of the first.
// dump() escapes line breaks inside strings, so the newline added here marks the end of the
// request.
void WorkerPool::send(size_t i, long job, const nlohmann::json& request) {
    Worker& w = workers_[i];
    w.busy = true;
    w.job = job;
    w.since = std::chrono::steady_clock::now();
    // A worker that died meanwhile is noticed by collect().
    writeAll(w.toWorker, request.dump() + "\n");
}

std::vector<WorkerPool::Done> WorkerPool::collect(int timeoutMs, double hangSeconds) {
    std::vector<Done> done;
    std::vector<pollfd> fds;
    std::vector<size_t> which;
    for (size_t i = 0; i < workers_.size(); ++i)
        if (workers_[i].busy) {
            fds.push_back({workers_[i].fromWorker, POLLIN, 0});
            which.push_back(i);
        }
    // With nothing to watch, poll would just sleep for the whole timeout.
    if (fds.empty()) return done;
    ::poll(fds.data(), fds.size(), timeoutMs);
    const auto now = std::chrono::steady_clock::now();
    for (size_t k = 0; k < fds.size(); ++k) {
        Worker& w = workers_[which[k]];
        bool dead = false;
        if (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[65536];
            // One read per call, and only after poll reported something, so it does not block. An
            // answer longer than the chunk builds up in the buffer over several calls.
            const ssize_t n = ::read(w.fromWorker, chunk, sizeof chunk);
            if (n > 0)
                w.buffer.append(chunk, size_t(n));
            else if (n == 0 || errno != EINTR)
                dead = true;
        }
        const size_t newline = w.buffer.find('\n');
        // Checked before death and hanging, so a complete answer counts even if it came late or
        // the worker has since exited.
        if (newline != std::string::npos) {
            nlohmann::json answer = nlohmann::json::parse(w.buffer.substr(0, newline), nullptr, false);
            w.buffer.erase(0, newline + 1);
            w.busy = false;
            Done d;
            d.job = w.job;
            if (answer.is_discarded())
                d.failure = "sent an unreadable answer";
            else
                d.answer = std::move(answer);
            done.push_back(std::move(d));
            continue;
        }
        const bool hung = std::chrono::duration<double>(now - w.since).count() > hangSeconds;
        if (!dead && !hung) continue;
        Done d;
        d.job = w.job;
        // Closing or killing comes before waitpid, which would otherwise wait for a hung worker.
        end(w, hung);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        d.failure = hung ? "hung" : describeExit(status);
        done.push_back(std::move(d));
        // The dead worker's place goes to a fresh one.
        std::string error;
        Worker fresh;
        // The replacement starts without a slot file, whatever add() gave the lost worker.
        if (spawn("", &fresh, &error))
            w = fresh;
        else
            w.pid = -1;
    }
    return done;
}

// Does not reap the process; callers do that with waitpid. The descriptors become -1 so a later
// call cannot close a reused number, and the pid must be positive because kill(-1) signals every
// process it may reach.
void WorkerPool::end(Worker& w, bool kill) {
    if (w.toWorker >= 0) ::close(w.toWorker);
    if (w.fromWorker >= 0) ::close(w.fromWorker);
    w.toWorker = w.fromWorker = -1;
    if (kill && w.pid > 0) ::kill(w.pid, SIGKILL);
}

void WorkerPool::stop() {
    for (Worker& w : workers_) {
        // A busy worker would see its closed input only after finishing its job, so it is killed;
        // an idle one leaves by itself.
        const bool busy = w.busy;
        end(w, busy);
        if (w.pid > 0) ::waitpid(w.pid, nullptr, 0);
        w.pid = -1;
    }
    workers_.clear();
}

int WorkerPool::serve(const StoryDriver::Setup& setup, const std::string& slot, int in, int out) {
    // The block closes the file, and so flushes it, before the game launches.
    if (!slot.empty()) {
        std::ofstream file(setup.saveDir + DataManager::getSlotFileName(1), std::ios::binary);
        file << slot;
    }
    StoryDriver driver;
    std::string error;
    const bool launched = driver.launch(setup, &error);
    FILE* requests = ::fdopen(in, "r");
    char* line = nullptr;
    size_t capacity = 0;
    while (requests && ::getline(&line, &capacity, requests) > 0) {
        const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        nlohmann::json answer;
        // A failed launch still answers each request with the reason, and the process exits with
        // status 1 once its input ends.
        if (!launched) {
            answer["error"] = error;
        } else if (request.is_discarded()) {
            answer["error"] = "unreadable request";
        } else if (request.value("inputs", false)) {
            nlohmann::json lines = nlohmann::json::array();
            for (const engine::ReplayAction& a : driver.inputs())
                lines.push_back(engine::ReplayScript::format(a));
            answer["inputs"] = lines;
        } else {
            const StoryOutcome outcome =
                driver.attempt(StoryAction::fromJson(request["action"]), request.value("slot", ""),
                               request.value("restore", true), request.value("stop_at_ending", false));
            answer["outcome"] = outcome.toJson();
        }
        answer["frame"] = driver.frameNumber();
        if (!writeAll(out, answer.dump() + "\n")) break;
    }
    std::free(line);
    return launched ? 0 : 1;
}
