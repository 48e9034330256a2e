// Tagged developer messages on stderr.
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine {

namespace {
// Writes tagged lines to stderr; one mutex guards the quiet flag, the set of lines already said
// and the output.
bool quiet = false;
std::mutex logMutex;
std::set<std::string>& saidLines() {
    static std::set<std::string> lines;
    return lines;
}
}  // namespace

void logLine(const std::string& tag, const std::string& message) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (quiet) return;
    std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
}

void logOnce(const std::string& tag, const std::string& message) {
    {
        // The lock ends with this block because logLine() takes the same mutex, which is not
        // recursive. A line first said while quiet still counts as said.
        std::lock_guard<std::mutex> lock(logMutex);
        if (!saidLines().insert(tag + ": " + message).second) return;
    }
    logLine(tag, message);
}

bool setLogQuiet(bool q) {
    std::lock_guard<std::mutex> lock(logMutex);
    bool previous = quiet;
    quiet = q;
    return previous;
}

}  // namespace engine
