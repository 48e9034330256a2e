// The stored values in the state dump (see ValueDump.h).
#include "app/ValueDump.h"

#include <cmath>

#include "data/DataManager.h"
#include "engine/automation/StateDump.h"

using engine::DataValue;

void ValueDump::registerSection() {
    engine::StateDump::setSection("values", [] { return describe(); });
}

nlohmann::json ValueDump::describe() {
    // Read the stores directly: asking DataManager::getInstance() here would create the
    // instance (and load files) merely because a dump was taken.
    return {{"slot", DataManager::curData},
            {"global", toJson(DataValue(DataManager::_globalValue))},
            {"independent", toJson(DataValue(DataManager::_independentValue))}};
}

nlohmann::json ValueDump::toJson(const DataValue& value) {
    switch (value.getType()) {
        case DataValue::Type::NONE:
            return nullptr;
        case DataValue::Type::BOOLEAN:
            return value.asBool();
        case DataValue::Type::INTEGER:
            return value.asInt64();
        case DataValue::Type::FLOAT:
        case DataValue::Type::DOUBLE: {
            const double d = value.asDouble();
            return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(nullptr);
        }
        case DataValue::Type::STRING:
            return value.asString();
        case DataValue::Type::LIST: {
            nlohmann::json out = nlohmann::json::array();
            for (const DataValue& item : value.asList()) out.push_back(toJson(item));
            return out;
        }
        case DataValue::Type::MAP: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, item] : value.asMap()) out[key] = toJson(item);
            return out;
        }
    }
    return nullptr;
}
