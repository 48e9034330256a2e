// Stored values as JSON.
#include "engine/files/DataValueJson.h"

#include <cmath>

namespace engine {

namespace {

/// `where` is kept up only when someone asks for it.
nlohmann::json convert(const DataValue& value, const NonFiniteReal& onNonFinite, const std::string& where) {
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
            if (std::isfinite(d)) return d;
            if (onNonFinite) onNonFinite(value, where);
            return nullptr;
        }
        case DataValue::Type::STRING:
            return value.asString();
        case DataValue::Type::LIST: {
            nlohmann::json out = nlohmann::json::array();
            const DataList& list = value.asList();
            for (size_t i = 0; i < list.size(); ++i)
                out.push_back(
                    convert(list[i], onNonFinite, onNonFinite ? where + "[" + std::to_string(i) + "]" : ""));
            return out;
        }
        case DataValue::Type::MAP: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, item] : value.asMap())
                out[key] = convert(item, onNonFinite, onNonFinite ? where + "." + key : "");
            return out;
        }
    }
    return nullptr;
}

}  // namespace

nlohmann::json toJson(const DataValue& value, const NonFiniteReal& onNonFinite) {
    return convert(value, onNonFinite, "$");
}

}  // namespace engine
