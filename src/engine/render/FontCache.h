// Fonts by full path and pixel size, opened once; a face that failed to open is not retried.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

class Font;

class FontCache {
public:
    /// Opens an autoreleased face at a pixel size; null when it cannot be read. The cache retains it.
    using Loader = std::function<Font*(const std::string& fullPath, int pixelSize)>;

    Font* get(const std::string& fullPath, int pixelSize, const Loader& loader);
    size_t size() const { return fonts_.size(); }
    void clear();

private:
    using Key = std::pair<std::string, int>;
    std::map<Key, RefPtr<Font>> fonts_;
    std::set<std::string> failed_;
};

}  // namespace engine
