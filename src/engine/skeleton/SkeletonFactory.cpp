// Loading skeleton and atlas files, and building displays.
#include "engine/skeleton/SkeletonFactory.h"

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace engine {

namespace {

// Turns skeleton and atlas files into shared data kept by name, and builds armature displays from
// that data. Both load methods go through loadNamed, which looks for the file among those already
// loaded, then reads its text, then parses it unless the same text was parsed before.
// buildArmatureDisplay uses only what is loaded at that moment, so skeletons and atlases have to
// be loaded before it is called. A failed step is logged and gives null or an empty display.
std::string stemOf(const std::string& file, const char* suffix) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
    // base name.
    std::string base = file.substr(file.find_last_of('/') + 1);
    std::string s(suffix);
    // The strict comparison keeps a file called just "_ske.json" from ending up with an empty
    // name. "hero/hero_ske.json" gives "hero_ske.json", 13 characters against 9, and so "hero".
    if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0)
        base.erase(base.size() - s.size());
    return base;
}

// Keeps the slash, so a file name can be appended directly: "ui/a_tex.json" gives "ui/", and
// "a_tex.json" gives an empty string.
std::string directoryOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

// Loads one file into `byName` under `name`, else the name the file gives, else the file's stem
// less `suffix`. A file already loaded under the same name comes back from the cache, and the
// first data of a name stays: a later file of the same name is not kept.
// Parsed files kept for loading again: more than the game's characters.
constexpr size_t kMostParsedFiles = 64;

template <class Data, class Parse>
std::shared_ptr<Data> loadNamed(const std::string& file, const std::string& name, const std::string& kind,
                                const char* suffix, const std::string& settings,
                                std::map<std::string, std::shared_ptr<Data>>& byName,
                                std::map<std::string, std::string>& byFile, Parse parse) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        logOnce("ASSET", "missing " + kind + " " + file);
        return nullptr;
    }
    // The requested name is part of the key, so one file can be loaded under two names as two
    // separate data objects.
    const std::string fileKey = full + "|" + name;
    // Two steps: the file key gives the name it was stored under, and the name gives the data. If
    // either is absent the file is loaded as new.
    if (auto known = byFile.find(fileKey); known != byFile.end())
        if (auto it = byName.find(known->second); it != byName.end()) return it->second;
    std::string text, error;
    if (!files->getContents(full, &text)) {
        logOnce("ASSET", "unreadable " + kind + " " + file);
        return nullptr;
    }
    // Every location's end drops the factory's data and the next location loads the same files
    // again: a file parsed before, with the same bytes and settings, is not parsed again (the
    // parse is most of a location's set-up). The data is shared, never changed once named.
    static std::map<std::string, std::shared_ptr<Data>> parsed;
    // The text's hash is in the key, so the file is read even when its parse is reused, and a file
    // whose contents changed is parsed again. The settings carry the scale, which is baked into
    // the parsed data.
    const std::string parseKey =
        full + "|" + name + "|" + settings + "|" + std::to_string(std::hash<std::string>()(text));
    std::shared_ptr<Data> data;
    if (auto it = parsed.find(parseKey); it != parsed.end()) data = it->second;
    if (!data) {
        data = parse(text, &error);
        if (!data) {
            logOnce("ASSET", "bad " + kind + " " + file + ": " + error);
            return nullptr;
        }
        const std::string key = !name.empty()              ? name
                                : !data->getName().empty() ? data->getName()
                                                           : stemOf(file, suffix);
        // Named before it goes into either map, while nothing else holds it.
        data->setName(key);
        // The whole cache is emptied at the limit instead of evicting single entries. Data still
        // in use survives through its other shared pointers.
        if (parsed.size() >= kMostParsedFiles) parsed.clear();
        parsed[parseKey] = data;
    }
    // Read back from the data because a reused parse skips the block that worked the name out.
    const std::string key = data->getName();
    // When the name is taken, byFile gets no entry, so loading this file again reads it again and
    // ends here once more.
    if (auto it = byName.find(key); it != byName.end()) return it->second;
    byName[key] = data;
    byFile[fileKey] = key;
    return data;
}

}  // namespace

SkeletonFactory* SkeletonFactory::getFactory() {
    // Constructed on the first call and owned by this function; callers must not delete it.
    static SkeletonFactory factory;
    return &factory;
}

std::shared_ptr<const SkeletonData> SkeletonFactory::loadSkeletonData(const std::string& file,
                                                                      const std::string& name, float scale) {
    return loadNamed<SkeletonData>(
        file, name, "skeleton", "_ske.json", std::to_string(scale), skeletons_, skeletonFiles_,
        [&](const std::string& text, std::string* error) { return SkeletonData::parse(text, scale, error); });
}

