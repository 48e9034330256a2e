// Loading skeleton and atlas files, and building displays.
#include "engine/skeleton/SkeletonFactory.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace engine {

namespace {

std::string stemOf(const std::string& file, const char* suffix) {
    std::string base = file.substr(file.find_last_of('/') + 1);
    std::string s(suffix);
    if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0)
        base.erase(base.size() - s.size());
    return base;
}

std::string directoryOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

}  // namespace

SkeletonFactory* SkeletonFactory::getFactory() {
    static SkeletonFactory factory;
    return &factory;
}

std::shared_ptr<const SkeletonData> SkeletonFactory::loadSkeletonData(const std::string& file,
                                                                      const std::string& name, float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        logOnce("ASSET", "missing skeleton " + file);
        return nullptr;
    }
    if (auto known = skeletonFiles_.find(full + "|" + name); known != skeletonFiles_.end())
        if (auto it = skeletons_.find(known->second); it != skeletons_.end()) return it->second;
    std::string text, error;
    if (!files->getContents(full, &text)) {
        logOnce("ASSET", "unreadable skeleton " + file);
        return nullptr;
    }
    auto data = SkeletonData::parse(text, scale, &error);
    if (!data) {
        logOnce("ASSET", "bad skeleton " + file + ": " + error);
        return nullptr;
    }
    std::string key = !name.empty()              ? name
                      : !data->getName().empty() ? data->getName()
                                                 : stemOf(file, "_ske.json");
    data->setName(key);
    if (auto it = skeletons_.find(key); it != skeletons_.end())
        return it->second;  // same name, keep the first
    skeletons_[key] = data;
    skeletonFiles_[full + "|" + name] = key;
    return data;
}

std::shared_ptr<const TextureAtlasData> SkeletonFactory::loadTextureAtlasData(const std::string& file,
                                                                              const std::string& name,
                                                                              float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        logOnce("ASSET", "missing texture atlas " + file);
        return nullptr;
    }
    if (auto known = atlasFiles_.find(full + "|" + name); known != atlasFiles_.end())
        if (auto it = atlases_.find(known->second); it != atlases_.end()) return it->second;
    std::string text, error;
    if (!files->getContents(full, &text)) {
        logOnce("ASSET", "unreadable texture atlas " + file);
        return nullptr;
    }
    auto atlas = TextureAtlasData::parse(text, directoryOf(file), &error);
    if (!atlas) {
        logOnce("ASSET", "bad texture atlas " + file + ": " + error);
        return nullptr;
    }
    if (scale > 0 && scale != 1) atlas->setScale(atlas->getScale() * scale);
    std::string key = !name.empty()               ? name
                      : !atlas->getName().empty() ? atlas->getName()
                                                  : stemOf(file, "_tex.json");
    atlas->setName(key);
    if (auto it = atlases_.find(key); it != atlases_.end()) return it->second;
    atlases_[key] = atlas;
    atlasFiles_[full + "|" + name] = key;
    return atlas;
}

const ArmatureData* SkeletonFactory::getArmatureData(const std::string& armatureName,
                                                     const std::string& dataName) const {
    if (!dataName.empty()) {
        auto it = skeletons_.find(dataName);
        return it == skeletons_.end() ? nullptr : it->second->getArmature(armatureName);
    }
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
    ArmatureDisplay* display = ArmatureDisplay::create();
    std::shared_ptr<SkeletonData> data;
    const ArmatureData* armature = nullptr;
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
    auto prefer = [&](const std::string& key) {
        auto it = atlases_.find(key);
        if (it != atlases_.end()) atlases.push_back(it->second);
    };
    if (!atlasName.empty()) prefer(atlasName);
    prefer(data->getName());
    for (const auto& entry : atlases_) atlases.push_back(entry.second);

    FileUtils* files = FileUtils::getInstance();
    std::map<const TextureAtlasData*, std::string> imagePaths;
    std::vector<std::vector<ArmatureDisplay::Picture>> pictures;
    for (const SlotData& slot : armature->slots) {
        std::vector<ArmatureDisplay::Picture> row;
        for (const DisplayData& d : slot.displays) {
            ArmatureDisplay::Picture picture;
            for (const auto& atlas : atlases) {
                if (const AtlasRegion* region = atlas->getRegion(d.region)) {
                    picture.atlas = atlas;
                    picture.region = region;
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

void SkeletonFactory::clear() {
    skeletons_.clear();
    atlases_.clear();
    skeletonFiles_.clear();
    atlasFiles_.clear();
}

}  // namespace engine
