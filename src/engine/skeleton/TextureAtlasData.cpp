// Reading "N_tex.json" with nlohmann-json.
#include "engine/skeleton/TextureAtlasData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// Reads an atlas description from JSON into an image path, a scale and a table of named
// rectangles, then answers lookups in it. Parsing is all or nothing: the first bad value gives
// null and a reason, and no partly filled atlas gets out.
std::shared_ptr<TextureAtlasData> TextureAtlasData::parse(const std::string& text,
                                                          const std::string& imageDirectory,
                                                          std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<TextureAtlasData> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off here, malformed text comes back as a discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    // value() throws when a key is present with the wrong type, such as a string for "scale"; the
    // catch below turns that into an ordinary failure.
    try {
        auto atlas = std::make_shared<TextureAtlasData>();
        atlas->name_ = root.value("name", std::string());
        std::string image = root.value("imagePath", std::string());
        if (image.empty()) return fail("no \"imagePath\"");
        atlas->imagePath_ = imageDirectory + image;
        atlas->scale_ = root.value("scale", 1.0f);
        // Written as a negated comparison so that NaN is refused too. Users of the atlas divide by
        // this scale.
        if (!(atlas->scale_ > 0) || !std::isfinite(atlas->scale_)) return fail("\"scale\" must be positive");
        auto regions = root.find("regions");
        if (regions == root.end() || !regions->is_array()) return fail("no \"regions\" array");
        for (const json& r : *regions) {
            if (!r.is_object()) return fail("a region is not an object");
            std::string name = r.value("name", std::string());
            AtlasRegion region;
            region.pixels =
                Rect(r.value("x", 0.0f), r.value("y", 0.0f), r.value("width", 0.0f), r.value("height", 0.0f));
            // A missing width or height defaults to 0 and is refused here, while a missing x or y
            // validly means 0.
            if (name.empty() || region.pixels.size.width <= 0 || region.pixels.size.height <= 0 ||
                region.pixels.origin.x < 0 || region.pixels.origin.y < 0)
                return fail("region \"" + name + "\" has no name or no area");
            if (!atlas->regions_.emplace(name, region).second)
                return fail("region \"" + name + "\" is repeated");
        }
        return atlas;
    } catch (const json::exception& e) {
        return fail(e.what());
    }
}

std::vector<std::string> TextureAtlasData::getRegionNames() const {
    std::vector<std::string> names;
    for (const auto& [name, region] : regions_) names.push_back(name);
    // The table is unordered, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The pointer refers into the table and is valid only while the atlas lives.
const AtlasRegion* TextureAtlasData::getRegion(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace engine
