// The lines read so far.
#include "data/ReadLines.h"

#include <map>
#include <set>

#include "data/DataManager.h"

namespace {

// Remembers the steps read as one set per script key, shared by the whole process and filled from
// the player file on the first question or mark. A new step enters its set and the complete record
// is then written out at once. After a reset the next call loads the file again.
struct Store {
    bool loaded = false;
    std::map<std::string, std::set<int>> read;
};

Store& store() {
    static Store s;
    return s;
}

Store& loaded() {
    Store& s = store();
    if (s.loaded) return s;
    s.loaded = true;
    for (const auto& [key, steps] : DataManager::getInstance()->readPlayerFile(ReadLines::kFileName))
        for (const engine::DataValue& step : steps.asList()) s.read[key].insert(step.asInt());
    return s;
}

}  // namespace

bool ReadLines::isRead(const std::string& scriptKey, int step) {
    const Store& s = loaded();
    auto it = s.read.find(scriptKey);
    return it != s.read.end() && it->second.count(step) > 0;
}

bool ReadLines::markRead(const std::string& scriptKey, int step) {
    Store& s = loaded();
    // For a step already in the set, second is false, so a line seen again returns before the file
    // is rebuilt.
    if (!s.read[scriptKey].insert(step).second) return false;
    engine::DataMap file;
    for (const auto& [key, steps] : s.read) {
        engine::DataList list;
        for (int n : steps) list.push_back(n);
        file[key] = std::move(list);
    }
    DataManager::getInstance()->writePlayerFile(file, kFileName);
    return true;
}

void ReadLines::reset() {
    store() = Store();
}
