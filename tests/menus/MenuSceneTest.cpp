// The title menu on the shipped assets with a fresh save folder: first start, music on and off,
// loading and deleting slots, the panels sliding, and buttons that need the touch to end on them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "data/TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TouchGeometry.h"
#include "engine/window/View.h"
#include "menus/MenuScene.h"
#include "story/RegularScene.h"
#include "support/FaultyFileLayer.h"
#include "widgets/Notice.h"

using namespace engine;

namespace {

class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        files()->setAssetsRoot(DUSKFALL_SOURCE_DIR "/assets");
        files()->setWritablePath(save_.path());
        Director::getInstance()->setView(createHeadlessView(960, 540));
        DataManager::destroyInstance();
        SceneManager::curScene.clear();
        SceneManager::curScenePath.clear();
        RegularScene::heroPositionX = 0;
        // As the game does: what goes wrong with a save is shown on screen.
        DataManager::setProblemListener(Notice::show);
    }
    void TearDown() override {
        files()->setFileLayer(nullptr);
        DataManager::setProblemListener(nullptr);
        Notice::reset();
        Director::getInstance()->reset();
        DataManager::destroyInstance();
        files()->setWritablePath("");
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
    static Director* director() { return Director::getInstance(); }
    static Audio* audio() { return director()->getAudio(); }

    /// Global values as a player who chose a language earlier would have them.
    void storeGlobals(int language, int music) {
        DataMap globals;
        globals["lau"] = 1;
        globals["lan"] = language;
        globals["msc"] = music;
        ASSERT_TRUE(files()->writeValueMapToFile(globals, save_ / "global_value.xml"));
    }
    /// Builds the title menu the way start-up does and lets it settle.
    MenuScene* start() {
        SceneManager::getInstance()->changeScene(SceneManager::en_MenuScene);
        auto* menu = dynamic_cast<MenuScene*>(director()->getRunningScene());
        frame();
        return menu;
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) director()->stepLogic(1.0f / 60);
    }
    static Vec2 centre(const Node* node) {
        const Rect r = TouchGeometry::worldRect(node);
        return Vec2(r.getMidX(), r.getMidY());
    }
    void tap(const Node* node) {
        const Vec2 p = centre(node);
        director()->getEventDispatcher()->touchBegan(p);
        director()->getEventDispatcher()->touchEnded(p);
    }
    /// Opens a panel with its button and waits for the slide to end.
    void open(MenuScene* menu, int button) {
        tap(menu->menuButtons[button]);
        frame(30);
    }
    static MenuItem* slot(MenuScene* menu, int tag) {
        for (MenuItem* item : menu->dataMenu->getItems())
            if (item->getTag() == tag) return item;
        return nullptr;
    }
    std::string text(const std::string& key) {
        DataMap ui = DataManager::getInstance()->getUIText();
        return ui[key].asString();
    }

    /// The text on the notice band, when the band is over the running scene.
    static std::string notice() {
        Scene* scene = director()->getRunningScene();
        return scene && scene->getChildByName("notice") ? Notice::shownText() : std::string();
    }
    std::string says(const char* first, const char* second = "") { return text(first) + text(second); }

    TempDir save_;
};

TEST_F(MenuSceneTest, FirstStartWithNoSavesIsInChineseWithEmptySlotsAndTitleMusic) {
    MenuScene* menu = start();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(DataManager::getInstance()->getCurLanguage(), 1);
    EXPECT_EQ(menu->loadMode, 1);
    ASSERT_FALSE(text("data0_1").empty());
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(slot(menu, n)->getTitle(), text("data0_1")) << n;
    EXPECT_EQ(slot(menu, MenuScene::kModeToggleTag)->getTitle(), text("data1_0"));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusic(), "music/a.mp3");
    EXPECT_EQ(menu->menuButtons[0]->getTitleText(), "进入\n侦查");
    EXPECT_EQ(menu->menuButtons[4]->getTitleText(), "退出");
}

TEST_F(MenuSceneTest, MusicOffAtStartStopsWhatPlays) {
    storeGlobals(0, 0);
    audio()->playBackgroundMusic("music/c.mp3", true);  // left playing by a story scene
    MenuScene* menu = start();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(menu->menuButtons[0]->getTitleText(), "start");
}

