/*
 * Turns actions and outcomes into the JSON that passes between the search and its workers, reads
 * it back, and words an action for reports. Writing and reading share one table of kind names, so
 * a kind comes back as it went out, and an outcome converts its list of actions through their own
 * functions. Reading is lenient: a missing field takes a default, so an empty object gives an
 * arrival, while a field of the wrong type makes the JSON library throw.
 */
#include "StoryAction.h"

namespace {

// Indexed by the value of StoryAction::Kind, so the names must stay in the order of the enum.
const char* const kKindNames[] = {"arrive",   "talk", "investigate", "door",
                                  "walk-out", "map",  "tip",         "discard"};

StoryAction::Kind kindNamed(const std::string& name) {
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) return StoryAction::Kind(i);
    // An unknown name, or none, reads as an arrival.
    return StoryAction::Kind::ARRIVE;
}

}  // namespace

std::string StoryAction::label() const {
    std::string out = kKindNames[int(kind)];
    switch (kind) {
        case Kind::TALK:
            out += " " + target + (stuff.empty() ? "" : " showing " + stuff);
            break;
        case Kind::INVESTIGATE:
        case Kind::DOOR:
        case Kind::WALK_OUT:
            out += " " + target;
            break;
        case Kind::TIP:
            out += " " + std::to_string(index);
            break;
        case Kind::DISCARD:
            out += " " + stuff;
            break;
        case Kind::ARRIVE:
        case Kind::MAP:
            break;
    }
    if (!choices.empty()) {
        out += " [choosing";
        // Choices are stored from 0 and shown from 1: {0, 2} reads " [choosing 1, 3]".
        for (size_t i = 0; i < choices.size(); ++i) out += (i ? ", " : " ") + std::to_string(choices[i] + 1);
        out += "]";
    }
    return out;
}

nlohmann::json StoryAction::toJson() const {
    return {{"kind", kKindNames[int(kind)]},
            {"target", target},
            {"stuff", stuff},
            {"index", index},
            {"script", script},
            {"quiet", quiet},
            {"choices", choices}};
}

StoryAction StoryAction::fromJson(const nlohmann::json& j) {
    StoryAction a;
    a.kind = kindNamed(j.value("kind", ""));
    a.target = j.value("target", "");
    a.stuff = j.value("stuff", "");
    a.index = j.value("index", -1);
    a.script = j.value("script", "");
    a.quiet = j.value("quiet", false);
    a.choices = j.value("choices", std::vector<int>());
    return a;
}

nlohmann::json StoryOutcome::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const StoryAction& a : actions) list.push_back(a.toJson());
    return {{"ok", ok},
            {"stalled", stalled},
            {"note", note},
            {"ending", ending},
            {"slot", slot},
            {"choices", choices},
            {"alternatives", alternatives},
            {"scripts", scripts},
            {"answers", answers},
            {"actions", list},
            {"neutral", neutral}};
}

StoryOutcome StoryOutcome::fromJson(const nlohmann::json& j) {
    StoryOutcome o;
    // Missing, this reads as false although a new StoryOutcome starts out true, so an incomplete
    // answer does not pass for a success.
    o.ok = j.value("ok", false);
    o.stalled = j.value("stalled", false);
    o.note = j.value("note", "");
    o.ending = j.value("ending", false);
    o.slot = j.value("slot", "");
    o.choices = j.value("choices", std::vector<int>());
    o.alternatives = j.value("alternatives", std::vector<std::vector<int>>());
    o.scripts = j.value("scripts", std::vector<std::string>());
    o.answers = j.value("answers", std::vector<std::string>());
    for (const auto& a : j.value("actions", nlohmann::json::array()))
        o.actions.push_back(StoryAction::fromJson(a));
    o.neutral = j.value("neutral", false);
    return o;
}
