// The tip menu opened by touching the hero, and the save panel of the scene's menu.
#include <algorithm>
#include <functional>

#include "SceneFixture.h"
#include "characters/RegularRole.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGeometry.h"

namespace {

class TipTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
        scene = enter();
        frames(1);
    }
    /// Touches the middle of the hero as the world camera draws him.
    void touchHero() {
        const engine::Rect drawn =
            engine::TouchGeometry::worldRect(scene->hero->display, scene->hero->display->getArmatureRect());
        tap(engine::Vec2(drawn.getMidX(), drawn.getMidY()));
    }
    engine::Menu* tipMenu() { return scene->uiLayer->getChildByName<engine::Menu>("option_list"); }
    /// Chooses tip item `tag` once the menu has faded in.
    void choose(int tag) {
        frames(20);
        for (engine::Node* item : tipMenu()->getChildren())
            if (item->getTag() == tag) tapNode(item);
    }
    DataManager* data = nullptr;
    GameScene* scene = nullptr;
};

TEST_F(TipTest, TouchingTheHeroOpensTheThreeTips) {
    StuffLibrary::showStuff = "knife";
    touchHero();
    EXPECT_TRUE(scene->tipMenuOpen);
    EXPECT_EQ(StuffLibrary::showStuff, "");
    ASSERT_NE(tipMenu(), nullptr);
    ASSERT_NE(scene->uiLayer->getChildByName("option_mask"), nullptr);
    std::vector<std::string> texts;
    for (engine::Node* item : tipMenu()->getChildren())
        texts.push_back(static_cast<engine::MenuItemLabel*>(item)->getTitle());
    EXPECT_EQ(texts, (std::vector<std::string>{"Current situation", "What's next", "Nothing"}));
    // A second touch while it is open adds nothing.
    touchHero();
    int menus = 0;
    for (engine::Node* child : scene->uiLayer->getChildren())
        if (child->getName() == "option_list") ++menus;
    EXPECT_EQ(menus, 1);
}

TEST_F(TipTest, TouchAwayFromTheHeroOnlyForgetsTheShownEvidence) {
    StuffLibrary::showStuff = "knife";
    tap(engine::Vec2(700, 400));
    EXPECT_FALSE(scene->tipMenuOpen);
    EXPECT_EQ(StuffLibrary::showStuff, "");
}

TEST_F(TipTest, NoTipMenuDuringAConversation) {
    RegularScene::charaLock = 0;
    touchHero();
    EXPECT_FALSE(scene->tipMenuOpen);
    EXPECT_EQ(tipMenu(), nullptr);
}

TEST_F(TipTest, CurrentSituationPlaysTheFirstTipWhoseConditionsHold) {
    touchHero();
    choose(0);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "tip_c") << "the third entry, not the fourth";
    EXPECT_EQ(RegularScene::charaLock, 0);
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_FALSE(scene->tipMenuOpen);
    EXPECT_FALSE(scene->isScheduled("hero_move"));
    frames(20);
    EXPECT_EQ(tipMenu(), nullptr) << "the menu fades and goes";
    EXPECT_EQ(scene->uiLayer->getChildByName("option_mask"), nullptr);

    data->setIndependentValue("event", "tip_y", 1);
    typeOut(scene);
    tapNode(scene->continueButton);
    touchHero();
    choose(0);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "tip_b");
}

TEST_F(TipTest, NothingClosesTheMenuAndKeepsWalking) {
    touchHero();
    choose(2);
    EXPECT_FALSE(scene->tipMenuOpen);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "");
    EXPECT_TRUE(scene->isScheduled("hero_move"));
    EXPECT_EQ(RegularScene::charaLock, 1);
}