TEST_F(MenuSceneTest, TheMusicToggleSwitchesLabelMusicAndStoredValue) {
    storeGlobals(0, 0);
    MenuScene* menu = start();
    open(menu, 1);
    auto* toggle = dynamic_cast<MenuItemToggle*>(menu->optionMenu->getItems().at(0));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getTitle(), text("msc0"));
    EXPECT_EQ(toggle->getTag(), 0);

    tap(toggle);
    EXPECT_EQ(toggle->getTitle(), text("msc1"));
    EXPECT_EQ(toggle->getTag(), 1);
    EXPECT_EQ(audio()->getCurrentMusic(), "music/a.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(files()->getValueMapFromFile(save_ / "global_value.xml")["msc"].asInt(), 1) << "stored at once";

    tap(toggle);
    EXPECT_EQ(toggle->getTitle(), text("msc0"));
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(files()->getValueMapFromFile(save_ / "global_value.xml")["msc"].asInt(), 0);
}

TEST_F(MenuSceneTest, LoadingAnEmptySlotStartsThereAndTheNextMenuShowsItUsed) {
    MenuScene* menu = start();
    open(menu, 0);
    tap(slot(menu, 3));
    EXPECT_EQ(DataManager::curData, 3);
    EXPECT_TRUE(save_.has("independent_value_3.xml"));
    // The story scene may start music of its own (the opening does); the title music is gone.
    EXPECT_NE(audio()->getCurrentMusic(), "music/a.mp3") << "loading stops the title music";
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0.2f * menu->W);
    EXPECT_EQ(SceneManager::curScene,
              DataManager::getInstance()->getIndependentStringValue("basic", "scene"));
    EXPECT_EQ(SceneManager::curScenePath,
              DataManager::getInstance()->getIndependentStringValue("basic", "path"));
    EXPECT_FALSE(SceneManager::curScenePath.empty());

    director()->reset();
    MenuScene* again = start();
    EXPECT_EQ(slot(again, 3)->getTitle(), text("data0_0") + "3");
    EXPECT_EQ(slot(again, 2)->getTitle(), text("data0_1"));
}

TEST_F(MenuSceneTest, DeleteModeRemovesASlotAndLoadModeComesBack) {
    DataManager::getInstance()->setCurData(2);
    DataManager::getInstance()->getIndependentValueFromFile();  // slot 2 in use
    ASSERT_TRUE(save_.has("independent_value_2.xml"));
    MenuScene* menu = start();
    open(menu, 0);
    ASSERT_EQ(slot(menu, 2)->getTitle(), text("data0_0") + "2");

    MenuItem* mode = slot(menu, MenuScene::kModeToggleTag);
    tap(mode);
    EXPECT_EQ(menu->loadMode, 0);
    EXPECT_EQ(mode->getTitle(), text("data1_1"));
    tap(slot(menu, 2));
    EXPECT_FALSE(save_.has("independent_value_2.xml"));
    EXPECT_EQ(slot(menu, 2)->getTitle(), text("data0_1"));
    tap(slot(menu, 5));  // deleting an empty slot is harmless
    EXPECT_EQ(slot(menu, 5)->getTitle(), text("data0_1"));

    tap(mode);
    EXPECT_EQ(menu->loadMode, 1);
    EXPECT_EQ(mode->getTitle(), text("data1_0"));
    tap(slot(menu, 2));
    EXPECT_EQ(DataManager::curData, 2);
    EXPECT_TRUE(save_.has("independent_value_2.xml")) << "a new game in slot 2";
}

