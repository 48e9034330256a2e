// A small data folder for character tests: skeletons under several names (copies of the
// skeleton test fixture), the character lists, reaction tables and random dialogue lists, a
// value store in a temporary save folder, and a world layer to put characters in.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "characters/GeneralCharacter.h"
#include "characters/PasserbyManager.h"
#include "data/DataManager.h"
#include "data/TempDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "engine/window/View.h"

// Each test gets its own temporary data folder, a headless view and a running scene, so characters
// can be built and stepped frame by frame without a window. SetUp writes the skeletons, lists and
// value stores first, then points the file roots at them, and only then drops the shared
// singletons and caches, so nothing from an earlier test is carried over. Tests hang their
// characters on the world layer, or name it as their stage, and move time on with frames().
// TearDown releases these in turn and restores the log setting. A derived fixture must call this
// SetUp before its own steps and this TearDown after them.
class CharacterFixture : public ::testing::Test {
protected:
    // Binary mode keeps PNG bytes unchanged. A file that cannot be opened yields an empty string,
    // not an error.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string plist(const engine::DataValue& value) { return engine::Plist::serialize(value); }

    // A copy of the test skeleton (rectangle 100 x 200) whose armature is called `name`.
    void putSkeleton(const std::string& name) {
        // The source comes from the source tree, while the copy goes into the temporary folder, so
        // the shared fixture is never changed.
        const std::string src =
            std::string(DUSKFALL_SOURCE_DIR) + "/tests/skeleton/fixtures/db_resource/dummy/";
        std::string ske = readFile(src + "dummy_ske.json"), tex = readFile(src + "dummy_tex.json");
        // The search includes both quotes (7 characters), so dummy_tex.png is not touched here. It
        // restarts from the beginning after each replacement, so name must not itself be dummy, or
        // the loop would never end.
        for (std::string* text : {&ske, &tex})
            for (size_t at; (at = text->find("\"dummy\"")) != std::string::npos;)
                text->replace(at, 7, "\"" + name + "\"");
        // The atlas names its image without a closing quote after dummy, so the loop above misses
        // it; these 13 characters must match the PNG written below.
        tex.replace(tex.find("dummy_tex.png"), 13, name + "_tex.png");
        const std::string dir = "assets/db_resource/" + name + "/";
        dir_.put(dir + name + "_ske.json", ske);
        dir_.put(dir + name + "_tex.json", tex);
        dir_.put(dir + name + "_tex.png", readFile(src + "dummy_tex.png"));
    }

    void SetUp() override {
        quiet_ = engine::setLogQuiet(true);
        using engine::DataList;
        using engine::DataMap;
        for (const char* name :
             {"hero_suit", "hero_coat", "guest", "walker_1", "walker_2", "walker_3", "walker_4", "walker_5"})
            putSkeleton(name);
        // The condition basic_case:2 reads key case of group basic. That value starts at 0 below,
        // so the hero wears hero_suit until a test sets it to 2.
        DataMap roles{
            {"main_character", DataList{DataMap{{"name", "hero_suit"}},
                                        DataMap{{"name", "hero_coat"}, {"conds", DataList{"basic_case:2"}}}}},
            {"guest", DataMap{{"scale", 0.4}, {"name_en", "Guest"}, {"name_zh", "客人"}}},
        };
        dir_.put("assets/db_resource/regular_chara_list.xml", plist(roles));
        DataList walkers;
        for (int i = 1; i <= 5; ++i) {
            walkers.push_back(DataMap{{"path_name", "walker_" + std::to_string(i)},
                                      {"name_en", "Walker " + std::to_string(i)},
                                      {"name_zh", "路人" + std::to_string(i)},
                                      {"scale", 0.4},
                                      {"talk", "street"},
                                      {"react", "walker_react"}});
        }
        dir_.put("assets/db_resource/random_chara_list.xml", plist(walkers));
        dir_.put("assets/script/dialogue/randomList.xml",
                 plist(DataMap{{"street", DataList{"hello", "weather"}}}));
        dir_.put("assets/script/dialogue/reactList.xml",
                 plist(DataMap{
                     {"guest_react", DataMap{{"wine_label", "guest_label"}, {"no_interest", "guest_shrug"}}},
                     {"walker_react", DataMap{{"boot_cast", "walker_boot"}, {"no_interest", "walker_no"}}}}));
        dir_.put("assets/globalValue.xml", plist(DataMap{{"lau", 1}, {"lan", 0}, {"msc", 1}}));
        dir_.put("assets/independentValue.xml",
                 plist(DataMap{{"basic", DataMap{{"case", 0}, {"hour", 10}, {"day", 1}, {"month", 1}}},
                               {"event", DataMap{}},
                               {"stuff", DataMap{}}}));
        // The empty file is there only so that the save folder exists before it becomes the
        // writable path.
        dir_.put("save/.keep", "");
        engine::FileUtils::getInstance()->setAssetsRoot(dir_ / "assets");
        engine::FileUtils::getInstance()->setWritablePath(dir_ / "save");
        DataManager::destroyInstance();
        GeneralCharacter::characterFactory->clear();
        PasserbyManager::skeletonsLoaded = false;
        // A headless view, so pictures know their sizes.
        view_ = engine::createHeadlessView(960, 540);
        // A fatal failure here leaves this SetUp early; the test body is then skipped, but
        // TearDown still runs.
        ASSERT_NE(view_, nullptr);
        view_->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setView(view_);
        world = engine::Node::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(world);
        engine::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        // The fixture's own reference goes first, so the director's reset can let go of the scene
        // and its layer completely.
        world.reset();
        GeneralCharacter::characterFactory->clear();
        PasserbyManager::skeletonsLoaded = false;
        DataManager::destroyInstance();
        engine::Director::getInstance()->reset();
        // Drained after the scene is gone, so that objects still waiting in the pool are released
        // within this test and not during the next one.
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance()->setWritablePath("");
        engine::setLogQuiet(quiet_);
    }

    // Steps the running scene (actions, then per-frame steps) `count` frames of 1/60 s.
    void frames(int count) {
        // A count of 0 steps nothing. An animated turn of 0.2 s lasts 12 frames, so tests step 13
        // or more to be past it whatever the rounding.
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->stepLogic(1.0f / 60);
    }

    TempDir dir_;
    engine::View* view_ = nullptr;
    bool quiet_ = false;
    // A counted reference, so the layer stays valid for the test even if the scene lets go of it.
    engine::RefPtr<engine::Node> world;
};
