// Reading data whose shape is not trusted: a value that is not the map or list asked for reads
// as an empty one, so a damaged file is reported where it is checked rather than crashing.
#pragma once

#include "engine/files/DataValue.h"

namespace check {

inline const engine::DataMap& mapOf(const engine::DataValue& v) {
    static const engine::DataMap empty;
    return v.getType() == engine::DataValue::Type::MAP ? v.asMap() : empty;
}

inline const engine::DataList& listOf(const engine::DataValue& v) {
    static const engine::DataList empty;
    return v.getType() == engine::DataValue::Type::LIST ? v.asList() : empty;
}

}  // namespace check