// Whatever else opens while the tips are up (a conversation, an investigation, a panel) closes
// them, and a tip chosen from a menu that is going away never replaces the script that runs.
TEST_F(TipTest, AnythingElseThatOpensClosesTheTipsForGood) {
    const struct {
        const char* opener;
        std::function<void()> open;
        const char* scriptAfter;  // the script key once it has opened
    } cases[] = {
        {"talk (E)",
         [&] {
             // The chief of the scene entered for this case, not of the first one.
             RegularRole* chief = scene->roles[0];
             scene->hero->display->setPositionX(chief->profile.position.x - 30);
             scene->hero->syncProfilePosition();
             frames(1);
             engine::Director::getInstance()->getEventDispatcher()->keyPressed("e");
         },
         "chief_talk"},
        {"investigate (Q)", [&] { engine::Director::getInstance()->getEventDispatcher()->keyPressed("q"); },
         ""},
        {"the evidence panel",
         [&] {
             tapNode(scene->menuToggle);
             frames(30);
             tapNode(scene->selectButtons[1]);
         },
         ""},
    };
    for (const auto& c : cases) {
        scene = enter();
        frames(1);
        touchHero();
        ASSERT_TRUE(scene->tipMenuOpen) << c.opener;
        engine::Menu* tips = tipMenu();
        ASSERT_NE(tips, nullptr);
        engine::RefPtr<engine::Node> first = tips->getChildren()[0];
        c.open();
        EXPECT_FALSE(scene->tipMenuOpen) << c.opener;
        EXPECT_FALSE(tips->isEnabled()) << c.opener << ": the fading tips take no touch";
        // Even chosen by hand, the tip is not played over what was opened.
        scene->gameTipCallBack(first.get());
        EXPECT_EQ(scene->scriptInfo.scriptKey, c.scriptAfter) << c.opener;
        frames(20);
        EXPECT_EQ(tipMenu(), nullptr) << c.opener;
    }
}

// The tips open when the touch lands on the hero as he is drawn: the world camera shows him in
// front of the floor's far edge, larger and away from the middle, and after a conversation the
// world layer is still easing back from its close-up.
TEST_F(TipTest, TheHeroIsTouchedWhereHeIsDrawn) {
    const struct {
        const char* where;
        float heroX;
        bool closeUp;
    } cases[] = {{"near the left end", 174, false},
                 {"mid-room", 0.5f * W(), false},
                 {"near the right end", 1.4f * W(), false},
                 {"after a close-up", 0.5f * W(), true}};
    for (const auto& c : cases) {
        scene = enter();
        scene->hero->display->setPositionX(c.heroX);
        scene->hero->syncProfilePosition();
        scene->worldLayer->setPositionX(
            std::max(W() - scene->sceneLength, std::min(0.0f, W() / 2 - c.heroX)));
        if (c.closeUp)
            scene->worldLayer->setPosition3D(engine::Vec3(W() / 2 - c.heroX, -0.12f * H(), H() / 3));
        const engine::Rect drawn =
            engine::TouchGeometry::worldRect(scene->hero->display, scene->hero->display->getArmatureRect());
        // Just below his feet is the floor.
        tap(engine::Vec2(drawn.getMidX(), drawn.getMinY() - 4));
        EXPECT_FALSE(scene->tipMenuOpen) << c.where << ": below his feet";
        tap(engine::Vec2(drawn.getMidX(), drawn.getMidY()));
        EXPECT_TRUE(scene->tipMenuOpen) << c.where;
    }
}

class SavePanelTest : public SceneFixture {};