std::shared_ptr<const TextureAtlasData> SkeletonFactory::loadTextureAtlasData(const std::string& file,
                                                                              const std::string& name,
                                                                              float scale) {
    return loadNamed<TextureAtlasData>(
        file, name, "texture atlas", "_tex.json", std::to_string(scale), atlases_, atlasFiles_,
        [&](const std::string& text, std::string* error) {
            // The directory comes from the name as requested, not from the resolved path, so the
            // image path stays a search-path name.
            auto atlas = TextureAtlasData::parse(text, directoryOf(file), error);
            // Scaling belongs inside the parse step: a cached atlas comes back already scaled and
            // is not multiplied twice. A file scale of 0.5 loaded with 2 gives 1; a zero or
            // negative argument leaves the file's scale alone.
            if (atlas && scale > 0 && scale != 1) atlas->setScale(atlas->getScale() * scale);
            return atlas;
        });
}

const ArmatureData* SkeletonFactory::getArmatureData(const std::string& armatureName,
                                                     const std::string& dataName) const {
    if (!dataName.empty()) {
        auto it = skeletons_.find(dataName);
        return it == skeletons_.end() ? nullptr : it->second->getArmature(armatureName);
    }
    // The map is sorted by name, so when several skeletons have the armature, the alphabetically
    // first one supplies it.
    for (const auto& entry : skeletons_)
        if (const ArmatureData* a = entry.second->getArmature(armatureName)) return a;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonFactory::getSkeletonData(const std::string& name) const {
    auto it = skeletons_.find(name);
    return it == skeletons_.end() ? nullptr : it->second;
}

std::shared_ptr<const TextureAtlasData> SkeletonFactory::getTextureAtlasData(const std::string& name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

ArmatureDisplay* SkeletonFactory::buildArmatureDisplay(const std::string& armatureName,
                                                       const std::string& dataName,
                                                       const std::string& /*skinName*/,
                                                       const std::string& atlasName) {
    // Created before the search so that the failure path also has a display to return.
    ArmatureDisplay* display = ArmatureDisplay::create();
    std::shared_ptr<SkeletonData> data;
    const ArmatureData* armature = nullptr;
    // Finds the armature like getArmatureData, but also needs the owning shared pointer, which the
    // display's armature is given along with the raw one.
    for (const auto& entry : skeletons_) {
        if (!dataName.empty() && entry.first != dataName) continue;
        if ((armature = entry.second->getArmature(armatureName))) {
            data = entry.second;
            break;
        }
    }
    if (!armature) {
        logOnce("ASSET", "no armature \"" + armatureName + "\" is loaded");
        return display;
    }

    // The atlases to take regions from, in order of preference.
    std::vector<std::shared_ptr<TextureAtlasData>> atlases;
    // A key that names no loaded atlas adds nothing, so the search simply moves on to the next
    // preference.
    auto prefer = [&](const std::string& key) {
        auto it = atlases_.find(key);
        if (it != atlases_.end()) atlases.push_back(it->second);
    };
    if (!atlasName.empty()) prefer(atlasName);
    prefer(data->getName());
    // Preferred atlases are listed a second time here. That does no harm, since the search for a
    // region stops at the first atlas that has it.
    for (const auto& entry : atlases_) atlases.push_back(entry.second);

    FileUtils* files = FileUtils::getInstance();
    // Each atlas image is resolved once per build. A failed lookup is stored too, as an empty
    // path.
    std::map<const TextureAtlasData*, std::string> imagePaths;
    std::vector<std::vector<ArmatureDisplay::Picture>> pictures;
    // One row per slot and one picture per display, in the data's order. A display without a
    // region still gets an empty picture, so that indices into the row match those into
    // slot.displays.
    for (const SlotData& slot : armature->slots) {
        std::vector<ArmatureDisplay::Picture> row;
        for (const DisplayData& d : slot.displays) {
            ArmatureDisplay::Picture picture;
            for (const auto& atlas : atlases) {
                if (const AtlasRegion* region = atlas->getRegion(d.region)) {
                    picture.atlas = atlas;
                    picture.region = region;
                    // Units per image pixel: a skeleton scale of 1 with an atlas at 0.5 pixels per
                    // unit gives 2, so half-resolution art is drawn at full size.
                    picture.drawScale = data->getScale() / atlas->getScale();
                    auto known = imagePaths.find(atlas.get());
                    if (known == imagePaths.end()) {
                        std::string full = files->fullPathForFilename(atlas->getImagePath());
                        if (full.empty()) logOnce("ASSET", "missing atlas image " + atlas->getImagePath());
                        known = imagePaths.emplace(atlas.get(), full).first;
                    }
                    picture.imagePath = known->second;
                    break;
                }
            }
            // A display with an empty region name draws nothing by design of the data and is not
            // reported.
            if (!picture.region && !d.region.empty())
                logOnce("ASSET", "armature \"" + armatureName + "\" uses region \"" + d.region +
                                     "\" of no loaded atlas");
            row.push_back(std::move(picture));
        }
        pictures.push_back(std::move(row));
    }
    display->setArmature(std::make_unique<Armature>(data, armature), std::move(pictures));
    return display;
}

// The file maps must go together with the data maps: a leftover file entry could return another
// file's data loaded later under the same name. The parse cache in loadNamed is not touched, so
// loading the same files again stays cheap.
void SkeletonFactory::clear() {
    skeletons_.clear();
    atlases_.clear();
    skeletonFiles_.clear();
    atlasFiles_.clear();
}

}  // namespace engine
