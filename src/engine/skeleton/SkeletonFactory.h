// Loads skeleton and texture atlas files and builds armature displays from them.
//
// Loading never aborts: a missing or malformed file is reported once on stderr ("ASSET: ...")
// and loads nothing. Loading a file that is already loaded returns what is there. Displays
// share the loaded data and keep it alive, so clear() is safe while displays still exist.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

class ArmatureDisplay;

class SkeletonFactory {
public:
    /// The factory that the game's characters share.
    static SkeletonFactory* getFactory();

    /// Loads "N_ske.json" (found through the search path) under `name`, or under the name in
    /// the file when `name` is empty (the file's stem when it has none). `scale` multiplies
    /// every length. Null when nothing could be loaded.
    std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& file,
                                                         const std::string& name = "", float scale = 1.0f);
    /// Loads "N_tex.json"; its image is looked up beside it. `scale` multiplies the atlas's
    /// own pixels-per-unit. Null when nothing could be loaded.
    std::shared_ptr<const TextureAtlasData> loadTextureAtlasData(const std::string& file,
                                                                 const std::string& name = "",
                                                                 float scale = 1.0f);

    /// Armature data of that name, in the named skeleton data or (name empty) in any.
    const ArmatureData* getArmatureData(const std::string& armatureName,
                                        const std::string& dataName = "") const;
    bool hasArmatureData(const std::string& armatureName, const std::string& dataName = "") const {
        return getArmatureData(armatureName, dataName) != nullptr;
    }
    std::shared_ptr<const SkeletonData> getSkeletonData(const std::string& name) const;
    std::shared_ptr<const TextureAtlasData> getTextureAtlasData(const std::string& name) const;

    /// Builds a display of the armature (searching every loaded skeleton when `dataName` is
    /// empty). Regions come from the atlas `atlasName`, else the atlas named like the skeleton
    /// data, else any atlas that has them. Never null: an armature that is not loaded gives an
    /// empty display (reported once). Skins are not used by our format; `skinName` is ignored.
    ArmatureDisplay* buildArmatureDisplay(const std::string& armatureName, const std::string& dataName = "",
                                          const std::string& skinName = "",
                                          const std::string& atlasName = "");

    /// Forgets every loaded skeleton and atlas.
    void clear();

private:
    std::map<std::string, std::shared_ptr<SkeletonData>> skeletons_;
    std::map<std::string, std::shared_ptr<TextureAtlasData>> atlases_;
    std::map<std::string, std::string> skeletonFiles_, atlasFiles_;  // full path -> name
};

}  // namespace engine
