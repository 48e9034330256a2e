/*
 * Searches a graph in which a node is a saved game and an edge is an action played by a worker.
 * run() takes the best job from a heap, gives it to an idle worker and passes the answer to
 * handle(), which queues more jobs and adds states and edges. Once no work is left or a bound is
 * hit, analyse() reads the finished graph for the shortest route, dead ends, stuck states and
 * unplayed scripts. writeRoute(), report(), text() and sound() use those results, so run() has to
 * succeed before they are called.
 */
#include "Explorer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "StoryDriver.h"
#include "WorkerPool.h"
#include "engine/automation/ReplayScript.h"
#include "engine/files/DataShapes.h"
#include "engine/files/Plist.h"

namespace {

/// Beyond the game's own limits on an attempt: a worker silent this long is taken to hang.
constexpr double kHangSeconds = 180;
// Keys of the "event" section that are not story flags: the area code and the follower's mark.
const char* const kNotFlags[] = {"scene_code", "follower"};

// A file that cannot be read or parsed gives a default DataValue instead of an error, so analyse()
// tests for a map before it counts scripts or questions.
engine::DataValue readPlist(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::DataValue root;
    engine::PlistError error;
    if (!engine::Plist::parse(text, &root, &error)) return engine::DataValue();
    return root;
}

// Gives an empty map when the text does not parse or its root is no map; describe() takes an empty
// map for a new game.
engine::DataMap valuesOf(const std::string& slot) {
    engine::DataValue root;
    engine::PlistError error;
    if (!engine::Plist::parse(slot, &root, &error) || root.getType() != engine::DataValue::Type::MAP)
        return {};
    return root.asMap();
}

// Returns a reference, so the caller has to keep values alive for as long as it reads the section.
const engine::DataMap& section(const engine::DataMap& values, const char* name) {
    return engine::mapOf(engine::lookup(values, name));
}

// A flag counts as set only when its value is exactly 1. The number of flags feeds a state's
// progress and their names appear in describe(), so a new bookkeeping key in the section belongs
// in kNotFlags.
std::vector<std::string> flagsOf(const engine::DataMap& values) {
    std::vector<std::string> flags;
    for (const auto& kv : section(values, "event"))
        if (kv.second.asInt() == 1 && std::none_of(std::begin(kNotFlags), std::end(kNotFlags),
                                                   [&](const char* k) { return kv.first == k; }))
            flags.push_back(kv.first);
    return flags;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

}  // namespace

Explorer::Explorer(Options options) : options_(std::move(options)) {}

// Returns the id of the state with the same key if there is one, and only otherwise creates it and
// queues its arrival. A known state keeps the depth, discards and slot text of the way it was
// first found by, even when from and via now describe another; analyse() works out the shortest
// ways itself.
int Explorer::addState(const std::string& slot, int from, const StoryAction& via) {
    const std::string key = StoryDriver::stateKey(slot);
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].key == key) return int(i);
    State s;
    s.key = key;
    s.slot = slot;
    if (from >= 0) {
        s.depth = states_[size_t(from)].depth + 1;
        s.discards = states_[size_t(from)].discards + (via.kind == StoryAction::Kind::DISCARD ? 1 : 0);
    }
    const engine::DataMap values = valuesOf(slot);
    // The case outweighs the flags as long as fewer than 1000 are set: case 2 with 15 flags gives
    // 2015 and is tried before case 1 with 40 flags, which gives 1040.
    s.progress =
        engine::lookup(section(values, "basic"), "case").asInt() * 1000 + int(flagsOf(values).size());
    // The state has to be stored before its job is queued, because the heap's comparison looks up
    // the state's record by id.
    states_.push_back(s);
    const int id = int(states_.size()) - 1;
    queue(id, StoryAction());
    return id;
}

void Explorer::queue(int state, const StoryAction& action) {
    // A heap with the job to try first on top.
    queue_.push_back({state, action, seq_++});
    std::push_heap(queue_.begin(), queue_.end(), Later{this});
    // Counts the jobs of this state that are queued or running. Each one is taken off again in
    // handle(), or in run() when the state bound drops it; what remains above 0 at the end tells
    // analyse() that ways on were left untried.
    ++states_[size_t(state)].pending;
}

