// Every control a player can touch in a story scene stands fully inside the screen, clear of
// its edges, whatever the window's size: walking, the menu, the save panel, the evidence
// library with an item chosen, investigating, the tips and every question of the story, in
// both languages. The controls are the ones automation lists (the dump's "controls").
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "app/GameApplication.h"
#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/GeneralCharacter.h"
#include "data/DataManager.h"
#include "engine/automation/ControlFinder.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGeometry.h"
#include "menus/MapSelection.h"
#include "menus/MenuScene.h"
#include "story/GameScene.h"
#include "support/HeadlessTest.h"
#include "widgets/StuffLibrary.h"

using namespace engine;

namespace engine {
// Test names and failures show a window size as "WxH".
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
}  // namespace engine

namespace {

// window size, language (0 English, 1 Chinese)
using Setting = std::tuple<Size, int>;

class StorySceneLayoutTest : public HeadlessTest, public ::testing::WithParamInterface<Setting> {
protected:
    Size frameSize() const override { return std::get<0>(GetParam()); }

    void SetUp() override {
        HeadlessTest::SetUp();
        // As the game starts: the content scale follows the window's height.
        director()->setContentScaleFactor(GameApplication::contentScaleForFrameHeight(frameSize().height));
        DataManager::destroyInstance();
        GeneralCharacter::characterFactory->clear();
        RegularScene::resetSharedState();
        DataMap global;
        global["lau"] = 1;
        global["lan"] = std::get<1>(GetParam());
        global["msc"] = 0;
        ASSERT_TRUE(
            FileUtils::getInstance()->writeValueMapToFile(global, writablePath() + "global_value.xml"));
        DataManager* data = DataManager::getInstance();
        data->getIndependentValueFromFile();
        // Case 1 under way on the main street, one piece of evidence in hand.
        data->setIndependentValue("basic", "case", 1);
        data->setIndependentValue("event", "c1_brief", 1);
        data->setIndependentValue("stuff", "wine_label", 1);
    }

    void TearDown() override {
        director()->reset();
        DataManager::destroyInstance();
        GeneralCharacter::characterFactory->clear();
        HeadlessTest::TearDown();
    }

    GameScene* enter() {
        if (director()->getRunningScene()) director()->reset();
        SceneManager::curScene = "police_station";
        SceneManager::curScenePath = "scene/police_station/street/";
        GameScene* scene = GameScene::create();
        if (scene) show(scene);
        frames(2);
        return scene;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director()->stepLogic(1.0f / 60);
    }
    void tapAt(const Vec2& p) {
        director()->getEventDispatcher()->touchBegan(p);
        director()->getEventDispatcher()->touchEnded(p);
    }
    /// Taps the middle of a control as automation does, then lets the slides (0.4 s) finish.
    void tap(const Node* node) {
        const Rect box = TouchGeometry::worldRect(node);
        tapAt(Vec2(box.getMidX(), box.getMidY()));
        frames(40);
    }

    /// Every listed control lies inside the screen by a small margin; returns their titles so
    /// the caller can see that the situation it meant to check is on screen.
    std::vector<std::string> checkControls(const std::string& situation) {
        const Size screen = director()->getVisibleSize();
        const float margin = 0.01f * screen.height;
        const Rect inside(margin, margin, screen.width - 2 * margin, screen.height - 2 * margin);
        std::vector<std::string> titles;
        for (const ControlInfo& c : ControlFinder::visibleControls(director()->getRunningScene(), screen)) {
            // Check areas are spots of the scenery, shown only as far as they are on the screen.
            if (c.kind == "check_area") continue;
            titles.push_back(c.title);
            const Rect& r = c.rect;
            const bool fits = r.getMinX() >= inside.getMinX() && r.getMaxX() <= inside.getMaxX() &&
                              r.getMinY() >= inside.getMinY() && r.getMaxY() <= inside.getMaxY();
            std::ostringstream where;
            where << situation << ": " << c.kind << " \"" << c.title << "\" at (" << r.getMinX() << ", "
                  << r.getMinY() << ") to (" << r.getMaxX() << ", " << r.getMaxY() << ") on a "
                  << screen.width << " x " << screen.height << " screen";
            EXPECT_TRUE(fits) << where.str();
        }
        return titles;
    }

