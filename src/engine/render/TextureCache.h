// Textures by full path, loaded once. A path that failed to load is remembered, so a missing
// picture is reported once and not retried every frame.
//
// Pictures are large (a location's backdrop and floor take 15 to 25 MiB), so the cache keeps them
// within a byte budget: when it holds more, textures nothing else holds any more are released,
// least recently used first, but never one that the scene shown or the scene before it used, so
// that going back through a door finds its pictures still there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"

namespace engine {

class Texture;

class TextureCache {
public:
    static constexpr size_t kDefaultBudgetBytes = size_t(40) << 20;

    /// Makes an autoreleased texture from a file; null when it cannot be read. The cache retains it.
    using Loader = std::function<Texture*(const std::string& fullPath)>;

    /// The cached texture, or the loader's result (cached), or null for a path that failed.
    /// Either way it counts as used by the current scene.
    Texture* get(const std::string& fullPath, const Loader& loader);
    bool contains(const std::string& fullPath) const { return textures_.count(fullPath) != 0; }
    size_t size() const { return textures_.size(); }
    /// Drops the cache's references; textures still in use live on with their users.
    void clear();

    /// The number of the current scene, for Texture::markUsed.
    unsigned currentScene() const { return scene_; }
    /// Another scene is shown: it becomes the current one, and the cache is trimmed.
    void nextScene();
    void setBudget(size_t bytes) { budget_ = bytes; }
    /// The bytes of every texture cached.
    size_t byteSize() const;
    /// Releases unheld textures of scenes before the last two, least recently used first, until
    /// the cache is within its budget or none is left to release.
    void trim();

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
    size_t budget_ = kDefaultBudgetBytes;
    unsigned scene_ = 1;
};

}  // namespace engine
