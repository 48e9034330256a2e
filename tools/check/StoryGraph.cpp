/*
 * Turns the story data of an assets folder into a Graphviz graph and draws it. The graph is built
 * in a fixed order: first the set of scripts that change the story, because plays of other scripts
 * are dropped as they are met; then locations, the map and entry situations, which record where
 * and under what conditions scripts play; then the case each script and flag belongs to, worked
 * out from those records. Clusters of nodes are written before the collected edges. Drawing either
 * saves that text as it is or pipes it to the dot program and judges the result by its exit
 * status.
 */
#include "StoryGraph.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/files/DataShapes.h"
#include "engine/files/Plist.h"
#include "menus/MapSelection.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
using engine::listOf;
using engine::mapOf;

namespace {

// Events that change what the story does next; a script holding one is drawn.
const char* const kChanging[] = {"event_d",  "event_is",       "event_rs",
                                 "event_tp", "event_case_end", "event_end"};

/// A DOT string: quoted, with its quotes, backslashes and line breaks escaped.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // A line break becomes the two characters \n, which DOT shows as a new line in a label. It
        // skips the escaping below, which is for quotes and backslashes already in the text.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Condition {
    std::string section, key;
    int value = 0;
};

// Splits "event_c1_wax:1" into section "event", key "c1_wax" and value 1. The key starts after the
// first underscore, so it may hold underscores itself. Without an underscore before the colon the
// key stays empty, and a missing or non-numeric value reads as 0.
Condition parse(const std::string& cond) {
    Condition c;
    const size_t u = cond.find('_'), colon = cond.find(':');
    c.section = cond.substr(0, 5);
    // The order test matters: with the colon first, the unsigned length colon - u - 1 would wrap
    // to a huge number.
    if (u != std::string::npos && colon != std::string::npos && u < colon)
        c.key = cond.substr(u + 1, colon - u - 1);
    c.value = colon == std::string::npos ? 0 : std::atoi(cond.c_str() + colon + 1);
    return c;
}