// A keyboard (or a controller, whose A and B are Return and Escape) starts a game: the focus
// starts on Start, the slots' panel on its first slot, the music option on its toggle, and
// Escape comes back to Start.
TEST_F(MenuSceneTest, KeysStartAGameFromTheTitle) {
    MenuScene* menu = start();
    FocusNavigator* focus = director()->getFocus();
    EventDispatcher* input = director()->getEventDispatcher();
    EXPECT_EQ(focus->getFocused(), menu->menuButtons[0]);
    input->keyPressed("return");
    frame(30);
    EXPECT_EQ(menu->describeState()["panel"], 1);
    EXPECT_EQ(focus->getFocused(), slot(menu, 1));
    input->keyPressed("escape");
    frame(30);
    EXPECT_EQ(menu->describeState()["panel"], 0);
    EXPECT_EQ(focus->getFocused(), menu->menuButtons[0]) << "back where it was";
    input->keyPressed("left");  // setting, the music option
    input->keyPressed("return");
    frame(30);
    ASSERT_EQ(menu->describeState()["panel"], 2);
    EXPECT_EQ(focus->getFocused(), menu->optionMenu->getItems()[0]);
    input->keyPressed("escape");
    frame(30);
    input->keyPressed("right");
    input->keyPressed("return");
    frame(30);
    input->keyPressed("down");
    input->keyPressed("return");  // slot 2: a new game there
    EXPECT_EQ(DataManager::curData, 2);
    EXPECT_TRUE(save_.has("independent_value_2.xml"));
}

TEST_F(MenuSceneTest, PanelsSlideUpAndTheReturnButtonOnlyActsWhileOneIsShown) {
    MenuScene* menu = start();
    const float H = menu->H;
    EXPECT_FALSE(menu->returnButton->isVisible());
    EXPECT_FALSE(menu->returnButton->isTouchEnabled());
    for (int i = 1; i < MenuScene::kLayerCount; ++i) EXPECT_FLOAT_EQ(menu->menuLayers[i]->getPositionY(), -H);

    open(menu, 1);  // setting
    EXPECT_FLOAT_EQ(menu->menuLayers[0]->getPositionY(), H);
    EXPECT_FLOAT_EQ(menu->menuLayers[2]->getPositionY(), 0);
    EXPECT_TRUE(menu->returnButton->isVisible());
    tap(menu->returnButton);
    frame(30);
    EXPECT_FLOAT_EQ(menu->menuLayers[2]->getPositionY(), H) << "leaves through the top";
    EXPECT_FLOAT_EQ(menu->menuLayers[0]->getPositionY(), 0);
    EXPECT_FALSE(menu->returnButton->isVisible());

    director()->getEventDispatcher()->keyPressed("escape");
    frame(30);
    EXPECT_FLOAT_EQ(menu->menuLayers[0]->getPositionY(), 0) << "Escape does nothing on the main screen";

    open(menu, 2);  // manual
    EXPECT_FLOAT_EQ(menu->menuLayers[3]->getPositionY(), 0);
    EXPECT_FLOAT_EQ(menu->menuLayers[2]->getPositionY(), H) << "a panel that left stays above";
    ASSERT_NE(menu->menuLayers[3]->getChildByName("manual"), nullptr);
    director()->getEventDispatcher()->keyPressed("escape");
    frame(30);
    EXPECT_FLOAT_EQ(menu->menuLayers[3]->getPositionY(), H) << "Escape leaves a panel like the return button";
    EXPECT_FLOAT_EQ(menu->menuLayers[0]->getPositionY(), 0);
    EXPECT_FALSE(menu->returnButton->isVisible());
}

TEST_F(MenuSceneTest, ExitActsOnlyWhenTheTouchEndsOnIt) {
    MenuScene* menu = start();
    EventDispatcher* input = director()->getEventDispatcher();
    input->touchBegan(centre(menu->menuButtons[4]));
    input->touchMoved(Vec2(900, 500));
    input->touchEnded(Vec2(900, 500));
    EXPECT_FALSE(director()->isEndRequested());
    tap(menu->menuButtons[4]);
    EXPECT_TRUE(director()->isEndRequested());
}

