// The town map on a small fixture: a 2:1 map picture, three tags (open, open after every
// condition list failed, closed by its second list), captions, choosing an area, returning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "data/TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/automation/StateDump.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGeometry.h"
#include "engine/window/View.h"
#include "menus/MapSelection.h"
#include "story/RegularScene.h"

using namespace engine;

namespace {

const char* const kPathXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>main_street</key><dict>
    <key>police_station</key><string>street</string>
    <key>wine_estate</key><string>vineyard</string>
    <key>new_district</key><string>plaza</string>
  </dict>
  <key>police_station</key><dict><key>street</key><string>scene/police_station/street/</string></dict>
  <key>wine_estate</key><dict>
    <key>vineyard</key><string>scene/wine_estate/vineyard/</string>
    <key>cellar</key><string>scene/wine_estate/cellar/</string>
  </dict>
  <key>new_district</key><dict><key>plaza</key><string>scene/new_district/plaza/</string></dict>
</dict></plist>)";

const char* const kTagListXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>path</key><string>police_station</string><key>x</key><real>0.25</real><key>y</key><real>0.5</real>
    <key>name_en</key><string>Main\Street</string><key>name_cn</key><string>主街</string></dict>
  <dict><key>path</key><string>wine_estate</string><key>x</key><real>0.75</real><key>y</key><real>0.3</real>
    <key>name_en</key><string>Wine\Estate</string><key>name_cn</key><string>酒庄</string>
    <key>isClosed</key><array><array><string>event_gate:1</string></array></array></dict>
  <dict><key>path</key><string>new_district</string><key>x</key><real>0.5</real><key>y</key><real>0.6</real>
    <key>name_en</key><string>New\District</string><key>name_cn</key><string>新区</string>
    <key>isClosed</key><array>
      <array><string>event_gate:1</string></array>
      <array><string>event_plan:2</string><string>event_gate:0</string></array>
    </array></dict>
</array></plist>)";

class MapSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path real = DUSKFALL_SOURCE_DIR "/assets";
        for (const char* file :
             {"img/map.png", "item/tag_normal.png", "item/tag_selected.png", "item/return.png",
              "fonts/black.ttf", "globalValue.xml", "independentValue.xml"}) {
            fs::create_directories(fs::path(assets_ / file).parent_path());
            fs::copy_file(real / file, assets_ / file);
        }
        assets_.put("scene/path.xml", kPathXml);
        assets_.put("scene/tag_list.xml", kTagListXml);
        files()->setAssetsRoot(assets_.path());
        Director::getInstance()->setView(createHeadlessView(960, 540));
        files()->setWritablePath(save_.path());
        DataMap globals;
        globals["lau"] = 1;
        globals["lan"] = 0;
        ASSERT_TRUE(files()->writeValueMapToFile(globals, save_ / "global_value.xml"));
        DataManager::destroyInstance();
        DataManager* data = DataManager::getInstance();
        data->setCurData(1);
        data->getIndependentValueFromFile();
        data->setIndependentValue("event", "gate", 0);
        data->setIndependentValue("event", "plan", 2);
        data->writeIndependentValueToFile();
        SceneManager::curScene = "police_station";
        SceneManager::curScenePath = "scene/police_station/street/";
        RegularScene::heroPositionX = 300;
    }
    void TearDown() override {
        Director::getInstance()->reset();
        DataManager::destroyInstance();
        files()->setWritablePath("");
        files()->setAssetsRoot(DUSKFALL_SOURCE_DIR "/assets");
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
    MapSelection* open() {
        SceneManager::getInstance()->changeScene(SceneManager::en_MapSelection);
        auto* map = dynamic_cast<MapSelection*>(Director::getInstance()->getRunningScene());
        Director::getInstance()->stepLogic(1.0f / 60);
        return map;
    }
    static Button* tag(MapSelection* map, const std::string& area) {
        return dynamic_cast<Button*>(map->mapImage->getChildByName(area));
    }
    static Vec2 foot(const Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    static void tap(const Node* node) {
        const Rect r = TouchGeometry::worldRect(node);
        const Vec2 p(r.getMidX(), r.getMinY() + r.size.height * 0.3f);
        Director::getInstance()->getEventDispatcher()->touchBegan(p);
        Director::getInstance()->getEventDispatcher()->touchEnded(p);
    }
    DataMap slotFile() { return files()->getValueMapFromFile(save_ / "independent_value_1.xml"); }

    TempDir assets_, save_;
};

TEST_F(MapSelectionTest, ThePictureFillsTheHeightAndTagsStandOnIt) {
    Director::getInstance()->getAudio()->playBackgroundMusic("music/b.mp3", true);
    MapSelection* map = open();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Director::getInstance()->getAudio()->isBackgroundMusicPlaying()) << "the map has no music";
    // 1600 x 800 shown 540 high: 1080 wide, so it scrolls by 120.
    EXPECT_FLOAT_EQ(map->mapScroll->getInnerContainerSize().width, 1080);
    EXPECT_FLOAT_EQ(map->mapScroll->getInnerContainerSize().height, 540);
    EXPECT_NEAR(foot(tag(map, "wine_estate")).x, 0.75f * 1080, 0.01f) << "x 0.75: 1.5 H from the left edge";
    EXPECT_NEAR(foot(tag(map, "wine_estate")).y, 0.3f * 540, 0.01f);

    int shadows = 0;
    for (Node* child : map->mapImage->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite) continue;
        ++shadows;
        EXPECT_EQ(sprite->getOpacity(), 100);
        EXPECT_EQ(sprite->getColor(), Color3B::BLACK);
        EXPECT_LT(sprite->getLocalZOrder(), tag(map, "police_station")->getLocalZOrder())
            << "under every tag";
    }
    EXPECT_EQ(shadows, 3);
}

