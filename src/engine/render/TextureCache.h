// Textures by full path, loaded once. A path that failed to load is remembered, so a missing
// picture is reported once and not retried every frame.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"

namespace engine {

class Texture;

class TextureCache {
public:
    /// Makes an autoreleased texture from a file; null when it cannot be read. The cache retains it.
    using Loader = std::function<Texture*(const std::string& fullPath)>;

    /// The cached texture, or the loader's result (cached), or null for a path that failed.
    Texture* get(const std::string& fullPath, const Loader& loader);
    bool contains(const std::string& fullPath) const { return textures_.count(fullPath) != 0; }
    size_t size() const { return textures_.size(); }
    /// Drops the cache's references; textures still in use live on with their users.
    void clear();

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

}  // namespace engine
