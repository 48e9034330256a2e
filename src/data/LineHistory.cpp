// The lines said, in the slot values.
#include "data/LineHistory.h"

#include "data/DataManager.h"

namespace {

// Keeps the lines said as a list inside the current slot's independent values, with no copy of its
// own, so replacing those values replaces the history too. Adding and rewriting work on the stored
// list itself, while reading looks the list up and converts each entry into a Line. Nothing here
// writes a file.
const char* const kList = "said";

engine::DataList& stored() {
    return DataManager::_independentValue[LineHistory::kSection].asMap()[kList].asList();
}

LineHistory::Line fromValue(const engine::DataValue& value) {
    const engine::DataMap& map = value.asMap();
    return LineHistory::Line{engine::lookup(map, "key").asString(), engine::lookup(map, "step").asInt(),
                             engine::lookup(map, "who").asString(), engine::lookup(map, "text").asString()};
}

engine::DataValue toValue(const LineHistory::Line& line) {
    engine::DataMap map;
    map["key"] = line.scriptKey;
    map["step"] = line.step;
    map["who"] = line.speaker;
    map["text"] = line.text;
    return engine::DataValue(std::move(map));
}

}  // namespace

void LineHistory::add(const Line& line) {
    engine::DataList& list = stored();
    list.push_back(toValue(line));
    // The size test keeps end() - kKept inside the list. With 301 entries the range covers just
    // the oldest one.
    if (list.size() > size_t(kKept)) list.erase(list.begin(), list.end() - kKept);
}

std::vector<LineHistory::Line> LineHistory::lines() {
    std::vector<Line> lines;
    const engine::DataValue& section = engine::lookup(DataManager::_independentValue, kSection);
    for (const engine::DataValue& value : engine::lookup(section.asMap(), kList).asList())
        lines.push_back(fromValue(value));
    return lines;
}

void LineHistory::rewrite(const std::function<void(Line&)>& change) {
    for (engine::DataValue& value : stored()) {
        Line line = fromValue(value);
        // The callback edits a converted copy, so the entry changes only through the assignment
        // that follows.
        change(line);
        value = toValue(line);
    }
}
