// A whole file's bytes, read only up to a bound, for the readers of this folder. (Once the engine
// core builds here, FileUtils' own reads take its place.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// False, with the reason in `problem` (when given), when the file cannot be opened or read, or
/// holds more than `most` bytes.
bool readFileBytes(const std::string& fullPath, size_t most, std::vector<uint8_t>* out,
                   std::string* problem = nullptr);

}  // namespace engine
