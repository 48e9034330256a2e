// Launching on a view the platform already made: the display set-up, the title menu as the first
// scene without a fade, the frame loop stopping in the background, and the title menu's dump.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "data/DataManager.h"
#include "data/TempDir.h"
#include "engine/automation/StateDump.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/window/View.h"
#include "menus/MenuScene.h"

using namespace engine;

namespace {

// Each test puts in a headless view, launches the app member by calling its life-cycle methods
// directly and steps the frames itself through mainLoop, so nothing depends on a real window or
// clock. The director, file utilities and data manager are process-wide, which is why SetUp points
// them at the shipped assets and a temporary save folder, and TearDown undoes that before the next
// test.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetsRoot(DUSKFALL_SOURCE_DIR "/assets");
        FileUtils::getInstance()->setWritablePath(save_.path());
        DataManager::destroyInstance();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        DataManager::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }
    // Destroyed only after TearDown has run, when the writable path no longer names this folder.
    TempDir save_;
    GameApplication app;
};

TEST_F(GameApplicationTest, LaunchSetsTheDisplayAndOpensTheTitleMenuDirectly) {
    Director* director = Director::getInstance();
    View* view = createHeadlessView(1280, 720);
    ASSERT_NE(view, nullptr);
    director->setView(view);
    // Taken before the launch, so a launch that renamed the view would show.
    const std::string name = view->getViewName();

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(director->getView(), view) << "the platform's view is kept";
    EXPECT_EQ(view->getViewName(), name);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 540));
    // The view and the design are both 16:9, so height and width give the same scale: 720 / 540 =
    // 1280 / 960 = 1.333.
    EXPECT_FLOAT_EQ(view->getScale(), 720.0f / 540);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1024.0f / 960);
    Scene* menu = director->getRunningScene();
    ASSERT_NE(dynamic_cast<MenuScene*>(menu), nullptr);
    EXPECT_FALSE(director->isInTransition()) << "the first scene needs no fade";

    director->mainLoop(1.0f / 60);
    // One frame has run by now; the mainLoop call made in the background must leave this count as
    // it is.
    const unsigned int frames = director->getTotalFrames();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frames in the background";
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop(1.0f / 60);
    // Compares pointers, so a menu built anew on return would fail although it looks the same.
    EXPECT_EQ(director->getRunningScene(), menu) << "the same scene carries on";
}

TEST_F(GameApplicationTest, TheDumpShowsTheTitleMenu) {
    Director::getInstance()->setView(createHeadlessView(960, 540));
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    Director::getInstance()->mainLoop(1.0f / 60);
    const nlohmann::json dump = StateDump::build(1);
    EXPECT_EQ(dump["scene"], "menu");
    const nlohmann::json& menu = dump["title_menu"];
    EXPECT_EQ(menu["load_mode"], 1);
    // Must stop the test on failure, since the next line reads the first slot.
    ASSERT_EQ(menu["slots"].size(), 6u);
    EXPECT_EQ(menu["slots"][0], DataManager::getInstance()->getUIText()["data0_1"].asString());
    EXPECT_EQ(menu["music_on"], true);
    EXPECT_EQ(menu["panel"], 0);
    int buttons = 0;
    // Controls of other kinds add 0, so they may come and go without upsetting the count.
    for (const auto& control : dump["controls"]) buttons += control["kind"] == "button" ? 1 : 0;
    EXPECT_EQ(buttons, 5) << "the five menu buttons; the return button is hidden";
}

}  // namespace
