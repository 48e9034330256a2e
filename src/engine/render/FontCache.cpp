// Font cache by path and pixel size.
#include "engine/render/FontCache.h"

#include "engine/base/Log.h"
#include "engine/render/Font.h"

namespace engine {

Font* FontCache::get(const std::string& fullPath, int pixelSize, const Loader& loader) {
    Key key(fullPath, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    // A face that cannot be opened fails at every size; remember the path alone.
    if (failed_.count(fullPath)) return nullptr;
    Font* font = loader(fullPath, pixelSize);
    if (!font) {
        failed_.insert(fullPath);
        logOnce("ASSET", "cannot read font " + fullPath);
        return nullptr;
    }
    fonts_.emplace(key, RefPtr<Font>(font));
    return font;
}

void FontCache::clear() {
    fonts_.clear();
    failed_.clear();
}

}  // namespace engine
