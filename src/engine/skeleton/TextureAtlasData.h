// The parsed contents of a texture atlas file ("N_tex.json"): named rectangles of one image.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct AtlasRegion {
    Rect pixels;  // in the image, x right, y down
};

class TextureAtlasData {
public:
    /// Parses an atlas file's text; `imageDirectory` is prepended to its image name. Null with
    /// a reason in `error` when it is not one.
    static std::shared_ptr<TextureAtlasData> parse(const std::string& json, const std::string& imageDirectory,
                                                   std::string* error);

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    /// The image as a search-path name (resolved when first drawn).
    const std::string& getImagePath() const { return imagePath_; }
    /// Image pixels per skeleton unit: an atlas drawn at half resolution has 0.5.
    float getScale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    const AtlasRegion* getRegion(const std::string& name) const;
    size_t getRegionCount() const { return regions_.size(); }
    /// Every region's name, sorted.
    std::vector<std::string> getRegionNames() const;

private:
    std::string name_;
    std::string imagePath_;
    float scale_ = 1;
    std::unordered_map<std::string, AtlasRegion> regions_;
};

}  // namespace engine