    static bool has(const std::vector<std::string>& titles, const std::string& title) {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
};

TEST_P(StorySceneLayoutTest, EveryControlOfTheInterfaceStaysInsideTheScreen) {
    GameScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> titles = checkControls("walking");
    EXPECT_TRUE(has(titles, scene->talkButton->getTitleText()) &&
                has(titles, scene->investigateButton->getTitleText()));

    tap(scene->menuToggle);
    titles = checkControls("menu open");
    EXPECT_EQ(std::count_if(titles.begin(), titles.end(),
                            [&](const std::string& t) {
                                for (Button* option : scene->selectButtons)
                                    if (t == option->getTitleText()) return true;
                                return false;
                            }),
              4)
        << "the four options show";

    tap(scene->selectButtons[3]);  // option 2: save and load
    titles = checkControls("save panel");
    EXPECT_GE(titles.size(), 7u) << "six slots and the return button";
    tap(scene->returnButton);

    tap(scene->menuToggle);
    tap(scene->selectButtons[1]);  // option 1: the evidence library
    checkControls("evidence library");
    ListView* list = scene->stuffLibrary->getChildByName<ListView>("stuff_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u);
    tap(list->getItem(0));
    titles = checkControls("evidence chosen");
    EXPECT_TRUE(has(titles, "wine_label"));
    tap(scene->returnButton);

    tap(scene->investigateButton);
    ASSERT_TRUE(scene->investigating);
    titles = checkControls("investigating");
    EXPECT_EQ(titles, std::vector<std::string>{scene->cancelButton->getTitleText()});
    tap(scene->cancelButton);
    ASSERT_FALSE(scene->investigating);

    // The tips open when the hero is touched.
    const Rect hero = TouchGeometry::worldRect(scene->hero->display, scene->hero->display->getArmatureRect());
    tapAt(Vec2(hero.getMidX(), hero.getMidY()));
    frames(20);
    ASSERT_TRUE(scene->tipMenuOpen);
    titles = checkControls("tips");
    EXPECT_GE(titles.size(), 3u);
}

TEST_P(StorySceneLayoutTest, EveryAnswerOfEveryQuestionStaysInsideTheScreen) {
    const char* file = std::get<1>(GetParam()) == 0 ? "script/dialogue/questionList_en.xml"
                                                    : "script/dialogue/questionList_zh.xml";
    const DataMap questions = FileUtils::getInstance()->getValueMapFromFile(file);
    ASSERT_FALSE(questions.empty());
    for (const auto& question : questions) {
        GameScene* scene = enter();
        ASSERT_NE(scene, nullptr);
        scene->scriptContent["layout_question"] = DataList{DataValue("event_q:" + question.first)};
        scene->scriptInfo.scriptKey = "layout_question";
        scene->scriptInfo.stepIndex = 0;
        RegularScene::charaLock = 0;
        scene->giveControlToScript();
        scene->scriptTalk();
        frames(2);
        ASSERT_NE(scene->questionMenu->getParent(), nullptr) << question.first;
        const std::vector<std::string> titles = checkControls("question " + question.first);
        EXPECT_GE(titles.size(), question.second.asList().size()) << "every answer shows";
    }
}

// The map and the title menu put their return button in the corner where the story scene's menu
// button stands, so it neither jumps between scenes nor sits on the screen's edge.
TEST_P(StorySceneLayoutTest, TheMenusReturnButtonsStandWhereTheMenuButtonStands) {
    GameScene* story = enter();
    ASSERT_NE(story, nullptr);
    const Rect toggle = TouchGeometry::worldRect(story->menuToggle);
    checkControls("walking");

    MapSelection* map = MapSelection::create();
    ASSERT_NE(map, nullptr);
    MenuScene* title = MenuScene::create();
    ASSERT_NE(title, nullptr);
    for (Button* button : {map->returnButton, title->returnButton}) {
        const Rect r = TouchGeometry::worldRect(button);
        EXPECT_NEAR(r.getMinX(), toggle.getMinX(), 0.01f);
        EXPECT_NEAR(r.getMinY(), toggle.getMinY(), 0.01f);
        EXPECT_NEAR(r.size.width, toggle.size.width, 0.01f);
        EXPECT_NEAR(r.size.height, toggle.size.height, 0.01f);
    }
}

// An item's description keeps the writer's line breaks, except after a line too long for the
// box: there the box's own wrap has broken the line already, and a second break would leave a
// stub ("...bought at / half price / the morning...").
TEST_P(StorySceneLayoutTest, EvidenceDescriptionsAreWrappedOnce) {
    GameScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    StuffLibrary* library = scene->stuffLibrary;
    const float width = library->descriptionLabel->getDimensions().width;
    const float size = library->descriptionLabel->getFontSize();
    for (const auto& item : library->detailTexts) {
        ASSERT_GT(item.second.asList().size(), 1u) << item.first;
        const std::string text = item.second.asList()[1].asString();
        const std::string shown = library->layoutDescription(text);
        EXPECT_EQ(shown.find('\\'), std::string::npos) << item.first;
        // Every break that stayed follows a line that fits on one line of the box.
        std::istringstream lines(shown);
        std::string line;
        std::vector<std::string> all;
        while (std::getline(lines, line)) all.push_back(line);
        for (size_t i = 0; i + 1 < all.size(); ++i) {
            Label* measure = Label::createWithTTF(all[i], "fonts/black.ttf", size);
            EXPECT_LE(measure->getContentSize().width, width)
                << item.first << ": \"" << all[i] << "\" then a break";
        }
    }
    if (std::get<1>(GetParam()) == 0) {
        // One line too long for the box runs on; one that fits keeps its break.
        EXPECT_EQ(library->layoutDescription(
                      "An Amber Reserve label from the Fang cellar floor.\\The glue is wet."),
                  "An Amber Reserve label from the Fang cellar floor. The glue is wet.");
        EXPECT_EQ(library->layoutDescription("A brass key.\\Filings on its teeth."),
                  "A brass key.\nFilings on its teeth.");
    }
}

std::string settingName(const ::testing::TestParamInfo<Setting>& info) {
    const Size size = std::get<0>(info.param);
    return std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) +
           (std::get<1>(info.param) == 0 ? "_en" : "_zh");
}

INSTANTIATE_TEST_SUITE_P(Sizes, StorySceneLayoutTest,
                         ::testing::Combine(::testing::Values(Size(960, 540), Size(1280, 720),
                                                              Size(1920, 1080), Size(800, 600),
                                                              Size(720, 1280)),
                                            ::testing::Values(0, 1)),
                         settingName);

}  // namespace
