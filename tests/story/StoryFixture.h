// Shared set-up of the story-scene tests: the small town of tests/story/fixtures/assets as the
// data, a fresh save folder, a fresh value store in the chosen language, and a running scene to
// hang nodes on so that their timers and actions run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "characters/GeneralCharacter.h"
#include "data/DataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonFactory.h"

class StoryFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "duskfall-story-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        saveDir = pattern + "/";
        engine::Director::getInstance()->reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(fixtureAssets());
        files->setWritablePath(saveDir);
        DataManager::destroyInstance();
        GeneralCharacter::characterFactory->clear();
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        DataManager::destroyInstance();
        GeneralCharacter::characterFactory->clear();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    /// The fixture's data as a folder of its own, made once per test program: the fixture links
    /// to the shipped font and interface pictures, and the game follows no link out of its data
    /// folder, so the copy holds what they lead to.
    static const std::string& fixtureAssets() {
        struct Copy {
            std::string folder;
            Copy() {
                std::string pattern =
                    (std::filesystem::temp_directory_path() / "duskfall-story-assets-XXXXXX").string();
                if (!::mkdtemp(pattern.data())) return;
                folder = pattern + "/assets";
                std::filesystem::copy(std::string(DUSKFALL_SOURCE_DIR) + "/tests/story/fixtures/assets",
                                      folder, std::filesystem::copy_options::recursive);
            }
            ~Copy() {
                std::error_code ec;
                if (!folder.empty())
                    std::filesystem::remove_all(std::filesystem::path(folder).parent_path(), ec);
            }
        };
        static const Copy copy;
        return copy.folder;
    }

    /// Makes the value store as a process start would, in English (0) or Chinese (1), with the
    /// current slot loaded from the shipped new-game values.
    DataManager* startData(int language = 0) {
        engine::DataMap global;
        global["lau"] = 1;
        global["lan"] = language;
        global["msc"] = 1;
        engine::FileUtils::getInstance()->writeValueMapToFile(global, saveDir + "global_value.xml");
        DataManager* data = DataManager::getInstance();
        data->getIndependentValueFromFile();
        return data;
    }

    /// A plain running scene for widgets that need their timers to tick.
    engine::Scene* runPlainScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    void step(float seconds) { engine::Director::getInstance()->stepLogic(seconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step(kFrame);
    }

    void tap(const engine::Vec2& point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->touchBegan(point);
        dispatcher->touchEnded(point);
    }
    /// Taps the middle of a node as the player sees it (its box in scene coordinates).
    void tapNode(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        engine::Node* parent = node->getParent();
        const engine::Vec2 mid(box.getMidX(), box.getMidY());
        tap(parent ? parent->convertToWorldSpace(mid) : mid);
    }

    std::string saveDir;
};
