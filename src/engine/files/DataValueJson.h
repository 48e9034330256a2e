// Stored values as JSON, for the state dump and the property-list tool.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/files/DataValue.h"

namespace engine {

/// Called for a real with no JSON form (infinite or not a number), with where it stands: "$" for
/// the value itself, then ".key" and "[index]" steps. It may throw; if it returns, the real
/// becomes null.
using NonFiniteReal = std::function<void(const DataValue& real, const std::string& where)>;

/// `value` as JSON: maps become objects, lists arrays, nothing null, and the rest their own kind.
/// Without `onNonFinite`, reals with no JSON form become null.
nlohmann::json toJson(const DataValue& value, const NonFiniteReal& onNonFinite = nullptr);

}  // namespace engine
