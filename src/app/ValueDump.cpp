// The stored values in the state dump (see ValueDump.h).
#include "app/ValueDump.h"

#include "data/DataManager.h"
#include "engine/automation/StateDump.h"
#include "engine/files/DataValueJson.h"

using engine::DataValue;

void ValueDump::registerSection() {
    engine::StateDump::setSection("values", [] { return describe(); });
}

nlohmann::json ValueDump::describe() {
    // Read the stores directly: asking DataManager::getInstance() here would create the
    // instance (and load files) merely because a dump was taken.
    return {{"slot", DataManager::curData},
            {"global", engine::toJson(DataValue(DataManager::_globalValue))},
            {"independent", engine::toJson(DataValue(DataManager::_independentValue))}};
}
