// Every control of the story scene's interface, each used twice in a row: the menu and its four
// options, the panels and their return, talking and investigating; where each leads, and that the
// state shown (the dump, the labels) is the state stored (the values and the files).
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "SceneFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGeometry.h"
#include "menus/MapSelection.h"
#include "menus/MenuScene.h"

namespace {

class InterfaceTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
    }
    /// Opens the menu and chooses option `option` (0 map, 1 evidence, 2 save, 3 title).
    void choose(GameScene* scene, int option) {
        tapNode(scene->menuToggle);
        frames(30);
        const int stored[4] = {0, 1, 3, 2};  // the options are kept in the order 0, 1, 3, 2
        for (int i = 0; i < 4; ++i)
            if (stored[i] == option) tapNode(scene->selectButtons[i]);
        frames(30);
    }
    static bool onScreen(engine::Node* node) { return std::abs(node->getPositionY()) < 0.5f; }
    /// Taps a map tag low on its face (it leans back, so its top is drawn nearer its foot).
    void tapTag(MapSelection* map, const std::string& area) {
        const engine::Rect r = engine::TouchGeometry::worldRect(map->mapImage->getChildByName(area));
        tap(engine::Vec2(r.getMidX(), r.getMinY() + 0.3f * r.size.height));
    }
    DataManager* data = nullptr;
};

TEST_F(InterfaceTest, TheMenuOpensAndClosesTwiceInARow) {
    GameScene* scene = enter();
    frames(1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapNode(scene->menuToggle);
        frames(30);
        EXPECT_TRUE(scene->menuToggle->isSelected());
        EXPECT_TRUE(onScreen(scene->selectLayer)) << "the options stand on the screen";
        tapNode(scene->menuToggle);
        frames(30);
        EXPECT_FALSE(scene->menuToggle->isSelected());
        EXPECT_NEAR(scene->selectLayer->getPositionY(), H(), 0.5) << "they left through the top";
    }
}

TEST_F(InterfaceTest, EachPanelOpensAndReturnsTwiceInARow) {
    data->setIndependentValue("stuff", "knife", 2);
    data->setIndependentValue("stuff", "badge", 1);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(data->getIndependentValueMap(),
                                                                      saveDir + "independent_value_4.xml"));
    GameScene* scene = enter();
    frames(1);
    struct Panel {
        int option;
        const char* open;
        engine::Node* layer;
    };
    for (const Panel& panel :
         {Panel{1, "library", scene->stuffLibrary}, Panel{2, "save", scene->dataLayer}}) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(panel.open) + " " + std::to_string(round));
            choose(scene, panel.option);
            EXPECT_TRUE(onScreen(panel.layer));
            EXPECT_NEAR(scene->uiLayer->getPositionY(), H(), 0.5) << "the interface is out of the way";
            EXPECT_NEAR(scene->selectLayer->getPositionY(), H(), 0.5);
            EXPECT_EQ(scene->describeState()["panels"]["open"], panel.open);
            tapNode(scene->returnButton);
            frames(30);
            EXPECT_NEAR(panel.layer->getPositionY(), H(), 0.5);
            EXPECT_TRUE(onScreen(scene->uiLayer)) << "the interface is back";
            EXPECT_EQ(scene->describeState()["panels"]["open"], "");
        }
    }
    // What the library lists is what the slot holds; a save slot reads used when its file exists.
    const nlohmann::json library = scene->describeState()["panels"]["library"]["entries"];
    EXPECT_EQ(library, nlohmann::json::array({"badge", "knife", "knife"}));
    const nlohmann::json slots = scene->describeState()["panels"]["save_slots"];
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(slots[slot - 1] == "Slot " + std::to_string(slot),
                  std::filesystem::exists(saveDir + DataManager::getSlotFileName(slot)))
            << slot;
}

TEST_F(InterfaceTest, TheMapLeadsAwayAndItsReturnBackTwiceInARow) {
    GameScene* scene = enter("scene/town/street/");
    data->setIndependentStringValue("basic", "path", "scene/town/street/");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frames(1);
        choose(scene, 0);
        frames(61);
        auto* map = dynamic_cast<MapSelection*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(map, nullptr) << "the map is shown";
        frames(1);
        tapNode(map->returnButton);
        frames(61);
        scene = running();
        ASSERT_NE(scene, nullptr) << "the return button leads back into the story";
        EXPECT_EQ(SceneManager::curScenePath, "scene/town/street/") << "where the player was";
        EXPECT_FLOAT_EQ(scene->sceneLength, 2.5f * W());
        EXPECT_TRUE(scene->isScheduled("hero_move"));
    }
}

TEST_F(InterfaceTest, TheTitleLeadsToTheTitleMenuAndItsSlotBackTwiceInARow) {
    GameScene* scene = enter();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frames(1);
        choose(scene, 3);
        frames(61);
        auto* title = dynamic_cast<MenuScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->describeState()["slots"][0], "Slot 1") << "the slot in play is shown used";
        title->menuDataCallback(title->dataMenu->getChildByTag(1));
        frames(61);
        scene = running();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(SceneManager::curScenePath, "scene/town/office/");
    }
}