// Orders by discards, then progress (only in PROGRESS order), then depth, then age. The sequence
// number is unique, so two different jobs never tie. The discards, progress and depth of a state
// must not change while jobs for it are queued, or the heap would lose its order.
bool Explorer::before(const Job& a, const Job& b) const {
    const State& x = states_[size_t(a.state)];
    const State& y = states_[size_t(b.state)];
    // Throwing evidence away comes after everything that keeps it.
    const int xd = x.discards + (a.action.kind == StoryAction::Kind::DISCARD ? 1 : 0);
    // The job's own action counts as well: a discard tried from a state with 0 discards ranks
    // level with any other action from a state with 1.
    const int yd = y.discards + (b.action.kind == StoryAction::Kind::DISCARD ? 1 : 0);
    if (xd != yd) return xd < yd;
    if (options_.order == Order::PROGRESS && x.progress != y.progress) return x.progress > y.progress;
    if (x.depth != y.depth) return x.depth < y.depth;
    return a.seq < b.seq;
}

// Returns false only when a worker cannot be started; reaching a time or state bound is still a
// success and is recorded in bound_.
bool Explorer::run(std::string* error) {
    // The start: the given save, or a new game (whose values are the shipped defaults).
    std::ifstream defaults(options_.assets + "/independentValue.xml", std::ios::binary);
    const std::string newGame((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    addState(options_.startSlot.empty() ? newGame : options_.startSlot, -1, StoryAction());
    // The state was keyed and rated from the shipped defaults, but for a new game its slot is
    // emptied again, so that workers get no save and describe() says "a new game". With a given
    // save this writes back the same text.
    states_[0].slot = options_.startSlot;

    StoryDriver::Setup setup;
    setup.assets = options_.assets;
    setup.language = options_.language;
    setup.seed = options_.seed;
    WorkerPool pool(setup, options_.workDir);
    for (int i = 0; i < options_.jobs; ++i)
        if (!pool.add("", error)) return false;

    start_ = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    };
    // Jobs out with workers, by sequence number, which is also the number a worker's result comes
    // back under.
    std::map<long, Job> running;
    while (true) {
        // Read once per round. When time is up no more jobs are handed out, but the loop goes on
        // until the busy workers have answered, so their results still count.
        const bool timeUp = elapsed() > options_.seconds;
        if (timeUp && bound_.empty()) bound_ = "time";
        for (size_t w = 0; !timeUp && w < pool.size(); ++w) {
            if (!pool.idle(w)) continue;
            Job job;
            bool found = false;
            while (!queue_.empty() && !found) {
                std::pop_heap(queue_.begin(), queue_.end(), Later{this});
                job = queue_.back();
                queue_.pop_back();
                const bool arrival =
                    job.action.kind == StoryAction::Kind::ARRIVE && job.action.choices.empty();
                // Only a first arrival counts against the bound; the same arrival replayed with
                // choices, and the actions of states already explored, still run. The job dropped
                // here never reaches handle(), so its pending count is taken off on the spot, and
                // the mark keeps analyse() from judging the state.
                if (arrival && arrivals_ >= options_.maxStates) {
                    bound_ = "states";
                    states_[size_t(job.state)].dropped = true;
                    --states_[size_t(job.state)].pending;
                    continue;
                }
                if (arrival) ++arrivals_;
                found = true;
            }
            // The queue is empty, so there is nothing for the remaining workers either. They may
            // get work in a later round, once a busy worker's answer has queued more.
            if (!found) break;
            ++attempts_;
            running[job.seq] = job;
            // The save travels with the job, so any idle worker can play any state, whatever it
            // played before.
            pool.send(w, job.seq,
                      {{"action", job.action.toJson()},
                       {"slot", states_[size_t(job.state)].slot},
                       {"restore", true}});
        }
        // An empty queue alone is not the end: a job still running may bring new states.
        if (!pool.anyBusy() && (queue_.empty() || timeUp)) break;
        for (const WorkerPool::Done& done : pool.collect(200, kHangSeconds)) {
            auto it = running.find(done.job);
            if (it == running.end()) continue;
            // A copy, because the entry is erased before handle() uses the job.
            const Job job = it->second;
            running.erase(it);
            handle(job, done.answer ? &*done.answer : nullptr, done.failure);
        }
    }
    // Jobs left over when time ran out are ways never tried; marking their states keeps analyse()
    // from calling them dead ends.
    for (const Job& job : queue_) states_[size_t(job.state)].dropped = true;
    queue_.clear();
    pool.stop();
    seconds_ = elapsed();
    analyse();
    return true;
}

void Explorer::notice(const std::string& kind, int state, const StoryAction& action,
                      const std::string& note) {
    // The same trouble met again elsewhere is counted, and shown where it is nearest the start.
    StoryAction plain = action;
    // Without the choices, the branches of one action share a label, so the same trouble behind
    // different answers becomes one entry.
    plain.choices.clear();
    for (Problem& p : problems_)
        if (p.kind == kind && p.action == plain.label() && p.note == note) {
            ++p.count;
            if (states_[size_t(state)].depth < states_[size_t(p.state)].depth) p.state = state;
            return;
        }
    problems_.push_back({kind, state, plain.label(), note, 1});
}

// Turns one result into graph and queue entries. A neutral arrival yields the actions to try next
// and no edge; anything else that leaves a save becomes an edge to the state of that save. Scripts
// and answers are recorded for coverage before either case is decided.
void Explorer::handle(const Job& job, const nlohmann::json* answer, const std::string& failure) {
    State& from = states_[size_t(job.state)];
    // Comes before the early returns, so that a crashed job is not left counted as pending.
    --from.pending;
    if (!answer || !answer->contains("outcome")) {
        const std::string why = answer ? answer->value("error", "no outcome") : "the game " + failure;
        notice("crash", job.state, job.action, why);
        // What the action would have led to is unknown, so the state must not count as fully
        // tried.
        from.dropped = true;
        return;
    }
    const StoryOutcome o = StoryOutcome::fromJson((*answer)["outcome"]);
    played_.insert(o.scripts.begin(), o.scripts.end());
    chosen_.insert(o.answers.begin(), o.answers.end());
    // Each alternative is the same action from the same state with other answers. Queueing it
    // raises pending again, so the state stays unfinished until its branches have been played too.
    for (const std::vector<int>& choices : o.alternatives) {
        StoryAction branch = job.action;
        branch.choices = choices;
        queue(job.state, branch);
    }
    // Trouble is noted but does not end the handling: a save left by a stalled attempt still gives
    // an edge.
    if (!o.ok) notice(o.stalled ? "stall" : "warning", job.state, job.action, o.note);
    if (job.action.kind == StoryAction::Kind::ARRIVE) {
        from.arrived = true;
        if (o.neutral) {
            for (const StoryAction& a : o.actions) {
                // Skipping discards here is all that --no-discard does, so the reports then speak
                // only of play that keeps the evidence.
                if (a.kind == StoryAction::Kind::DISCARD && !options_.discard) continue;
                // A script without events changes no stored value: once played, it need not be again.
                if (a.quiet && (played_.count(a.script) || !quietQueued_.insert(a.script).second)) continue;
                queue(job.state, a);
            }
            return;
        }
    }
    // Without a save there is no key to find a state by, so no edge is added.
    if (o.slot.empty()) {
        notice("warning", job.state, job.action, "no save was left afterwards");
        return;
    }
    // A negative endingAt_ means that no ending was met yet; only the first one sets the time and
    // the number of states.
    if (o.ending && endingAt_ < 0) {
        endingAt_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        endingExplored_ = arrivals_;
    }
    StoryAction taken = job.action;
    // Stores the answers really given in place of those asked for, so that writeRoute() can replay
    // the step exactly.
    taken.choices = o.choices;
    const int to = addState(o.slot, job.state, taken);
    // The ending is a property of the edge, not of the state it leads to. An action that changes
    // nothing gives an edge back to its own state, which is what analyse() looks for in stuck
    // states.
    edges_.push_back({job.state, to, taken, o.ending});
    // Looked up again by id, since addState() may have moved the states and left the reference
    // from dangling.
    states_[size_t(job.state)].out.push_back(int(edges_.size()) - 1);
}

// Follows via_ back from the state to the start and reverses the edges found. The result is empty
// for the start itself and also for a state without a known way, so a caller that must tell them
// apart checks the id. via_ has to be filled first, as analyse() does at its beginning.
std::vector<int> Explorer::routeTo(int state) const {
    std::vector<int> path;
    for (int s = state; s > 0 && via_[size_t(s)] >= 0; s = edges_[size_t(via_[size_t(s)])].from)
        path.push_back(via_[size_t(s)]);
    std::reverse(path.begin(), path.end());
    return path;
}

// Runs once, after the last result is handled. The order matters: via_ comes first because
// routeTo() needs it, and the three marks have to be complete before a state is judged dead.
void Explorer::analyse() {
    const size_t n = states_.size();
    // The shortest way to every state: breadth first over the edges found, from the start.
    via_.assign(n, -1);
    std::vector<bool> seen(n, false);
    std::deque<int> order{0};
    seen[0] = true;
    while (!order.empty()) {
        const int s = order.front();
        order.pop_front();
        for (int e : states_[size_t(s)].out) {
            const int t = edges_[size_t(e)].to;
            if (seen[size_t(t)]) continue;
            seen[size_t(t)] = true;
            via_[size_t(t)] = e;
            order.push_back(t);
        }
    }

    // The edges by the state they lead to, so that marks can be carried against the direction of
    // play.
    std::vector<std::vector<int>> into(n);
    for (size_t e = 0; e < edges_.size(); ++e) into[size_t(edges_[e].to)].push_back(int(e));

    // States after the ending, and states from which an ending edge can be reached.
    std::vector<bool> after(n, false), reaches(n, false), incomplete(n, false);
    std::deque<int> todo;
    // What follows the ending needs no further ending, so these states are kept out of the dead
    // ones below.
    for (const Edge& e : edges_)
        if (e.ending && !after[size_t(e.to)]) {
            after[size_t(e.to)] = true;
            todo.push_back(e.to);
        }
    while (!todo.empty()) {
        const int s = todo.front();
        todo.pop_front();
        for (int e : states_[size_t(s)].out)
            if (!after[size_t(edges_[size_t(e)].to)]) {
                after[size_t(edges_[size_t(e)].to)] = true;
                todo.push_back(edges_[size_t(e)].to);
            }
    }
    // Marks every state from which a marked one can be reached. A state enters the queue only when
    // it is first marked, so loops in the graph come to an end.
    auto spreadBack = [&](std::vector<bool>& mark) {
        std::deque<int> back;
        for (size_t s = 0; s < n; ++s)
            if (mark[s]) back.push_back(int(s));
        while (!back.empty()) {
            const int s = back.front();
            back.pop_front();
            for (int e : into[size_t(s)])
                if (!mark[size_t(edges_[size_t(e)].from)]) {
                    mark[size_t(edges_[size_t(e)].from)] = true;
                    back.push_back(edges_[size_t(e)].from);
                }
        }
    };
    for (const Edge& e : edges_)
        if (e.ending) reaches[size_t(e.from)] = true;
    spreadBack(reaches);
    // A state whose ways on were not all tried proves nothing, nor does one that leads to it.
    for (size_t s = 0; s < n; ++s)
        incomplete[s] = !states_[s].arrived || states_[s].dropped || states_[s].pending > 0;
    spreadBack(incomplete);

    std::vector<bool> dead(n, false);
    std::map<std::string, size_t> stuckAt;  // location -> its entry in stuck_
    for (size_t s = 0; s < n; ++s) {
        // For edges 0 to 1, 0 to 2 and an ending edge 1 to 3: 3 is after the ending, 1 and 0 reach
        // it, and 2, if fully tried, is dead. Were 2 still incomplete, it would not be judged at
        // all.
        dead[s] = !after[s] && !reaches[s] && !incomplete[s];
        if (!dead[s]) continue;
        ++deadStates_;
        // True also for a state without edges, since all_of holds on an empty list. A dead state
        // that can still move elsewhere is dead but not stuck.
        const bool stuck = std::all_of(states_[s].out.begin(), states_[s].out.end(),
                                       [&](int e) { return edges_[size_t(e)].to == int(s); });
        if (!stuck) continue;
        const std::string where =
            engine::lookup(section(valuesOf(states_[s].slot), "basic"), "path").asString();
        // emplace leaves an existing entry alone, so the map keeps the index of the first entry
        // per location. Later states there only raise its count and replace the example when their
        // way is shorter.
        auto found = stuckAt.emplace(where, stuck_.size());
        if (found.second) stuck_.push_back({int(s), 0});
        Finding& f = stuck_[found.first->second];
        if (routeTo(int(s)).size() < routeTo(f.where).size()) f.where = int(s);
        ++f.ways;
    }
    // When the start is dead, so is every state found, and no edge crosses from a live state to a
    // dead one. deadEnds_ is then empty and this flag is what tells the reader.
    startIsDead_ = n > 0 && dead[0];
    // The ways into a dead end from a state that could still reach the ending, one entry per
    // action, shown with its shortest way there.
    std::map<std::string, size_t> byAction;
    for (size_t e = 0; e < edges_.size(); ++e) {
        const Edge& edge = edges_[e];
        // Keeps only the step where the ending is lost; edges between two dead states would repeat
        // the same loss further on.
        if (!dead[size_t(edge.to)] || dead[size_t(edge.from)]) continue;
        auto found = byAction.emplace(edge.action.label(), deadEnds_.size());
        if (found.second) deadEnds_.push_back({int(e), 0});
        Finding& f = deadEnds_[found.first->second];
        if (routeTo(edge.from).size() < routeTo(edges_[size_t(f.where)].from).size()) f.where = int(e);
        ++f.ways;
    }

    int best = -1;
    for (size_t e = 0; e < edges_.size(); ++e) {
        if (!edges_[e].ending) continue;
        std::vector<int> path = routeTo(edges_[e].from);
        // An empty path is right only for an ending played straight from the start; from any other
        // state it means that no way is known.
        if (edges_[e].from != 0 && path.empty()) continue;
        path.push_back(int(e));
        // best < 0 lets the first path in while route_ is still empty, as no path is shorter than
        // 0. Of equally long routes the first stays.
        if (best < 0 || path.size() < route_.size()) {
            route_ = path;
            best = int(e);
        }
    }

    // Coverage over the language's scripts and answers.
    const std::string lang = options_.language == 0 ? "en" : "zh";
    const engine::DataValue scripts =
        readPlist(options_.assets + "/script/dialogue/scriptContent_" + lang + ".xml");
    const engine::DataValue questions =
        readPlist(options_.assets + "/script/dialogue/questionList_" + lang + ".xml");
    // What only passers-by say: their random lines, the lines those lead to (event_t) and their
    // reactions to evidence.
    const engine::DataValue random = readPlist(options_.assets + "/script/dialogue/randomList.xml");
    const engine::DataValue walkers = readPlist(options_.assets + "/db_resource/random_chara_list.xml");
    const engine::DataValue reactions = readPlist(options_.assets + "/script/dialogue/reactList.xml");
    std::set<std::string> passerBy;
    for (const auto& list : engine::mapOf(random))
        for (const engine::DataValue& key : engine::listOf(list.second)) passerBy.insert(key.asString());
    for (const engine::DataValue& walker : engine::listOf(walkers)) {
        const std::string table = engine::lookup(engine::mapOf(walker), "react").asString();
        for (const auto& reaction : engine::mapOf(engine::lookup(engine::mapOf(reactions), table)))
            passerBy.insert(reaction.second.asString());
    }
    // Follows event_t links through the scripts: a step "event_t:abc" adds "abc", the text after
    // the 8 characters of the prefix. A key is put on the list only when the insert is new, so
    // scripts that lead to each other do not loop for ever.
    for (std::vector<std::string> todo(passerBy.begin(), passerBy.end()); !todo.empty();) {
        const std::string key = todo.back();
        todo.pop_back();
        for (const engine::DataValue& step : engine::listOf(engine::lookup(engine::mapOf(scripts), key))) {
            const std::string s = step.asString();
            if (s.compare(0, 8, "event_t:") == 0 && passerBy.insert(s.substr(8)).second)
                todo.push_back(s.substr(8));
        }
    }
    if (scripts.getType() == engine::DataValue::Type::MAP) {
        scriptCount_ = scripts.asMap().size();
        for (const auto& kv : scripts.asMap()) {
            if (played_.count(kv.first)) continue;
            (passerBy.count(kv.first) ? passerBy_ : neverPlayed_).push_back(kv.first);
        }
    }
    if (questions.getType() == engine::DataValue::Type::MAP)
        for (const auto& q : questions.asMap()) {
            if (q.second.getType() != engine::DataValue::Type::LIST) continue;
            const engine::DataList& answers = q.second.asList();
            for (size_t i = 0; i < answers.size(); ++i)
                if (!chosen_.count(q.first + ":" + std::to_string(i)))
                    neverChosen_.push_back(
                        q.first + " answer " + std::to_string(i + 1) + " (" +
                        (answers[i].asList().empty() ? "" : answers[i].asList()[0].asString()) + ")");
        }
    std::sort(neverPlayed_.begin(), neverPlayed_.end());
    std::sort(passerBy_.begin(), passerBy_.end());
}

// Replays the found route in a single game, checks every step against the search and only then
// opens the file, so a route that fails to replay leaves an existing file untouched.
bool Explorer::writeRoute(const std::string& path, std::string* error) {
    if (route_.empty()) {
        *error = "no route to the ending was found";
        return false;
    }
    StoryDriver::Setup setup;
    setup.assets = options_.assets;
    setup.language = options_.language;
    setup.seed = options_.seed;
    WorkerPool pool(setup, options_.workDir);
    if (!pool.add(options_.startSlot, error)) return false;
    // Sends one request and waits for its single result, asking again while collect() brings
    // nothing. A worker that fails is turned into an answer with "error" and no "outcome", which
    // the step check below handles.
    auto ask = [&](const nlohmann::json& request) -> nlohmann::json {
        pool.send(0, 0, request);
        while (true)
            for (const WorkerPool::Done& done : pool.collect(1000, kHangSeconds))
                return done.answer ? *done.answer : nlohmann::json{{"error", "the game " + done.failure}};
    };
    // One game, from the start, each step played on where the last one left it, as a player would.
    std::vector<unsigned int> stepFrames;
    for (size_t i = 0; i < route_.size(); ++i) {
        const Edge& edge = edges_[size_t(route_[i])];
        const bool last = i + 1 == route_.size();
        const nlohmann::json answer =
            ask({{"action", edge.action.toJson()}, {"restore", false}, {"stop_at_ending", last}});
        if (!answer.contains("outcome")) {
            *error = answer.value("error", "no answer");
            return false;
        }
        const StoryOutcome o = StoryOutcome::fromJson(answer["outcome"]);
        stepFrames.push_back(answer.value("frame", 0u));
        // Steps before the last must arrive at the same state key as in the search. The last is
        // told to stop at the ending, so there the ending itself is what counts.
        const bool same = last ? o.ending : StoryDriver::stateKey(o.slot) == states_[size_t(edge.to)].key;
        if (!same) {
            *error = "step " + std::to_string(i + 1) + " (" + edge.action.label() +
                     ") did not play as in the search" + (o.note.empty() ? "" : ": " + o.note);
            return false;
        }
    }
    // Asked for after the last step, so that the list covers the whole game.
    const nlohmann::json inputs = ask({{"inputs", true}});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << engine::ReplayScript::formatSeed(options_.seed) << "\n"
        << "# duskfall-explore: the shortest route found to the ending, " << route_.size() << " actions, "
        << (options_.language == 0 ? "en" : "zh") << (options_.startSlot.empty() ? ", from a new game" : "")
        << ".\n# Each action continues slot 1 from the title menu and goes back to the title.\n";
    size_t next = 0;
    unsigned int lastFrame = 0;
    for (const auto& line : inputs.value("inputs", nlohmann::json::array())) {
        const std::string text = line.get<std::string>();
        // stoul reads the leading digits and stops at the first other character, so each line has
        // to begin with its frame number.
        const unsigned int frame = unsigned(std::stoul(text));
        // Writes a step's heading before the first input at or after the frame where the step
        // before it ended. With steps ending at 100 and 250, inputs at 40, 130 and 300 fall under
        // 1, 2 and 3. The loop, rather than a single test, also writes the headings of steps that
        // had no input.
        while (next < route_.size() && (next == 0 || frame >= stepFrames[next - 1])) {
            out << "# " << next + 1 << ": " << edges_[size_t(route_[next])].action.label() << "\n";
            ++next;
        }
        out << text << "\n";
        lastFrame = frame;
    }
    // The run ends on the ending's first page, with the state written beside it.
    out << std::max(lastFrame, stepFrames.empty() ? 0u : stepFrames.back()) << " dump ending.json\n";
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    // Set only on success, so the reports name a route file only when it was fully written.
    routeFile_ = path;
    return true;
}

std::string Explorer::describe(int state) const {
    const engine::DataMap values = valuesOf(states_[size_t(state)].slot);
    const engine::DataMap& basic = section(values, "basic");
    std::vector<std::string> stuff;
    for (const auto& kv : section(values, "stuff"))
        if (kv.second.asInt() > 0)
            stuff.push_back(kv.first +
                            (kv.second.asInt() > 1 ? " x" + std::to_string(kv.second.asInt()) : ""));
    if (values.empty()) return "a new game";
    return "case " + std::to_string(engine::lookup(basic, "case").asInt()) + " at " +
           engine::lookup(basic, "path").asString() +
           "; flags: " + (flagsOf(values).empty() ? "none" : joined(flagsOf(values), " ")) +
           "; evidence: " + (stuff.empty() ? "none" : joined(stuff, " "));
}

std::vector<std::string> Explorer::labels(const std::vector<int>& edges) const {
    std::vector<std::string> out;
    for (int e : edges) out.push_back(edges_[size_t(e)].action.label());
    return out;
}

// Warnings do not count against the story, and neither does a search cut short by a bound: what it
// found may be sound although states were left unexplored. main turns false into exit status 1.
bool Explorer::sound() const {
    return !route_.empty() && deadStates_ == 0 && stuck_.empty() &&
           std::none_of(problems_.begin(), problems_.end(),
                        [](const Problem& p) { return p.kind != "warning"; });
}

nlohmann::json Explorer::report() const {
    nlohmann::json j;
    j["assets"] = options_.assets;
    j["language"] = options_.language == 0 ? "en" : "zh";
    j["states"] = states_.size();
    j["states_explored"] = arrivals_;
    j["attempts"] = attempts_;
    j["seconds"] = seconds_;
    // Null when the search ran to its end; otherwise the name of the bound that stopped it, "time"
    // or "states".
    j["bound"] = bound_.empty() ? nlohmann::json() : nlohmann::json(bound_);
    j["ending"] = {{"reachable", !route_.empty()}, {"actions", route_.size()}, {"route", labels(route_)}};
    // Left out when no ending was met, so a reader has to expect "ending" without "found".
    if (endingAt_ >= 0) j["ending"]["found"] = {{"seconds", endingAt_}, {"states_explored", endingExplored_}};
    if (!routeFile_.empty()) j["ending"]["route_file"] = routeFile_;
    nlohmann::json dead = nlohmann::json::array();
    for (const Finding& d : deadEnds_) {
        const Edge& e = edges_[size_t(d.where)];
        dead.push_back({{"after", labels(routeTo(e.from))},
                        {"action", e.action.label()},
                        {"state", describe(e.to)},
                        {"ways", d.ways}});
    }
    j["dead_ends"] = dead;
    j["dead_end_states"] = deadStates_;
    j["start_is_dead_end"] = startIsDead_;
    nlohmann::json stuck = nlohmann::json::array();
    for (const Finding& f : stuck_)
        stuck.push_back(
            {{"after", labels(routeTo(f.where))}, {"state", describe(f.where)}, {"states", f.ways}});
    j["stuck"] = stuck;
    nlohmann::json problems = nlohmann::json::array(), warnings = nlohmann::json::array();
    // One list split in two: "crash" and "stall" go under problems, the same division that sound()
    // makes.
    for (const Problem& p : problems_)
        (p.kind == "warning" ? warnings : problems)
            .push_back({{"kind", p.kind},
                        {"state", describe(p.state)},
                        {"action", p.action},
                        {"note", p.note},
                        {"states", p.count}});
    j["problems"] = problems;
    j["warnings"] = warnings;
    j["coverage"] = {{"scripts", scriptCount_},
                     {"never_played", neverPlayed_},
                     {"passer_by_not_tried", passerBy_},
                     {"answers_never_chosen", neverChosen_}};
    return j;
}

std::string Explorer::text() const {
    std::ostringstream out;
    out << "duskfall-explore: " << options_.assets << " (" << (options_.language == 0 ? "en" : "zh")
        << "): " << states_.size() << " states, " << arrivals_ << " explored, " << attempts_
        << " attempts in " << int(seconds_ + 0.5) << " s on " << options_.jobs << " workers";
    if (!bound_.empty())
        out << " (stopped by the " << bound_ << " bound: what follows holds for what was explored)";
    out << "\n";
    if (route_.empty()) {
        out << "ending: NOT reached\n";
    } else {
        out << "ending: reachable in " << route_.size() << " actions (first reached after "
            << int(endingAt_ + 0.5) << " s and " << endingExplored_ << " states)";
        if (!routeFile_.empty()) out << "; route written to " << routeFile_;
        out << "\n";
    }
    out << "dead ends: " << (deadStates_ == 0 ? "none found" : std::to_string(deadStates_) + " states")
        << "\n";
    if (startIsDead_) out << "  the ending cannot be reached from the start: " << describe(0) << "\n";
    for (const Finding& d : deadEnds_) {
        const Edge& e = edges_[size_t(d.where)];
        const std::vector<std::string> way = labels(routeTo(e.from));
        out << "  " << e.action.label() << " leads where the ending cannot be reached: " << describe(e.to);
        // ways includes the example shown, hence the 1 taken off: 3 ways read as "and from 2 other
        // states".
        if (d.ways > 1) out << " (and from " << d.ways - 1 << " other states)";
        out << "\n    the way there: " << (way.empty() ? "(the start)" : joined(way, ", ")) << "\n";
    }
    // Counts places, not states; the number of states at each place follows in its own line.
    out << "stuck states: " << (stuck_.empty() ? "none found" : std::to_string(stuck_.size()) + " place(s)")
        << "\n";
    for (const Finding& f : stuck_) {
        out << "  no action changes anything at " << describe(f.where);
        if (f.ways > 1) out << " (and " << f.ways - 1 << " other states there)";
        out << "\n    the way there: " << joined(labels(routeTo(f.where)), ", ") << "\n";
    }
    for (const Problem& p : problems_)
        out << (p.kind == "warning" ? "warning: " : "problem: ") << p.note << " (" << p.action << " at "
            << describe(p.state)
            << (p.count > 1 ? ", and in " + std::to_string(p.count - 1) + " other states" : "") << ")\n";
    // Counts against the script table instead of taking the size of played_, so a played key that
    // the table does not hold cannot raise the figure.
    out << "coverage: " << scriptCount_ - neverPlayed_.size() - passerBy_.size() << " of " << scriptCount_
        << " scripts played";
    if (!passerBy_.empty()) out << " (" << passerBy_.size() << " passer-by lines not tried)";
    out << "\n";
    if (!neverPlayed_.empty()) out << "  never played: " << joined(neverPlayed_, ", ") << "\n";
    if (!neverChosen_.empty()) out << "  answers never chosen: " << joined(neverChosen_, "; ") << "\n";
    return out.str();
}