TEST_F(SavePanelTest, SavingIntoASlotWritesACopyAndRelabelsIt) {
    DataManager* data = startData(0);
    // Slot 1 is current and has its file; the others are empty.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int slot = 2; slot <= 6; ++slot) files->removeFile(saveDir + DataManager::getSlotFileName(slot));
    GameScene* scene = enter();
    engine::Menu* menu = nullptr;
    for (engine::Node* child : scene->dataLayer->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(child)) menu = m;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren().size(), 6u);
    auto label = [&](int slot) {
        return static_cast<engine::MenuItemLabel*>(menu->getChildByTag(slot))->getTitle();
    };
    EXPECT_EQ(label(1), "Slot 1");
    EXPECT_EQ(label(2), "Empty");
    EXPECT_FLOAT_EQ(scene->dataLayer->getPositionY(), -H());

    // Open the panel from the menu, then touch slot 2.
    frames(1);
    tapNode(scene->menuToggle);
    frames(30);
    tapNode(scene->selectButtons[3]);  // stored 0, 1, 3, 2: the save option is last
    EXPECT_EQ(scene->openPanel, 1);
    frames(30);
    EXPECT_NEAR(scene->dataLayer->getPositionY(), 0, 0.5);
    data->setIndependentValue("event", "saved_moment", 1);
    tapNode(menu->getChildByTag(2));
    EXPECT_EQ(label(2), "Slot 2");
    const engine::DataMap copy = files->getValueMapFromFile(saveDir + "independent_value_2.xml");
    EXPECT_EQ(engine::lookup(engine::lookup(copy, "event").asMap(), "saved_moment").asInt(), 1);
    EXPECT_EQ(DataManager::curData, 1) << "the current slot stays";

    // Later writes go to slot 1 only.
    data->setIndependentValue("event", "later", 1);
    data->writeIndependentValueToFile();
    const engine::DataMap after = files->getValueMapFromFile(saveDir + "independent_value_2.xml");
    EXPECT_EQ(engine::lookup(engine::lookup(after, "event").asMap(), "later").asInt(), 0);

    // Return slides the panel away and brings the interface back from below.
    tapNode(scene->returnButton);
    frames(30);
    EXPECT_NEAR(scene->dataLayer->getPositionY(), H(), 0.5);
    EXPECT_NEAR(scene->uiLayer->getPositionY(), 0, 0.5);
    EXPECT_FALSE(scene->returnButton->isVisible());
}

TEST_F(SavePanelTest, LibraryOptionEmptiesTheShownItemAndFillsTheList) {
    DataManager* data = startData(0);
    data->setIndependentValue("stuff", "knife", 3);
    GameScene* scene = enter();
    StuffLibrary::showStuff = "badge";
    frames(1);
    tapNode(scene->menuToggle);
    frames(30);
    tapNode(scene->selectButtons[1]);
    EXPECT_EQ(StuffLibrary::showStuff, "");
    EXPECT_EQ(scene->openPanel, 0);
    EXPECT_FALSE(scene->menuToggle->isSelected());
    auto* list = scene->stuffLibrary->getChildByName<engine::ListView>("stuff_list");
    EXPECT_EQ(list->getItems().size(), 3u);
    frames(30);
    EXPECT_NEAR(scene->stuffLibrary->getPositionY(), 0, 0.5);
    EXPECT_NEAR(scene->uiLayer->getPositionY(), H(), 0.5);
    EXPECT_NEAR(scene->selectLayer->getPositionY(), H(), 0.5);
    EXPECT_TRUE(scene->returnButton->isVisible());

    // Showing an item closes the library by itself on the next frame.
    tapNode(list->getItem(0));
    tapNode(scene->stuffLibrary->showButton);
    EXPECT_EQ(StuffLibrary::showStuff, "knife");
    frames(1);
    EXPECT_FALSE(scene->stuffLibrary->closeRequested);
    frames(30);
    EXPECT_NEAR(scene->stuffLibrary->getPositionY(), H(), 0.5);
    EXPECT_NEAR(scene->uiLayer->getPositionY(), 0, 0.5);
    EXPECT_FALSE(scene->returnButton->isVisible());
}

}  // namespace

#include "menus/MenuScene.h"

