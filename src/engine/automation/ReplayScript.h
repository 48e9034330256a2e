// Replay files: one action a line, `FRAME ACTION ARGS`, applied at the start of frame FRAME;
// blank lines and lines starting with `#` are skipped. Actions:
//   tap X Y | down X Y | move X Y | up X Y   touches at design point X, Y (origin bottom left)
//   key NAME down|up                         a key by name ("a", "space", "return", "escape")
//   button NAME down|up                      a game controller's button by SDL's name ("a", "b",
//                                            "start", "dpleft"), pressing its key (ControllerKeys)
//   tap-text TEXT                            tap the visible, enabled control titled TEXT
//   screenshot FILE | dump FILE              a PNG of the last frame | the state as JSON ("-": stdout)
// Frames never go backwards. The same table writes recordings, so what is written reads back.
// A recording starts with the comment "# seed N": the random seed of the recorded run, which a
// replay uses unless another seed is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct ReplayAction {
    enum class Kind { TAP, DOWN, MOVE, UP, KEY, BUTTON, TAP_TEXT, SCREENSHOT, DUMP };
    unsigned int frame = 0;
    Kind kind = Kind::TAP;
    Vec2 point;
    std::string text;     // key or button name, control title or file
    bool keyDown = true;  // keys and buttons: pressed
    int line = 0;         // where it came from, for messages
};

class ReplayScript {
public:
    /// Longer lines make the file malformed (no action needs more).
    static constexpr size_t kMaxLineBytes = 4096;

    /// Parses the text of a replay file; false with "NAME:LINE: reason" in `error`. `seed`, when
    /// given, receives the seed of a "# seed N" comment (and `hasSeed` whether there was one).
    static bool parse(const std::string& text, const std::string& fileName,
                      std::vector<ReplayAction>* actions, std::string* error, uint32_t* seed = nullptr,
                      bool* hasSeed = nullptr);
    /// Reads and parses a file; a file that cannot be read (a folder, one larger than
    /// kMaxReadFileBytes) is an error too.
    static bool load(const std::string& path, std::vector<ReplayAction>* actions, std::string* error,
                     uint32_t* seed = nullptr, bool* hasSeed = nullptr);
    /// Recordings travel with bug reports: their screenshots and dumps may write only inside
    /// `folder` ("" for the working directory). Makes each such file's name absolute; false with
    /// "NAME:LINE: reason" in `error` for the first that lies outside (by its name or through a
    /// link).
    static bool confineOutputs(std::vector<ReplayAction>* actions, const std::string& fileName,
                               const std::string& folder, std::string* error);
    /// The comment line that records a seed.
    static std::string formatSeed(uint32_t seed);
    /// One line (without the newline) that parses back to the same action.
    static std::string format(const ReplayAction& action);
    static const char* nameOf(ReplayAction::Kind kind);
};

}  // namespace engine