TEST_F(MapSelectionTest, AnAreaIsClosedWhenAnyOfItsConditionListsHolds) {
    MapSelection* map = open();
    EXPECT_TRUE(tag(map, "police_station")->isEnabled()) << "no lists";
    EXPECT_TRUE(tag(map, "wine_estate")->isEnabled()) << "its only list fails";
    EXPECT_FALSE(tag(map, "new_district")->isEnabled()) << "its second list holds";

    tap(tag(map, "new_district"));
    EXPECT_EQ(SceneManager::curScene, "police_station") << "a closed tag takes no touch";
    const nlohmann::json dump = StateDump::build(0)["map"];
    ASSERT_EQ(dump["tags"].size(), 3u);
    EXPECT_EQ(dump["tags"][2]["area"], "new_district");
    EXPECT_EQ(dump["tags"][2]["open"], false);
    EXPECT_EQ(dump["tags"][0]["caption"], "Main\nStreet");
}

TEST_F(MapSelectionTest, Captions) {
    const struct {
        const char* en;
        const char* cn;
        int language;
        const char* shown;
    } cases[] = {
        {"Main\\Street", "主街", 0, "Main\nStreet"},
        {"Old\\Town\\Hall", "", 0, "Old\nTown\\Hall"},
        {"\\Lead", "", 0, "\\Lead"},
        {"Plain", "", 0, "Plain"},
        {"Main\\Street", "主\\街", 1, "主\\街"},
        {"Main\\Street", "主街", 2, ""},
    };
    for (const auto& c : cases) {
        DataMap tag;
        tag["name_en"] = c.en;
        tag["name_cn"] = c.cn;
        EXPECT_EQ(MapSelection::captionFor(tag, c.language), c.shown) << c.en << " / " << c.language;
    }
    EXPECT_EQ(MapSelection::captionFor(DataMap(), 0), "") << "no name, no caption";
}

TEST_F(MapSelectionTest, ChoosingAnAreaStoresItsEntrySceneAndWritesTheSlot) {
    MapSelection* map = open();
    tap(tag(map, "wine_estate"));
    EXPECT_EQ(SceneManager::curScene, "wine_estate");
    EXPECT_EQ(SceneManager::curScenePath, "scene/wine_estate/vineyard/") << "entered as from the main street";
    // The map asks for the default place (0); the story scene it builds makes that 0.2 W.
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0.2f * 960) << "the story scene's default place";
    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(data->getIndependentStringValue("basic", "scene"), "wine_estate");
    EXPECT_EQ(data->getIndependentValue("basic", "area"), 0);
    EXPECT_EQ(data->getIndependentValue("event", "scene_code"), 1);
    const DataMap saved = slotFile();
    EXPECT_EQ(saved.at("basic").asMap().at("path").asString(), "scene/wine_estate/vineyard/")
        << "written at once";
    EXPECT_EQ(saved.at("event").asMap().at("scene_code").asInt(), 1);
}

TEST_F(MapSelectionTest, ReturnAndDragsChangeNothing) {
    MapSelection* map = open();
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    const Vec2 start = foot(tag(map, "wine_estate")) + Vec2(0, 20);
    input->touchBegan(start);
    for (int i = 1; i <= 5; ++i) input->touchMoved(start - Vec2(20.0f * float(i), 0));
    input->touchEnded(start - Vec2(100, 0));
    EXPECT_FLOAT_EQ(map->mapScroll->getInnerContainerPosition().x, -100) << "a drag from a tag scrolls";
    EXPECT_EQ(SceneManager::curScene, "police_station") << "and chooses nothing";

    const std::string before = save_.read("independent_value_1.xml");
    tap(map->returnButton);
    EXPECT_EQ(SceneManager::curScene, "police_station");
    EXPECT_EQ(SceneManager::curScenePath, "scene/police_station/street/");
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 300);
    EXPECT_EQ(save_.read("independent_value_1.xml"), before);
}

// By keys: the focus starts on the sign where the player is, moves past a closed area's sign,
// Return travels where it stands, and Escape goes back as the return button does.
TEST_F(MapSelectionTest, KeysChooseASignAndEscapeGoesBack) {
    MapSelection* map = open();
    FocusNavigator* focus = Director::getInstance()->getFocus();
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    EXPECT_EQ(focus->getFocused(), tag(map, "police_station"));
    const std::vector<Node*> targets = focus->targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), tag(map, "new_district")), 0)
        << "a closed area's sign takes no focus";
    input->keyPressed("right");  // shows the ring
    input->keyPressed("right");
    ASSERT_EQ(focus->getFocused(), tag(map, "wine_estate"));
    const Rect seen = TouchGeometry::worldRect(tag(map, "wine_estate"));
    EXPECT_LE(seen.getMaxX(), 960) << "in view";
    Director::getInstance()->stepLogic(1.0f / 60);  // at rest
    input->keyPressed("return");
    EXPECT_EQ(SceneManager::curScene, "wine_estate");

    Director::getInstance()->reset();
    Director::getInstance()->setView(createHeadlessView(960, 540));
    SceneManager::curScene = "police_station";
    open();
    input->keyPressed("escape");
    EXPECT_EQ(SceneManager::curScene, "police_station");
    EXPECT_TRUE(Director::getInstance()->isInTransition()) << "back to the story scene";
}

}  // namespace
