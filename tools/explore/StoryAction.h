// What the explorer can do in the story, as a player would, and what one attempt found. Both
// travel between the search and its worker processes as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct StoryAction {
    enum class Kind {
        ARRIVE,       // continue the save and let its location's entry script play
        TALK,         // walk up to a person and talk, showing `stuff` when it is set
        INVESTIGATE,  // investigate the check area `index`
        DOOR,         // go through the open door `index`
        WALK_OUT,     // walk out past the end `target` ("left" or "right")
        MAP,          // open the map and take one of its open tags (the first choice)
        TIP,          // touch the hero and ask tip `index` (1 "Current situation", 2 "What's next")
        DISCARD       // throw one piece of the evidence `stuff` away
    };
    Kind kind = Kind::ARRIVE;
    std::string target;  // the person's id, the area's script key, the door's destination
    std::string stuff;
    int index = -1;
    /// The script a talk or an investigation plays, as the game picks it; `quiet` when none of
    /// its steps is an event, so that playing it cannot change a stored value.
    std::string script;
    bool quiet = false;
    /// The answers (and the map tag) chosen, in the order the run meets them, from the arrival on.
    std::vector<int> choices;

    /// "talk vintner showing cellar_key", "map 2", "answer 1 ..." as reports show it.
    std::string label() const;
    nlohmann::json toJson() const;
    static StoryAction fromJson(const nlohmann::json& j);
};

/// What one attempt of an action found: the save it left, the ending if it played, what played.
struct StoryOutcome {
    bool ok = true;        // false: the action could not be carried out (`note` says why)
    bool stalled = false;  // the story itself stopped: a script that never ends, no way to the menu
    std::string note;
    bool ending = false;                         // the ending played
    std::string slot;                            // the slot file afterwards ("" when there is none)
    std::vector<int> choices;                    // every choice made
    std::vector<std::vector<int>> alternatives;  // choice lists of the branches not taken
    std::vector<std::string> scripts;            // script keys that played
    std::vector<std::string> answers;            // "question:answer script" chosen
    /// For an arrival that changed nothing: what the player can do there.
    std::vector<StoryAction> actions;
    bool neutral = false;  // the arrival changed no stored value and stayed put

    nlohmann::json toJson() const;
    static StoryOutcome fromJson(const nlohmann::json& j);
};
