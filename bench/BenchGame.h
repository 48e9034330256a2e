// Shared set-up of the game benchmarks: the shipped assets (or a copy), a throw-away save folder,
// an offscreen view (960 x 540 unless asked otherwise) drawn by the real software renderer, or a
// real window, the silent music recorder and a value store started from the shipped new-game
// values, as a run of the game has.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "characters/GeneralCharacter.h"
#include "data/DataManager.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "engine/window/View.h"
#include "story/GameScene.h"
#include "story/RegularScene.h"

namespace bench {

inline std::string shippedAssets() {
    return std::string(DUSKFALL_SOURCE_DIR) + "/assets";
}

/// A fresh folder under the system's temporary directory, removed by the caller.
inline std::string makeTempDir(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::string();
    return pattern + "/";
}

/// One location of "scene/path.xml": its area and its scene-file prefix.
struct Location {
    std::string area, scene, path;
};

/// Every location the shipped map knows, in the file's order.
inline std::vector<Location> shippedLocations() {
    std::vector<Location> locations;
    const engine::DataMap areas = engine::FileUtils::getInstance()->getValueMapFromFile("scene/path.xml");
    std::vector<std::string> names;
    for (const auto& area : areas) names.push_back(area.first);
    std::sort(names.begin(), names.end());
    for (const std::string& area : names) {
        if (area == "main_street") continue;  // the map's entries, not an area
        const engine::DataMap& scenes = engine::lookup(areas, area).asMap();
        std::vector<std::string> keys;
        for (const auto& scene : scenes)
            if (scene.first != "code") keys.push_back(scene.first);
        std::sort(keys.begin(), keys.end());
        for (const std::string& scene : keys)
            locations.push_back({area, scene, engine::lookup(scenes, scene).asString()});
    }
    return locations;
}

/// The engine and the game's value store as a headless run sets them up. `caseNumber` above 0
/// skips the new game's opening so that a location is entered as the player finds it later.
class Game {
public:
    explicit Game(const std::string& assets = shippedAssets(), int caseNumber = 1, int width = 960,
                  int height = 540, bool window = false) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        saveDir_ = makeTempDir("duskfall-bench");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(assets);
        files->setWritablePath(saveDir_);
        view_ = window ? engine::createWindowView("duskfall bench", width, height)
                       : engine::createHeadlessView(width, height);
        if (!view_) return;
        view_->retain();
        view_->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
        attach();
        engine::DataMap global;
        global["lau"] = 1;
        global["lan"] = 0;
        global["msc"] = 1;
        files->writeValueMapToFile(global, saveDir_ + "global_value.xml");
        DataManager::destroyInstance();
        RegularScene::resetSharedState();
        DataManager* data = DataManager::getInstance();
        data->getIndependentValueFromFile();
        data->setIndependentValue("basic", "case", caseNumber);
    }
    ~Game() {
        engine::Director::getInstance()->reset();
        if (view_) view_->release();
        engine::AutoreleasePool::getInstance().drain();
        DataManager::destroyInstance();
        GeneralCharacter::characterFactory->clear();
        std::error_code ec;
        std::filesystem::remove_all(saveDir_, ec);
    }

    /// The story scene of a location, built as an arrival builds it (not yet shown).
    static GameScene* build(const Location& location) {
        RegularScene::resetSharedState();
        GeneralCharacter::characterFactory->clear();
        SceneManager::curScene = location.area;
        SceneManager::curScenePath = location.path;
        return GameScene::create();
    }

    /// Builds the location and shows it directly (no fade), dropping what ran before.
    GameScene* enter(const Location& location) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        attach();
        GameScene* scene = build(location);
        if (scene) director->runWithScene(scene);
        return scene;
    }

    engine::View* view() const { return view_; }

    /// Gives the director the view and music again after a reset.
    void attach() {
        engine::Director* director = engine::Director::getInstance();
        director->setView(view_);
        director->setAudio(&audio_);
        director->setContentScaleFactor(1);
    }

private:
    std::string saveDir_;
    engine::View* view_ = nullptr;
    engine::HeadlessAudio audio_;
};

/// The next frame is drawn whole: nothing is known to be on a view given back, so the frame
/// recorder cannot skip the frame or redraw only what changed (as when the camera scrolls).
inline void forgetShownFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::View> view(director->getView());
    director->setView(nullptr);
    director->setView(view.get());
}

/// Percentile of a sample (nearest rank); the sample is sorted in place.
inline double percentile(std::vector<double>& sample, double p) {
    if (sample.empty()) return 0;
    std::sort(sample.begin(), sample.end());
    size_t rank = size_t(p / 100.0 * double(sample.size()));
    return sample[std::min(rank, sample.size() - 1)];
}

/// Resident memory of this process in MiB.
inline double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