// The credits name the typeface the build actually staged (it has changed before).
TEST(MenuSceneCredits, NameTheStagedTypeface) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(DUSKFALL_SOURCE_DIR "/assets/fonts/black.ttf", 12);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    const std::string family = TTF_FontFaceFamilyName(font);  // e.g. "WenQuanYi Micro Hei"
    TTF_CloseFont(font);
    TTF_Quit();
    const std::string firstWord = family.substr(0, family.find(' '));
    // The title's credit panel and the ending both show the interface text "credits".
    std::ifstream in(DUSKFALL_SOURCE_DIR "/assets/script/ui/uiText_en.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    engine::DataValue texts;
    ASSERT_TRUE(engine::Plist::parse(text.str(), &texts));
    EXPECT_NE(engine::lookup(texts.asMap(), "credits").asString().find(firstWord + " font"),
              std::string::npos)
        << family;
}

// A delete the system refuses leaves the slot's file, and its label, as they were; the player is
// told why, at every try, and the delete goes through once the system allows it.
TEST_F(MenuSceneTest, ADeleteThatFailsKeepsTheSlotAndSaysWhy) {
    DataManager::getInstance()->setCurData(2);
    DataManager::getInstance()->getIndependentValueFromFile();
    const std::string before = save_.read("independent_value_2.xml");
    MenuScene* menu = start();
    open(menu, 0);
    tap(slot(menu, MenuScene::kModeToggleTag));
    FaultyFileLayer refuse(FaultyFileLayer::Call::Unlink, EACCES, save_ / "independent_value_2.xml");
    files()->setFileLayer(&refuse);
    for (int attempt = 0; attempt < 2; ++attempt) {
        tap(slot(menu, 2));
        EXPECT_EQ(save_.read("independent_value_2.xml"), before);
        EXPECT_EQ(slot(menu, 2)->getTitle(), text("data0_0") + "2");
        EXPECT_EQ(notice(), says("disk_delete", "disk_readonly"));
    }
    files()->setFileLayer(nullptr);
    tap(slot(menu, 2));
    EXPECT_FALSE(save_.has("independent_value_2.xml"));
    EXPECT_EQ(slot(menu, 2)->getTitle(), text("data0_1"));
}

// A music setting that cannot be stored is neither shown nor played: the toggle keeps its label
// and the title music goes on, as the stored value says.
TEST_F(MenuSceneTest, AMusicSettingThatCannotBeStoredIsNeitherShownNorPlayed) {
    storeGlobals(0, 1);
    const std::string before = save_.read("global_value.xml");
    MenuScene* menu = start();
    open(menu, 1);
    auto* toggle = dynamic_cast<MenuItemToggle*>(menu->optionMenu->getItems().at(0));
    ASSERT_NE(toggle, nullptr);
    FaultyFileLayer full(FaultyFileLayer::Call::Write, ENOSPC);
    files()->setFileLayer(&full);
    for (int attempt = 0; attempt < 2; ++attempt) {
        tap(toggle);
        EXPECT_EQ(toggle->getTitle(), text("msc1"));
        EXPECT_EQ(toggle->getTag(), 1);
        EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
        EXPECT_EQ(DataManager::getInstance()->getGlobalValue("msc", 1), 1);
        EXPECT_EQ(menu->describeState()["music_on"], true);
        EXPECT_EQ(save_.read("global_value.xml"), before);
        EXPECT_EQ(notice(), says("disk_save", "disk_full"));
    }
    files()->setFileLayer(nullptr);
    tap(toggle);
    EXPECT_EQ(toggle->getTitle(), text("msc0"));
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(files()->getValueMapFromFile(save_ / "global_value.xml")["msc"].asInt(), 0);
}

// A slot the system will not let us read is not opened (nothing could be saved over it): the
// title stays with its music, the file stays where it is, and the player is told.
TEST_F(MenuSceneTest, ASlotThatCannotBeReadIsNotOpened) {
    storeGlobals(0, 1);
    DataManager::getInstance()->setCurData(3);
    DataManager::getInstance()->getIndependentValueFromFile();
    DataManager::destroyInstance();
    const std::string before = save_.read("independent_value_3.xml");
    FaultyFileLayer denied(FaultyFileLayer::Call::Read, EACCES, save_ / "independent_value_3.xml");
    files()->setFileLayer(&denied);
    MenuScene* menu = start();
    open(menu, 0);
    EXPECT_EQ(slot(menu, 3)->getTitle(), text("data0_0") + "3");
    tap(slot(menu, 3));
    frame(90);
    EXPECT_EQ(director()->getRunningScene(), menu);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(audio()->getCurrentMusic(), "music/a.mp3");
    EXPECT_EQ(notice(), text("disk_unreadable"));
    files()->setFileLayer(nullptr);
    EXPECT_EQ(save_.read("independent_value_3.xml"), before);
    EXPECT_FALSE(save_.has("independent_value_3.xml.corrupt"));
}