namespace {

TEST_F(SavePanelTest, ASlotSavedDuringPlayLoadsFromTheTitleAtTheSavedMoment) {
    DataManager* data = startData(0);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeFile(saveDir + DataManager::getSlotFileName(2));
    GameScene* scene = enter("scene/town/street/");
    data->setIndependentStringValue("basic", "path", "scene/town/street/");
    data->setIndependentValue("event", "moment", 1);
    engine::Menu* slots = nullptr;
    for (engine::Node* child : scene->dataLayer->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(child)) slots = m;
    ASSERT_NE(slots, nullptr);
    scene->dataCallBack(slots->getChildByTag(2));
    // Playing on changes slot 1 only.
    data->setIndependentValue("event", "after", 1);
    data->writeIndependentValueToFile();

    engine::Director::getInstance()->reset();
    engine::Scene* title = MenuScene::createScene();
    ASSERT_NE(title, nullptr);
    engine::Director::getInstance()->runWithScene(title);
    auto* menu = dynamic_cast<MenuScene*>(title);
    ASSERT_NE(menu, nullptr);
    menu->menuDataCallback(menu->dataMenu->getChildByTag(2));
    frames(1);
    GameScene* loaded = running();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(DataManager::curData, 2);
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/street/");
    EXPECT_FLOAT_EQ(loaded->sceneLength, 2.5f * W()) << "the street, where the game was saved";
    EXPECT_EQ(data->getIndependentValue("event", "moment"), 1);
    EXPECT_EQ(data->getIndependentValue("event", "after"), 0);
}

}  // namespace

namespace {

TEST_F(TipTest, TipScriptWithoutLinesGivesControlStraightBack) {
    data->setIndependentValue("event", "quick_tip", 1);
    touchHero();
    choose(1);
    EXPECT_EQ(data->getIndependentValue("event", "quick_done"), 1);
    EXPECT_EQ(RegularScene::charaLock, 1);
    EXPECT_TRUE(scene->talkButton->isVisible());
    EXPECT_FALSE(scene->continueButton->isVisible());
    EXPECT_TRUE(scene->isScheduled("hero_move"));
}

}  // namespace

#include "menus/MapSelection.h"

namespace {

TEST_F(SavePanelTest, MapAndTitleOptionsEndTheScene) {
    startData(0);
    GameHero::follower = "reporter";
    GameScene* scene = enter();
    frames(1);
    tapNode(scene->menuToggle);
    frames(30);
    tapNode(scene->selectButtons[0]);
    EXPECT_FALSE(scene->isScheduled("regularUpdate"));
    frames(1);
    EXPECT_NE(dynamic_cast<MapSelection*>(engine::Director::getInstance()->getRunningScene()), nullptr);

    scene = enter();
    frames(1);
    tapNode(scene->menuToggle);
    frames(30);
    tapNode(scene->selectButtons[2]);  // stored 0, 1, 3, 2: the title option is third
    EXPECT_EQ(GameHero::follower, "");
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0);
    frames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace

namespace {

// A chosen tip's menu fades for 0.2 s; touching any of its items meanwhile changes nothing: the
// tip chosen plays on from its first line.
TEST_F(TipTest, TheFadingTipMenuTakesNoSecondTouch) {
    for (int second : {0, 1, 2}) {
        SCOPED_TRACE("then item " + std::to_string(second));
        touchHero();
        frames(20);
        std::vector<engine::Node*> items(tipMenu()->getChildren().begin(), tipMenu()->getChildren().end());
        tapNode(items[0]);  // "Current situation": the third tip plays
        ASSERT_EQ(scene->textBox->contentLabel->getString(), "Third tip.");
        frames(3);
        tapNode(items[size_t(second)]);
        EXPECT_EQ(scene->scriptInfo.scriptKey, "tip_c");
        EXPECT_TRUE(scene->textLayer->isVisible());
        EXPECT_EQ(scene->textBox->contentLabel->getString(), "Third tip.");
        EXPECT_EQ(RegularScene::charaLock, 0);
        EXPECT_FALSE(scene->tipMenuOpen);
        frames(20);
        typeOut(scene);
        tapNode(scene->continueButton);
        ASSERT_EQ(RegularScene::charaLock, 1) << "the tip is over";
    }
}

}  // namespace
