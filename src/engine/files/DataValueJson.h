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

/// JSON text as stored values that a property list holds exactly as they are: objects become
/// maps, arrays lists, and the rest their own kind. False with a reason in `error` (where it
/// stands, as "$.key[2]", or the line) for text that is not JSON, a null, an integer beyond 64
/// bits, a number beyond a double, text a property list cannot hold (Plist::findUnwritableText)
/// or nesting deeper than the property-list reader takes (Plist::kMaxDepth).
bool fromJson(const std::string& text, DataValue* out, std::string* error);

}  // namespace engine
