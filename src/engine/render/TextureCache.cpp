// Texture cache by full path.
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// Textures are looked up by path and loaded on a miss, and each hit or load stamps the texture
// with the current scene's number. Moving to the next scene advances that number and trims, which
// picks what to release by those stamps. Failed paths stay refused until the cache is cleared.
Texture* TextureCache::get(const std::string& fullPath, const Loader& loader) {
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) {
        it->second->markUsed(scene_);
        return it->second.get();
    }
    if (failed_.count(fullPath)) return nullptr;
    Texture* texture = loader(fullPath);
    if (!texture) {
        failed_.insert(fullPath);
        logOnce("ASSET", "cannot read image " + fullPath);
        return nullptr;
    }
    texture->markUsed(scene_);
    textures_.emplace(fullPath, RefPtr<Texture>(texture));
    return texture;
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}

void TextureCache::nextScene() {
    // Advanced before trimming, so that the scene just left counts as the one before.
    ++scene_;
    trim();
}

size_t TextureCache::byteSize() const {
    size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->getByteSize();
    return bytes;
}

void TextureCache::trim() {
    size_t bytes = byteSize();
    if (bytes <= budget_) return;
    // Erasing from an unordered_map leaves iterators to other entries valid, so these can be
    // sorted and erased in turn. With scene_ at 5, a texture last used in 3 qualifies, one from 4
    // does not.
    std::vector<std::unordered_map<std::string, RefPtr<Texture>>::iterator> unheld;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        const Texture* t = it->second.get();
        // Held elsewhere (a sprite, the frame on screen), it would stay in memory anyway.
        if (t->getReferenceCount() == 1 && t->getLastUsed() + 1 < scene_) unheld.push_back(it);
    }
    std::sort(unheld.begin(), unheld.end(), [](const auto& a, const auto& b) {
        return a->second->getLastUsed() < b->second->getLastUsed();
    });
    for (const auto& it : unheld) {
        if (bytes <= budget_) break;
        bytes -= std::min(bytes, it->second->getByteSize());
        textures_.erase(it);
    }
}

}  // namespace engine
