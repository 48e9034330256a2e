// Scene switching: the first scene shows at once, later ones fade for a second, unknown kinds
// change nothing, and the location strings are left alone.
#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "data/TempDir.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/window/View.h"
#include "menus/MenuScene.h"

using namespace engine;

namespace {

// The tests ask the one SceneManager for scenes and read the outcome from the director: which
// scene runs, and whether a transition is under way. Time passes only through seconds(), which
// steps the main loop at 60 frames a second. SetUp needs a headless view and the shipped assets
// because real menu scenes are built, and the director's reset in TearDown lets the next test
// start with no running scene.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetsRoot(DUSKFALL_SOURCE_DIR "/assets");
        FileUtils::getInstance()->setWritablePath(save_.path());
        Director::getInstance()->setView(createHeadlessView(960, 540));
        DataManager::destroyInstance();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        DataManager::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }
    static Director* director() { return Director::getInstance(); }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.9 s gives 54 frames, 0.2 s gives 12.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) director()->mainLoop(1.0f / 60);
    }
    TempDir save_;
};

TEST_F(SceneManagerTest, TheFirstSceneShowsAtOnceAndLaterOnesFade) {
    SceneManager* manager = SceneManager::getInstance();
    EXPECT_EQ(manager, SceneManager::getInstance()) << "one instance";
    manager->changeScene(SceneManager::en_MenuScene);
    Scene* first = director()->getRunningScene();
    ASSERT_NE(dynamic_cast<MenuScene*>(first), nullptr);
    EXPECT_FALSE(director()->isInTransition());

    manager->changeScene(SceneManager::en_MenuScene);
    EXPECT_TRUE(director()->isInTransition());
    seconds(0.9f);
    EXPECT_TRUE(director()->isInTransition()) << "the fade lasts a second";
    // 54 + 12 = 66 frames, past the 60 of a one-second fade.
    seconds(0.2f);
    EXPECT_FALSE(director()->isInTransition());
    Scene* second = director()->getRunningScene();
    EXPECT_NE(second, first) << "a fresh scene every time";
    EXPECT_NE(dynamic_cast<MenuScene*>(second), nullptr);
}

TEST_F(SceneManagerTest, UnknownKindsChangeNothing) {
    // Set to values no menu would write, so that a change by either the refused or the successful
    // calls below shows at the end.
    SceneManager::curScene = "wine_estate";
    SceneManager::curScenePath = "scene/wine_estate/cellar/";
    SceneManager* manager = SceneManager::getInstance();
    // Asked first with no scene running, then again in the loop with one, as the two cases could
    // go different ways.
    manager->changeScene(static_cast<SceneManager::EnumSceneType>(3));
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "nothing built, nothing run";
    manager->changeScene(SceneManager::en_MenuScene);
    // The menu came up as the first scene, without a fade, so a transition seen in the loop can
    // only come from an unknown kind.
    Scene* running = director()->getRunningScene();
    for (int kind : {-1, 3, 99}) {
        manager->changeScene(static_cast<SceneManager::EnumSceneType>(kind));
        EXPECT_EQ(director()->getRunningScene(), running) << kind;
        EXPECT_FALSE(director()->isInTransition()) << kind;
    }
    EXPECT_EQ(SceneManager::curScene, "wine_estate");
    EXPECT_EQ(SceneManager::curScenePath, "scene/wine_estate/cellar/");
}

}  // namespace
