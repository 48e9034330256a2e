// The lines the player has read, in any slot and any earlier run: skipping goes through these
// and stops at the first line not read yet. Kept in the save folder as "read_lines.xml", a
// dictionary from script key to the list of its steps read; each line read for the first time
// is stored at once.
#pragma once

#include <string>

class ReadLines {
public:
    static constexpr const char* kFileName = "read_lines.xml";

    static bool isRead(const std::string& scriptKey, int step);
    /// True when the line was new (and its record written, or the player told why not).
    static bool markRead(const std::string& scriptKey, int step);
    /// Forgets what was loaded, so that the next question reads the file again (a new save
    /// folder, a test starting afresh).
    static void reset();
};