TEST_F(InterfaceTest, TalkingAndInvestigatingTwiceInARow) {
    GameScene* scene = enter();
    RegularRole* chief = scene->roles[0];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scene->hero->display->setPositionX(chief->profile.position.x - 30);
        scene->hero->syncProfilePosition();
        frames(1);
        tapNode(scene->talkButton);
        for (int i = 0; i < 600 && !scene->textLayer->isVisible(); ++i) frames(1);
        EXPECT_EQ(scene->textBox->contentLabel->getString(), "Morning, Song.") << "from its first line";
        typeOut(scene);
        tapNode(scene->continueButton);
        EXPECT_EQ(RegularScene::charaLock, 1);
    }
    // The desk, twice; what an area says is chosen when the location is built.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scene->hero->display->setPositionX(0.6f * W());
        scene->hero->syncProfilePosition();
        frames(1);
        tapNode(scene->investigateButton);
        // The desk, where the world camera shows it (the layer may still be easing back).
        tap(engine::TouchGeometry::worldRect(scene->worldLayer, engine::Rect(0.15f * W(), 0.2f * H(), 0, 0))
                .origin);
        for (int i = 0; i < 900 && !scene->textLayer->isVisible(); ++i) frames(1);
        EXPECT_EQ(scene->textBox->contentLabel->getString(), "A dusty desk.");
        typeOut(scene);
        tapNode(scene->continueButton);
        EXPECT_FALSE(scene->investigating);
    }
}

// The map's tags lead to their areas, one after the other; a tag shows closed exactly when the
// stored values close its area, and a closed one leads nowhere.
TEST_F(InterfaceTest, TheMapsTagsLeadToTheirAreasTwiceInARow) {
    watch();  // the map picture has its size only when drawn, and the tags stand on it
    GameScene* scene = enter();
    auto map = [] { return dynamic_cast<MapSelection*>(engine::Director::getInstance()->getRunningScene()); };
    const struct {
        const char* area;
        const char* path;  // where it leads
    } trips[] = {{"police_station", "scene/police_station/office/"}, {"town", "scene/town/street/"}};
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.area);
        frames(1);
        choose(scene, 0);
        frames(61);
        ASSERT_NE(map(), nullptr);
        for (const nlohmann::json& tag : map()->describeState()["tags"])
            EXPECT_TRUE(tag["open"]) << tag.dump();
        tapTag(map(), trip.area);
        frames(61);
        scene = running();
        ASSERT_NE(scene, nullptr) << "the story goes on in the area chosen";
        EXPECT_EQ(SceneManager::curScenePath, trip.path);
        const engine::DataMap saved =
            engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
        EXPECT_EQ(engine::lookup(engine::lookup(saved, "basic").asMap(), "path").asString(), trip.path)
            << "and the slot file says so";
    }
    data->setIndependentValue("event", "station_shut", 1);
    frames(1);
    choose(scene, 0);
    frames(61);
    ASSERT_NE(map(), nullptr);
    const nlohmann::json tags = map()->describeState()["tags"];
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1]["area"], "police_station");
    EXPECT_EQ(tags[1]["open"], false) << "closed by the flag";
    tapTag(map(), "police_station");
    frames(61);
    EXPECT_NE(map(), nullptr) << "a closed area leads nowhere";
}

// However the hero comes back to walking freely (after a talk, an area's text, Back from
// investigating, a panel), touching him opens the tips.
TEST_F(InterfaceTest, TheTipsOpenAfterEveryWayBackToWalking) {
    GameScene* scene = enter();
    RegularRole* chief = scene->roles[0];
    auto place = [&](float x) {
        scene->hero->display->setPositionX(x);
        scene->hero->syncProfilePosition();
        frames(1);
    };
    auto readToTheEnd = [&] {
        for (int i = 0; i < 900 && !scene->textLayer->isVisible(); ++i) frames(1);
        typeOut(scene);
        tapNode(scene->continueButton);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"a talk",
         [&] {
             place(chief->profile.position.x - 30);
             tapNode(scene->talkButton);
             readToTheEnd();
         }},
        {"an area's text",
         [&] {
             place(0.6f * W());
             tapNode(scene->investigateButton);
             tap(engine::Vec2(0.15f * W(), 0.2f * H()) + scene->worldLayer->getPosition());
             readToTheEnd();
         }},
        {"Back from investigating",
         [&] {
             tapNode(scene->investigateButton);
             frames(1);
             tapNode(scene->cancelButton);
         }},
        {"a panel",
         [&] {
             choose(scene, 1);
             tapNode(scene->returnButton);
             frames(30);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        way.second();
        ASSERT_EQ(RegularScene::charaLock, 1);
        place(0.5f * W());
        frames(200);  // the camera settles on him
        const engine::Rect box = scene->hero->display->getBoundingBox();
        tap(engine::Vec2(box.getMidX(), box.getMidY()) + scene->worldLayer->getPosition());
        ASSERT_TRUE(scene->tipMenuOpen);
        frames(20);
        tapNode(scene->uiLayer->getChildByName("option_list")->getChildByTag(2));  // "Nothing"
        frames(20);
    }
}

// Evidence a script gives during the visit is in the library the next time it opens.
TEST_F(InterfaceTest, TheLibraryListsWhatWasGivenMeanwhile) {
    GameScene* scene = enter();
    frames(1);
    choose(scene, 1);
    EXPECT_TRUE(scene->describeState()["panels"]["library"]["entries"].empty());
    tapNode(scene->returnButton);
    frames(30);
    play(scene, "give_twice");
    choose(scene, 1);
    EXPECT_EQ(scene->describeState()["panels"]["library"]["entries"],
              nlohmann::json::array({"badge", "badge", "knife"}));
}

}  // namespace
