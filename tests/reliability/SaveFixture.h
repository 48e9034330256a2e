// A game with a small data folder of its own (with the shipped interface texts) and a save
// folder, and two versions ("old" and "new") of the six slots and the global file, written the
// way the game writes them. What the game tells the player of its saves is collected in told_.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/TempDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"

namespace saves {

inline std::string plistOf(const engine::DataMap& map) {
    return engine::Plist::serialize(engine::DataValue(map));
}

/// The seven save files: independent_value_1..6.xml, then global_value.xml.
inline std::vector<std::string> fileNames() {
    std::vector<std::string> names;
    for (int slot = 1; slot <= 6; ++slot) names.push_back(DataManager::getSlotFileName(slot));
    names.push_back("global_value.xml");
    return names;
}

/// Contents of save file `index` (of fileNames()) in version `version`; the padding makes
/// versions differ in length, so a cut-off or mixed file cannot pass for either.
inline engine::DataMap contents(size_t index, int version, size_t padding = 1500) {
    std::string note(padding + 97 * index + 311 * static_cast<size_t>(version % 5),
                     static_cast<char>('a' + version % 26));
    if (index == 6)
        return {{"lau", 1}, {"lan", version % 2}, {"msc", version % 2}, {"version", version}, {"note", note}};
    return {{"basic", engine::DataMap{{"case", version}, {"scene", "police_station"}, {"hour", 8 + version}}},
            {"event", engine::DataMap{{"flag_" + std::to_string(version), 1}}},
            {"stuff", engine::DataMap{{"wine_label", static_cast<int>(index)}, {"note", note}}}};
}

/// Writes every save file in `version` through the game's store, slots first.
inline void writeEverything(int version, size_t padding = 1500) {
    DataManager* data = DataManager::getInstance();
    for (int slot = 1; slot <= 6; ++slot) {
        data->setCurData(slot);
        DataManager::_independentValue = contents(slot - 1, version, padding);
        data->writeIndependentValueToFile();
    }
    DataManager::_globalValue = contents(6, version, padding);
    data->writeGlobalValueToFile();
}

/// Names in `directory` that an unfinished write leaves behind.
inline std::vector<std::string> strayTemps(const std::string& directory) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(".duskfall-tmp-", 0) == 0) found.push_back(name);
    }
    return found;
}

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        quiet_ = engine::setLogQuiet(true);
        files_ = engine::FileUtils::getInstance();
        oldRoot_ = files_->getAssetsRoot();
        dir_.put("assets/globalValue.xml", plistOf({{"msc", 1}}));
        dir_.put("assets/independentValue.xml",
                 plistOf({{"basic", engine::DataMap{{"case", 0}, {"scene", "police_station"}}},
                          {"event", engine::DataMap{}},
                          {"stuff", engine::DataMap{}}}));
        for (const char* texts : {"script/ui/uiText_en.xml", "script/ui/uiText_zh.xml"}) {
            std::ifstream shipped(std::string(DUSKFALL_SOURCE_DIR "/assets/") + texts, std::ios::binary);
            std::ostringstream bytes;
            bytes << shipped.rdbuf();
            dir_.put(std::string("assets/") + texts, bytes.str());
        }
        files_->setAssetsRoot(dir_ / "assets");
        DataManager::setProblemListener([this](const std::string& text) { told_.push_back(text); });
        useSaveFolder(dir_ / "save");
    }
    void TearDown() override {
        DataManager::setProblemListener(nullptr);
        files_->setFileLayer(nullptr);
        DataManager::destroyInstance();
        engine::AutoreleasePool::getInstance().drain();
        files_->setAssetsRoot(oldRoot_);
        files_->setWritablePath("");
        engine::setLogQuiet(quiet_);
    }
    /// Starts the game afresh on `folder` (as a new process would: stray temporaries swept,
    /// the store made anew).
    void useSaveFolder(const std::string& folder) {
        DataManager::destroyInstance();
        engine::AutoreleasePool::getInstance().drain();
        files_->setWritablePath(folder);
        DataManager::getInstance();
    }
    std::string savePath() const { return files_->getWritablePath(); }
    /// The interface texts of `keys` joined, in the current language: what the player is told.
    static std::string says(std::initializer_list<const char*> keys) {
        std::string text;
        for (const char* key : keys)
            text += engine::lookup(DataManager::getInstance()->getUIText(), key).asString();
        return text;
    }

    TempDir dir_;
    engine::FileUtils* files_ = nullptr;
    std::string oldRoot_;
    bool quiet_ = false;
    std::vector<std::string> told_;
};

}  // namespace saves