// A stored language or music value out of range no longer blanks the title or hides the toggle.
TEST_F(MenuSceneTest, SettingsOutOfRangeStillShowEveryLabelAndTheToggle) {
    const struct {
        int language, music;
        const char* start;
        const char* toggle;
    } cases[] = {{7, 2, "进入\n侦查", "msc1"}, {-1, -5, "start", "msc0"}};
    for (const auto& c : cases) {
        storeGlobals(c.language, c.music);
        DataManager::destroyInstance();
        MenuScene* menu = start();
        EXPECT_EQ(menu->menuButtons[0]->getTitleText(), c.start);
        EXPECT_FALSE(slot(menu, 1)->getTitle().empty());
        ASSERT_EQ(menu->optionMenu->getItems().size(), 1u) << "the music toggle";
        EXPECT_EQ(menu->optionMenu->getItems()[0]->getTitle(), text(c.toggle));
        EXPECT_EQ(files()->getValueMapFromFile(save_ / "global_value.xml")["lan"].asInt(),
                  DataManager::getInstance()->getCurLanguage())
            << "repaired";
        director()->reset();
    }
}

}  // namespace

namespace {

// Each button of the title menu, twice in a row: start, setting, manual and credit slide their
// own panel onto the screen (the dump names it) and the return button takes it away again.
TEST_F(MenuSceneTest, EachButtonLeadsToItsPanelTwiceInARow) {
    MenuScene* menu = start();
    const float H = menu->H;
    for (int button = 0; button < 4; ++button) {
        const int panel = button + 1;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("button " + std::to_string(button) + ", round " + std::to_string(round));
            open(menu, button);
            EXPECT_FLOAT_EQ(menu->menuLayers[panel]->getPositionY(), 0) << "its panel is on the screen";
            for (int other = 1; other < MenuScene::kLayerCount; ++other) {
                if (other == panel) continue;
                EXPECT_NE(menu->menuLayers[other]->getPositionY(), 0) << other;
            }
            EXPECT_FLOAT_EQ(menu->menuLayers[0]->getPositionY(), H) << "the buttons are out of the way";
            EXPECT_EQ(menu->describeState()["panel"], panel);
            tap(menu->returnButton);
            frame(30);
            EXPECT_FLOAT_EQ(menu->menuLayers[panel]->getPositionY(), H);
            EXPECT_FLOAT_EQ(menu->menuLayers[0]->getPositionY(), 0);
            EXPECT_EQ(menu->describeState()["panel"], 0);
        }
    }
}

// What the title menu shows is what is stored: a slot reads used exactly when its file exists,
// and the music option reads what the settings file holds, also after switching it twice and
// after coming back to the title.
TEST_F(MenuSceneTest, TheSlotsAndTheMusicShowWhatIsStored) {
    storeGlobals(0, 1);
    for (int slot : {2, 5}) {
        DataManager::getInstance()->setCurData(slot);
        DataManager::getInstance()->getIndependentValueFromFile();
    }
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        director()->reset();
        Director::getInstance()->setView(createHeadlessView(960, 540));
        MenuScene* menu = start();
        const nlohmann::json shown = menu->describeState();
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(shown["slots"][n - 1] == text("data0_0") + std::to_string(n),
                      save_.has("independent_value_" + std::to_string(n) + ".xml"))
                << n;
        const int stored = files()->getValueMapFromFile(save_ / "global_value.xml")["msc"].asInt();
        EXPECT_EQ(shown["music_on"], stored == 1);
        EXPECT_EQ(shown["music_label"], text(stored == 1 ? "msc1" : "msc0"));
        open(menu, 1);
        tap(menu->optionMenu->getItems().at(0));  // switched once here, and left so
    }
}

}  // namespace
