// Texture cache by full path.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

Texture* TextureCache::get(const std::string& fullPath, const Loader& loader) {
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) return it->second.get();
    if (failed_.count(fullPath)) return nullptr;
    Texture* texture = loader(fullPath);
    if (!texture) {
        failed_.insert(fullPath);
        logOnce("ASSET", "cannot read image " + fullPath);
        return nullptr;
    }
    textures_.emplace(fullPath, RefPtr<Texture>(texture));
    return texture;
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}

}  // namespace engine
