// Reading data whose shape is not trusted (the tools that check and explore any data folder): a
// value that is not the map or list asked for reads as an empty one.
#pragma once

#include "engine/files/DataValue.h"

namespace engine {

inline const DataMap& mapOf(const DataValue& v) {
    static const DataMap empty;
    return v.getType() == DataValue::Type::MAP ? v.asMap() : empty;
}

inline const DataList& listOf(const DataValue& v) {
    static const DataList empty;
    return v.getType() == DataValue::Type::LIST ? v.asList() : empty;
}

}  // namespace engine