/// "c1_wax=1, case=2": a condition list as an author reads it.
std::string readable(const DataValue& conds) {
    std::string out;
    for (const DataValue& v : listOf(conds)) {
        const Condition c = parse(v.asString());
        // The section is dropped for events and kept for the others, so "event_c1_wax:1" reads
        // "c1_wax=1" but "basic_case:2" reads "basic.case=2".
        const std::string part =
            (c.section == "event" ? "" : c.section + ".") + c.key + "=" + std::to_string(c.value);
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

/// The case a condition list is about: its "basic_case:N", else the latest case of the flags it
/// tests (as far as `flagCases` knows them), or -1.
int caseOf(const DataValue& conds, const std::map<std::string, int>& flagCases = {}) {
    // A "basic_case" wins wherever it stands in the list, since it returns at once. Flags only
    // raise byFlags: with c1_wax known in case 1 and c2_key in case 2, a list testing both gives
    // 2. With no flagCases passed, anything but an explicit case gives -1.
    int byFlags = -1;
    for (const DataValue& v : listOf(conds)) {
        const Condition c = parse(v.asString());
        if (c.section == "basic" && c.key == "case") return c.value;
        auto flag = flagCases.find(c.key);
        if (c.section == "event" && flag != flagCases.end()) byFlags = std::max(byFlags, flag->second);
    }
    return byFlags;
}

}  // namespace

// The root gets a trailing slash so that relative names can simply be appended. An empty root
// stays empty and means the working directory, where a slash would make it the file system's root.
StoryGraph::StoryGraph(std::string assetsDir) : root_(std::move(assetsDir)) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

// Gives a null value both when the file cannot be opened and when it does not parse, so callers
// cannot tell the two apart and no error is reported.
DataValue StoryGraph::load(const std::string& rel) const {
    std::ifstream in(root_ + rel, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DataValue root;
    engine::PlistError error;
    // Reading through the buffer iterators leaves the stream's state alone, so `in` tells here
    // whether the file was opened.
    if (!in || !engine::Plist::parse(text, &root, &error)) return DataValue();
    return root;
}

std::string StoryGraph::dot() {
    // These are copies rather than references because each load returns a temporary that is gone
    // at the end of its statement.
    const DataMap paths = mapOf(load("scene/path.xml"));
    // One language is enough for the graph's structure, as the content checker compares event
    // steps and answers between languages; the answer texts in the labels are the English ones.
    const DataMap scripts = mapOf(load("script/dialogue/scriptContent_en.xml"));
    const DataMap questions = mapOf(load("script/dialogue/questionList_en.xml"));
    const DataMap people = mapOf(load("db_resource/regular_chara_list.xml"));
    const DataMap reactions = mapOf(load("script/dialogue/reactList.xml"));
    const DataList entries = listOf(load("script/event_list.xml"));
    const DataList tags = listOf(load("scene/tag_list.xml"));
    std::ostringstream body;

    // Which scripts change the story: their own events, or an answer that leads to one that does.
    std::set<std::string> changing;
    // A step counts when it is the bare event name or the name followed by a colon. The colon is
    // part of the comparison so that a longer name with the same beginning does not match:
    // "event_d:x" counts for "event_d", "event_dx:1" does not.
    for (const auto& kv : scripts)
        for (const DataValue& step : listOf(kv.second))
            for (const char* name : kChanging)
                if (step.asString().compare(0, std::strlen(name) + 1, std::string(name) + ":") == 0 ||
                    step.asString() == name)
                    changing.insert(kv.first);
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> answers;  // script -> (text, to)
    for (const auto& kv : scripts)
        for (const DataValue& step : listOf(kv.second)) {
            // What follows the eight characters of "event_q:" is the key of the question. Each
            // answer is a list with the target script first and the text second; they are stored
            // the other way round, and shorter answers are skipped.
            const std::string s = step.asString();
            if (s.compare(0, 8, "event_q:") != 0) continue;
            for (const DataValue& a : listOf(engine::lookup(questions, s.substr(8))))
                if (listOf(a).size() > 1)
                    answers[kv.first].push_back({listOf(a)[1].asString(), listOf(a)[0].asString()});
        }
    // Repeats until a pass adds nothing, so the mark travels back along chains: if A asks and
    // leads to B, and B asks and leads to C, which sets a flag, then B and A are both marked.
    // Answers that loop back do no harm, because only a new insertion asks for another pass.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& kv : answers)
            for (const auto& a : kv.second)
                if (changing.count(a.second) && changing.insert(kv.first).second) grew = true;
    }

    // Where each script is played from, and the conditions it is played under.
    std::map<std::string, std::vector<std::vector<DataValue>>> playedUnder;
    std::vector<std::string> plays;  // edges drawn into scripts
    // Records one way a script is played. `conds` holds several condition lists that must all hold
    // together, such as those of a person's placing and of the talk itself. They are recorded even
    // when the same edge is already drawn, because they may point to another case. Scripts outside
    // `changing` are ignored, so that set must be filled before the first call.
    auto played = [&](const std::string& from, const std::string& script, const std::string& label,
                      const std::vector<DataValue>& conds) {
        if (!changing.count(script)) return;
        playedUnder[script].push_back(conds);
        const std::string edge =
            quote(from) + " -> " + quote("script:" + script) + " [label=" + quote(label) + "];";
        if (std::find(plays.begin(), plays.end(), edge) == plays.end()) plays.push_back(edge);
    };

    // Locations by area, with their doors and ends.
    std::map<std::string, std::string> locationOfPath;           // scene path -> node
    // Entry situations name their place by two numbers, not by path, hence this second index.
    std::map<std::pair<int, int>, std::string> locationOfCodes;  // (area code, scene code) -> node
    const DataMap& areaCodes = MapSelection::areaCodes();
    std::vector<std::string> ways;
    for (const auto& area : paths) {
        // "main_street" is no area with scenes: it maps each area to the scene where the player
        // arrives, and is read with the map further down.
        if (area.first == "main_street") continue;
        const DataMap& scenes = mapOf(area.second);
        body << "  subgraph " << quote("cluster_area_" + area.first)
             << " {\n    label=" << quote("area " + area.first) << "; style=rounded; color=gray60;\n";
        for (const auto& scene : scenes) {
            // "code" sits among the scenes but is the table that gives each scene key its number.
            if (scene.first == "code") continue;
            const std::string node = "loc:" + area.first + "/" + scene.first;
            const int code = engine::lookup(mapOf(engine::lookup(scenes, "code")), scene.first).asInt();
            body << "    " << quote(node)
                 << " [shape=box, style=\"rounded,filled\", fillcolor=lightyellow, label="
                 << quote(scene.first + "\n(" + area.first + ", code " + std::to_string(code) + ")")
                 << "];\n";
            locationOfPath[scene.second.asString()] = node;
            const DataValue& areaCode = engine::lookup(areaCodes, area.first);
            // An area without a code is still drawn, but entry situations cannot be linked to its
            // scenes.
            if (!areaCode.isNull()) locationOfCodes[{areaCode.asInt(), code}] = node;
        }
        body << "  }\n";
    }
    for (const auto& area : paths) {
        if (area.first == "main_street") continue;
        for (const auto& scene : mapOf(area.second)) {
            if (scene.first == "code") continue;
            const std::string node = "loc:" + area.first + "/" + scene.first;
            const std::string path = scene.second.asString();
            const DataMap basic = mapOf(load(path + "_basic.xml"));
            // A destination is a scene key of the same area, with or without a colon and more text
            // after it: in police_station, both "office" and "office:2" give
            // "loc:police_station/office".
            auto to = [&](const std::string& des) {
                return "loc:" + area.first + "/" + des.substr(0, des.find(':'));
            };
            for (const DataValue& door : listOf(engine::lookup(basic, "channel"))) {
                const DataMap& d = mapOf(door);
                const std::string conds = readable(engine::lookup(d, "conds"));
                ways.push_back(quote(node) + " -> " + quote(to(engine::lookup(d, "des").asString())) +
                               " [label=" + quote(conds.empty() ? "door" : "door if " + conds) +
                               (conds.empty() ? "" : ", style=dashed") + "];");
            }
            const DataMap& regular = mapOf(engine::lookup(basic, "regular"));
            for (const char* side : {"left", "right"}) {
                const std::string des = engine::lookup(regular, std::string("margin_") + side).asString();
                // Either an empty value or the word "null" means that this end of the scene leads
                // nowhere.
                if (!des.empty() && des != "null")
                    ways.push_back(quote(node) + " -> " + quote(to(des)) +
                                   " [label=" + quote(std::string(side) + " end") + ", style=dotted];");
            }
            for (const DataValue& person : listOf(engine::lookup(basic, "charact"))) {
                const DataMap& p = mapOf(person);
                const std::string id = engine::lookup(p, "name").asString();
                const DataMap& entry = mapOf(engine::lookup(people, id));
                const DataValue& placed = engine::lookup(p, "conds");
                for (const DataValue& talk : listOf(engine::lookup(entry, "talk"))) {
                    // Both lists go along: the person must be placed here and the talk must be
                    // open. Each list may name a case, which is compared later.
                    const DataMap& t = mapOf(talk);
                    played(node, engine::lookup(t, "name").asString(), "talk " + id,
                           {placed, engine::lookup(t, "conds")});
                }
                for (const DataValue& react : listOf(engine::lookup(entry, "react"))) {
                    const DataMap& r = mapOf(react);
                    // Each key of a reaction is the item shown and its value the script that then
                    // plays; "no_interest" names no item, so it gets no edge.
                    for (const auto& item :
                         mapOf(engine::lookup(reactions, engine::lookup(r, "name").asString())))
                        if (item.first != "no_interest")
                            played(node, item.second.asString(), "show " + item.first + " to " + id,
                                   {placed, engine::lookup(r, "conds")});
                }
            }
            const DataList checks = listOf(load(path + "_check.xml"));
            // Within this loop `area` is one entry of the scene's check file and hides the area of
            // path.xml.
            for (const DataValue& area : checks) {
                const DataMap& a = mapOf(area);
                for (const DataValue& tag : listOf(engine::lookup(a, "tag"))) {
                    const DataMap& t = mapOf(tag);
                    played(node, engine::lookup(t, "name").asString(), "investigate",
                           {engine::lookup(a, "conds"), engine::lookup(t, "conds")});
                }
            }
        }
    }

    // The map: a tag for each area, closed while one of its condition lists holds.
    body << "  \"map\" [shape=folder, style=filled, fillcolor=lightblue, label=\"map\"];\n";
    const DataMap& arrivals = mapOf(engine::lookup(paths, "main_street"));
    for (const DataValue& tag : tags) {
        const DataMap& t = mapOf(tag);
        const std::string area = engine::lookup(t, "path").asString();
        std::string closed;
        // The lists are alternatives, while the conditions inside one list must hold together. Two
        // lists give "closed while c1_wax=1" and, on the next line, "or while basic.case=2".
        for (const DataValue& conds : listOf(engine::lookup(t, "isClosed")))
            closed += (closed.empty() ? "\nclosed while " : "\nor while ") + readable(conds);
        std::string label = MapSelection::captionFor(t, 0);
        // Only the caption is flattened to one line; the line breaks in `closed` are added
        // afterwards and stay.
        std::replace(label.begin(), label.end(), '\n', ' ');
        ways.push_back("\"map\" -> " +
                       quote("loc:" + area + "/" + engine::lookup(arrivals, area).asString()) +
                       " [label=" + quote(label + closed) + ", color=steelblue];");
    }

    // Entry situations and the scripts that change the story, by case.
    std::map<int, std::vector<std::string>> clusters;
    std::vector<std::string> links;
    std::set<std::string> flags;
    for (size_t i = 0; i < entries.size(); ++i) {
        const DataMap& e = mapOf(entries[i]);
        const DataValue& conds = engine::lookup(e, "conds");
        int areaCode = -1, sceneCode = -1;
        std::string selects;
        for (const DataValue& v : listOf(conds)) {
            const Condition c = parse(v.asString());
            // The two place conditions are read crosswise to their names: "event_scene_code" gives
            // the area's code and "basic_area" the scene's. Neither is a story flag, so they must
            // be caught before the general event branch, which would draw scene_code as a flag.
            if (c.section == "event" && c.key == "scene_code") {
                areaCode = c.value;
            } else if (c.section == "basic" && c.key == "area") {
                sceneCode = c.value;
            } else if (c.section == "event") {
                flags.insert(c.key);
                links.push_back(
                    quote("flag:" + c.key) + " -> " + quote("entry:" + std::to_string(i)) +
                    " [style=dotted, arrowhead=empty, label=" + quote("=" + std::to_string(c.value)) + "];");
            }
        }
        // Nodes are named by position in the list, so two entries that play the same script stay
        // separate.
        const std::string node = "entry:" + std::to_string(i);
        const std::string script = engine::lookup(e, "tag").asString();
        const std::string with =
            engine::lookup(e, "g").isNull() ? "" : "\nwith " + engine::lookup(e, "g").asString();
        // Only an explicit "basic_case" places an entry here, because no flag has a case yet; the
        // others go under "any case".
        clusters[caseOf(conds)].push_back(
            quote(node) + " [shape=ellipse, style=filled, fillcolor=palegreen, label=" +
            quote("on arrival: " + script + with + "\nif " + readable(conds)) + "];");
        // A code the entry does not name stays -1, and without a location for the pair the entry
        // is drawn with no edge leading to it.
        auto where = locationOfCodes.find({areaCode, sceneCode});
        if (where != locationOfCodes.end())
            links.push_back(quote(where->second) + " -> " + quote(node) + " [color=darkgreen];");
        // The script of an entry is drawn even if it changes nothing. It must join the set first,
        // or the call below would ignore it.
        changing.insert(script);
        played(node, script, "plays", {conds});
    }
    // The cases each script plays in: from the conditions it is played under, an answer in those
    // of the script that asks; then once more, now knowing in which case each flag is set.
    std::map<std::string, std::set<int>> casesOf;
    std::map<std::string, int> flagCases;
    // The one cluster a script is drawn in: cases {-1, 2} give 2, while {1, 2} give -1, "any
    // case", because the script belongs to neither alone.
    auto clusterOf = [&](const std::string& script) {
        std::set<int> cases = casesOf[script];
        if (cases.size() > 1) cases.erase(-1);  // what plays it under no case says nothing
        return cases.size() == 1 ? *cases.begin() : -1;
    };
    // Say a script in case 1 sets c1_wax and another is played under "event_c1_wax:1" alone. The
    // first round puts the second script under -1 and ends by noting c1_wax as case 1; the second
    // round starts afresh and puts it in case 1.
    for (int round = 0; round < 2; ++round) {
        casesOf.clear();
        for (const auto& kv : playedUnder)
            for (const std::vector<DataValue>& lists : kv.second) {
                // Lists that name two different cases never hold together (a person placed in one
                // case does not speak the lines of another).
                std::set<int> named, byFlags{-1};
                for (const DataValue& conds : lists) {
                    const int kase = caseOf(conds);
                    if (kase >= 0) named.insert(kase);
                    byFlags.insert(caseOf(conds, flagCases));
                }
                if (named.size() > 1) continue;
                // A case named outright beats anything the flags suggest.
                casesOf[kv.first].insert(named.empty() ? *byFlags.rbegin() : *named.begin());
            }
        // Hands the cases of an asking script on to the scripts its answers lead to, until nothing
        // new arrives. The insertion stands left of the `||` so that it runs for each case even
        // once `grew` is true.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& kv : answers) {
                if (!casesOf.count(kv.first)) continue;
                const std::set<int> cases = casesOf[kv.first];
                for (const auto& a : kv.second)
                    if (changing.count(a.second))
                        for (int kase : cases) grew = casesOf[a.second].insert(kase).second || grew;
            }
        }
        for (const auto& kv : casesOf)
            for (const DataValue& step : listOf(engine::lookup(scripts, kv.first)))
                if (step.asString().compare(0, 8, "event_d:") == 0 && clusterOf(kv.first) >= 0)
                    flagCases.emplace(step.asString().substr(8), clusterOf(kv.first));
    }
    for (const std::string& script : changing) {
        if (!casesOf.count(script)) continue;  // nothing plays it
        std::string gives;
        for (const DataValue& step : listOf(engine::lookup(scripts, script))) {
            const std::string s = step.asString();
            // A step without a colon is all name with an empty argument; "event_is:wax" gives
            // "event_is" and "wax".
            const size_t colon = s.find(':');
            const std::string name = s.substr(0, colon),
                              arg = colon == std::string::npos ? "" : s.substr(colon + 1);
            const std::string from = quote("script:" + script);
            if (name == "event_d") {
                // Adding the flag here gives it a node even when no entry situation tests it.
                flags.insert(arg);
                links.push_back(from + " -> " + quote("flag:" + arg) + " [label=\"sets\"];");
            } else if (name == "event_is" || name == "event_rs") {
                gives += "\ngives " + arg;
            } else if (name == "event_tp") {
                // The argument is compared with the last part of each scene path, so "office"
                // matches a path ending in "/office", and every location that matches gets an
                // edge.
                for (const auto& loc : locationOfPath)
                    if (loc.second.substr(loc.second.rfind('/') + 1) == arg)
                        links.push_back(from + " -> " + quote(loc.second) +
                                        " [label=\"travels\", color=gray40];");
            } else if (name == "event_case_end") {
                links.push_back(from + " -> " + quote("loc:police_station/office") +
                                " [label=\"case ends\", color=red];");
            } else if (name == "event_end") {
                links.push_back(from + " -> \"ending\" [color=red];");
            }
        }
        // Answers that lead to a script outside the set are left out, as that script has no node.
        for (const auto& a : answers[script])
            if (changing.count(a.second))
                links.push_back(quote("script:" + script) + " -> " + quote("script:" + a.second) +
                                " [label=" + quote("answer: " + a.first) + "];");
        clusters[clusterOf(script)].push_back(quote("script:" + script) +
                                              " [shape=note, label=" + quote(script + gives) + "];");
    }
    for (const std::string& flag : flags) {
        // A flag sits with the case of the first script that sets it.
        int kase = -1;
        // Scripts are tried in name order, and one that belongs to no single case leaves kase at
        // -1, so the search goes on. A flag that is tested but set by none of them ends under "any
        // case".
        for (const auto& kv : casesOf)
            for (const DataValue& step : listOf(engine::lookup(scripts, kv.first)))
                if (kase < 0 && step.asString() == "event_d:" + flag) kase = clusterOf(kv.first);
        clusters[kase].push_back(quote("flag:" + flag) +
                                 " [shape=diamond, style=filled, fillcolor=mistyrose, label=" + quote(flag) +
                                 "];");
    }
    // The map is sorted by case, so "any case" (-1) comes first and the numbered cases follow in
    // order.
    for (const auto& kv : clusters) {
        body << "  subgraph " << quote("cluster_case_" + std::to_string(kv.first))
             << " {\n    label=" << quote(kv.first < 0 ? "any case" : "case " + std::to_string(kv.first))
             << "; style=filled; color=gray95;\n";
        for (const std::string& line : kv.second) body << "    " << line << "\n";
        body << "  }\n";
    }
    body << "  \"ending\" [shape=doubleoctagon, style=filled, fillcolor=gold];\n";
    // Edges come after all clusters and outside them: Graphviz puts a node into the cluster where
    // it is mentioned, so an edge written inside one would pull both its ends in.
    for (const std::string& line : ways) body << "  " << line << "\n";
    for (const std::string& line : plays) body << "  " << line << "\n";
    for (const std::string& line : links) body << "  " << line << "\n";
    return "digraph story {\n  rankdir=LR; compound=true; node [fontname=\"sans\", fontsize=10];\n"
           "  edge [fontname=\"sans\", fontsize=9];\n" +
           body.str() + "}\n";
}

