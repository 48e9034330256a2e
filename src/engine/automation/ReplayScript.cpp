// Replay file grammar.
#include "engine/automation/ReplayScript.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Utf8.h"
#include "engine/files/WholeFile.h"
#include "engine/input/ControllerKeys.h"

namespace engine {

namespace {

// Translates between replay text and ReplayAction values, one action a line. parse peels off words
// from the left with firstWord (frame, action name, arguments) and checks the arguments by kind;
// format writes the same shape back. load puts file reading in front of parse, and confineOutputs
// is a separate pass over the parsed list that limits where screenshots and dumps may be written.
// Errors come back as a message with the file name, and parse leaves no partial list behind.
struct KindName {
    ReplayAction::Kind kind;
    const char* name;
};

// Used in both directions: parse searches by name, nameOf by kind. A kind without an entry could
// not be read and would be written as "?".
const KindName kKinds[] = {
    {ReplayAction::Kind::TAP, "tap"},           {ReplayAction::Kind::DOWN, "down"},
    {ReplayAction::Kind::MOVE, "move"},         {ReplayAction::Kind::UP, "up"},
    {ReplayAction::Kind::KEY, "key"},           {ReplayAction::Kind::BUTTON, "button"},
    {ReplayAction::Kind::TAP_TEXT, "tap-text"}, {ReplayAction::Kind::SCREENSHOT, "screenshot"},
    {ReplayAction::Kind::DUMP, "dump"},
};

// Carriage returns count as blanks, so files with Windows line ends read the same: " 12 tap 5 6\r"
// gives "12 tap 5 6".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

/// Splits off the first word of `s` (after trimming); `rest` is what follows, trimmed.
std::string firstWord(const std::string& s, std::string* rest) {
    std::string t = trim(s);
    size_t sp = t.find_first_of(" \t");
    if (sp == std::string::npos) {
        *rest = "";
        return t;
    }
    *rest = trim(t.substr(sp));
    // "12 tap-text Start the game" gives "12" and leaves "tap-text Start the game"; blanks inside
    // the rest are kept, which titles and file names rely on.
    return t.substr(0, sp);
}

bool parseFloat(const std::string& word, float* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(word.c_str(), &end);
    // The whole word must be a number: "12px" stops at the p, and "1e99" sets errno because it
    // overflows a float. strtof reads "nan" and "inf" without an error, so isfinite has to turn
    // them away.
    if (errno != 0 || end == word.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool parseFrame(const std::string& word, unsigned int* out) {
    // Nine digits at most, so the largest value, 999999999, fits an unsigned int and strtoul
    // cannot overflow. The digit check below also refuses the signs that strtoul would accept.
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    *out = unsigned(std::strtoul(word.c_str(), nullptr, 10));
    return true;
}

std::string formatFloat(float v) {
    char buffer[32];
    // Nine significant digits bring a float back to exactly the same value: 0.1f is written as
    // 0.100000001, while 100.5 stays "100.5".
    std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
    return buffer;
}

}  // namespace

const char* ReplayScript::nameOf(ReplayAction::Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// Written as a comment line, "# seed 42", which parse picks out of the other comments.
std::string ReplayScript::formatSeed(uint32_t seed) {
    return "# seed " + std::to_string(seed);
}

// All or nothing: the list is emptied at the start and again on failure. seed and hasSeed may be
// null; seed is written just when a valid seed line is found, so the caller's value stands
// otherwise. If there are several such lines, the last one counts.
bool ReplayScript::parse(const std::string& text, const std::string& fileName,
                         std::vector<ReplayAction>* actions, std::string* error, uint32_t* seed,
                         bool* hasSeed) {
    actions->clear();
    if (hasSeed) *hasSeed = false;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    unsigned int lastFrame = 0;
    // Returns false in every case, so a check can report, empty the list and leave in one
    // statement.
    auto fail = [&](const std::string& reason) {
        *error = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
        actions->clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (raw.size() > kMaxLineBytes)
            return fail("a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (firstInvalidUtf8(raw) != std::string::npos) return fail("text that is not UTF-8");
        std::string line = trim(raw);
        if (line.empty()) continue;
        if (line[0] == '#') {
            std::string rest;
            std::string word = firstWord(trim(line.substr(1)), &rest);
            unsigned long long value = 0;
            // Ten digits cannot overflow the 64-bit value, so the comparison is exact: 4294967295
            // is taken, 4294967296 is not. A seed line that does not pass is skipped like any
            // other comment.
            if (word == "seed" && !rest.empty() && rest.size() <= 10 &&
                rest.find_first_not_of("0123456789") == std::string::npos &&
                (value = std::strtoull(rest.c_str(), nullptr, 10)) <= 0xFFFFFFFFull) {
                if (seed) *seed = uint32_t(value);
                if (hasSeed) *hasSeed = true;
            }
            continue;
        }
        std::string rest;
        std::string frameWord = firstWord(line, &rest);
        ReplayAction action;
        action.line = lineNumber;
        if (!parseFrame(frameWord, &action.frame))
            return fail("frame \"" + frameWord + "\" is not a frame number");
        // Equal frames are allowed and keep their file order. Falling ones are refused because
        // ReplayRunner::applyFrame stops at the first action of a later frame and would hold back
        // an earlier one behind it.
        if (action.frame < lastFrame)
            return fail("frame " + std::to_string(action.frame) + " comes after frame " +
                        std::to_string(lastFrame));
        std::string args;
        std::string name = firstWord(rest, &args);
        if (name.empty()) return fail("no action after the frame number");
        const KindName* kind = nullptr;
        for (const KindName& k : kKinds)
            if (name == k.name) kind = &k;
        if (!kind) return fail("unknown action \"" + name + "\"");
        action.kind = kind->kind;
        switch (action.kind) {
            case ReplayAction::Kind::TAP:
            case ReplayAction::Kind::DOWN:
            case ReplayAction::Kind::MOVE:
            case ReplayAction::Kind::UP: {
                std::string more;
                std::string xWord = firstWord(args, &more);
                std::string extra;
                std::string yWord = firstWord(more, &extra);
                // Missing numbers end here too, since parseFloat refuses an empty word: "12 tap
                // 40" has no Y and fails.
                if (!parseFloat(xWord, &action.point.x) || !parseFloat(yWord, &action.point.y))
                    return fail(name + " needs two numbers X Y");
                if (!extra.empty()) return fail("unexpected \"" + extra + "\" after " + name + " X Y");
                break;
            }
            case ReplayAction::Kind::KEY:
            case ReplayAction::Kind::BUTTON: {
                std::string more;
                action.text = firstWord(args, &more);
                std::string extra;
                std::string state = firstWord(more, &extra);
                if (action.text.empty()) return fail(name + " needs a " + name + " name");
                // Checked while reading, so a wrong button name fails before the run starts
                // instead of in the middle of it.
                if (action.kind == ReplayAction::Kind::BUTTON && ControllerKeys::keyOf(action.text).empty())
                    return fail("\"" + action.text + "\" is not a controller button with a key");
                if (state != "down" && state != "up")
                    return fail(name + " needs \"down\" or \"up\" after the name");
                if (!extra.empty())
                    return fail("unexpected \"" + extra + "\" after " + name + " NAME " + state);
                action.keyDown = state == "down";
                break;
            }
            case ReplayAction::Kind::TAP_TEXT:
            case ReplayAction::Kind::SCREENSHOT:
            case ReplayAction::Kind::DUMP:
                if (args.empty())
                    return fail(name + (action.kind == ReplayAction::Kind::TAP_TEXT ? " needs a title"
                                                                                    : " needs a file"));
                // The whole rest of the line is taken, so a title or file name may contain spaces
                // and needs no quotes.
                action.text = args;
                break;
        }
        lastFrame = action.frame;
        actions->push_back(action);
    }
    return true;
}

// The path serves as the file name in parse's messages too. If the file cannot be read, parse is
// not reached and the list is left as it was.
bool ReplayScript::load(const std::string& path, std::vector<ReplayAction>* actions, std::string* error,
                        uint32_t* seed, bool* hasSeed) {
    std::string text, why;
    if (!readWholeFile(path, &text, &why)) {
        *error = path + ": cannot read the replay file (" + why + ")";
        return false;
    }
    return parse(text, path, actions, error, seed, hasSeed);
}

// Rewrites each output path to an absolute one under folder, and fails on the first that lies
// elsewhere. Actions before that one already have their new paths by then, so the list should not
// be used after a failure.
bool ReplayScript::confineOutputs(std::vector<ReplayAction>* actions, const std::string& fileName,
                                  const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty folder means the current directory.
    fs::path root = fs::absolute(folder.empty() ? "." : folder, ec).lexically_normal();
    if (root.filename().empty()) root = root.parent_path();  // "/work/" is "/work"
    // The folder must exist: canonical fails otherwise, and the error left in ec makes the check
    // below refuse each path.
    const fs::path realRoot = fs::canonical(root, ec);
    for (ReplayAction& action : *actions) {
        if (action.kind != ReplayAction::Kind::SCREENSHOT && action.kind != ReplayAction::Kind::DUMP)
            continue;
        // A dump to "-" is not treated as a path and keeps its text; a screenshot named "-" is an
        // ordinary file in the folder.
        if (action.kind == ReplayAction::Kind::DUMP && action.text == "-") continue;
        const fs::path asked(action.text);
        const fs::path target = (asked.is_absolute() ? asked : root / asked).lexically_normal();
        // Inside by its name, and by where it really is: a bug report unpacked from an archive may
        // hold links, to another folder or to a device.
        const fs::path relative = target.lexically_relative(root);
        // With root /work, "out/../a.png" becomes /work/a.png and passes, while "../a.png" becomes
        // /a.png, whose relative path starts with "..". Whole path parts are compared, so a file
        // named "..a.png" is accepted. The folder itself, ".", is no file to write.
        bool inside = !ec && !relative.empty() && *relative.begin() != ".." && relative != ".";
        if (inside) {
            std::error_code linkError;
            // weakly_canonical follows links in the part that exists, so the output file need not
            // be there yet. If /work/out is a link to /tmp, "out/a.png" passes by name but really
            // is /tmp/a.png and is refused.
            const fs::path back = fs::weakly_canonical(target, linkError).lexically_relative(realRoot);
            inside = !linkError && !back.empty() && *back.begin() != ".." && back != ".";
        }
        if (!inside) {
            *error = fileName + ":" + std::to_string(action.line) + ": " + nameOf(action.kind) + " " +
                     action.text + " is outside " + root.string() + ", the only folder a replay writes in";
            return false;
        }
        // Stored as an absolute path, so a later change of the working directory does not move the
        // output.
        action.text = target.string();
    }
    return true;
}

// The reverse of parse for one action, without a line end: a key pressed at frame 120 gives "120
// key NAME down". action.line is not written, since parse counts lines itself.
std::string ReplayScript::format(const ReplayAction& action) {
    std::string line = std::to_string(action.frame) + " " + nameOf(action.kind);
    switch (action.kind) {
        case ReplayAction::Kind::TAP:
        case ReplayAction::Kind::DOWN:
        case ReplayAction::Kind::MOVE:
        case ReplayAction::Kind::UP:
            line += " " + formatFloat(action.point.x) + " " + formatFloat(action.point.y);
            break;
        case ReplayAction::Kind::KEY:
        case ReplayAction::Kind::BUTTON:
            line += " " + action.text + (action.keyDown ? " down" : " up");
            break;
        // Titles and file names go out as they are, since parse takes the rest of the line for
        // these kinds.
        default:
            line += " " + action.text;
            break;
    }
    return line;
}

}  // namespace engine
