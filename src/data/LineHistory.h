// The lines said in the current game, latest last, with their speakers: what the history panel
// shows. They belong to the save slot (a loaded game brings its own back), in the slot values'
// section "lines", and are written with the slot whenever the story writes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class LineHistory {
public:
    /// How many lines are kept; older ones are dropped.
    static constexpr int kKept = 300;
    static constexpr const char* kSection = "lines";

    struct Line {
        std::string scriptKey;
        int step = 0;  // the text's step in the script
        std::string speaker;
        std::string text;
    };

    static void add(const Line& line);
    static std::vector<Line> lines();
    /// Rewrites every line kept (the language changed): `change` gets each in turn.
    static void rewrite(const std::function<void(Line&)>& change);
};