// Returns true on success; on failure it returns false and writes the reason to `error`, which
// must not be null. The ending of the path chooses the format: "story.svg" gives "svg".
bool StoryGraph::draw(const std::string& path, std::string* error) {
    const std::string text = dot();
    const size_t dotAt = path.rfind('.');
    const std::string format = dotAt == std::string::npos ? "" : path.substr(dotAt + 1);
    if (format == "dot" || format == "gv") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing first flushes the buffer, so a failed write, like a failed open, shows in the
        // stream's state below.
        out.close();
        if (!out) *error = "cannot write " + path;
        return bool(out);
    }
    // The empty case needs its own test, since all_of is true for no characters. The
    // letters-and-digits rule also refuses a dot that belongs to a folder: "out.d/story" would
    // give the format "d/story".
    if (format.empty() ||
        !std::all_of(format.begin(), format.end(), [](unsigned char c) { return std::isalnum(c); })) {
        *error = path + " names no picture format (.svg, .png, .pdf, or .dot for the graph itself)";
        return false;
    }
    // Graphviz reads the graph on its standard input; the file name goes to it as one argument.
    int input[2];
    if (::pipe(input) != 0) {
        *error = std::string("cannot run dot: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = ::fork();
    // The child makes the pipe's read end its standard input and closes both original descriptors.
    // If it kept the write end open, dot would never see the end of its input.
    if (pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[0]);
        ::close(input[1]);
        const std::string type = "-T" + format;
        ::execlp("dot", "dot", type.c_str(), "-o", path.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails. _Exit leaves without running the exit handlers or
        // flushing the output buffers copied from the parent, and 127 is the status the parent
        // looks for below.
        std::_Exit(127);
    }
    ::close(input[0]);
    if (pid < 0) {
        ::close(input[1]);
        *error = std::string("cannot run dot: ") + std::strerror(errno);
        return false;
    }
    // If dot ends before reading the whole graph, writing to the pipe would raise SIGPIPE and kill
    // this program. Ignored, it becomes a failed write that ends the loop; the former handler is
    // put back afterwards.
    void (*previous)(int) = ::signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so `done` moves on by what was accepted. An
        // interrupted write is tried again; other errors stop the loop and leave the verdict to
        // dot's exit status.
        const ssize_t n = ::write(input[1], text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(input[1]);
    ::signal(SIGPIPE, previous);
    // The write end must be closed before this wait: dot reads until the end of its input, and
    // both processes would otherwise wait for each other.
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        *error = "Graphviz's dot is not installed (Debian: apt-get install graphviz)";
        return false;
    }
    // A child killed by a signal has no exit status, so WIFEXITED is tested before the status is
    // read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "dot could not draw " + path;
        return false;
    }
    return true;
}
