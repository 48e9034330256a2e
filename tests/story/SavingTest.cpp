// What reaches the slot files during play, read from the files on disk: the save panel replaces
// a used slot with the game as it stands, and a save the disk refuses leaves slot and label as
// they were and says why on screen. (Each event's own write of the slot file: ScriptTest.)
#include "SceneFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "support/FaultyFileLayer.h"
#include "widgets/Notice.h"

namespace {

class SavingTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        DataManager::setProblemListener(Notice::show);
        data = startData(0);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setFileLayer(nullptr);
        DataManager::setProblemListener(nullptr);
        Notice::reset();
        SceneFixture::TearDown();
    }
    engine::DataMap slotFile(int slot) {
        return engine::FileUtils::getInstance()->getValueMapFromFile(saveDir +
                                                                     DataManager::getSlotFileName(slot));
    }
    static int valueIn(const engine::DataMap& file, const char* section, const std::string& key) {
        return engine::lookup(engine::lookup(file, section).asMap(), key).asInt();
    }
    engine::Menu* slotMenu(GameScene* scene) {
        for (engine::Node* child : scene->dataLayer->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
        return nullptr;
    }
    /// Slides the save panel in as the player does: the menu, then its save option.
    void openSavePanel(GameScene* scene) {
        frames(1);
        tapNode(scene->menuToggle);
        frames(30);
        tapNode(scene->selectButtons[3]);
        frames(30);
        ASSERT_NEAR(scene->dataLayer->getPositionY(), 0, 0.5);
    }
    static std::string label(engine::Menu* menu, int slot) {
        return static_cast<engine::MenuItemLabel*>(menu->getChildByTag(slot))->getTitle();
    }
    /// The text on the notice band, when the band is over the running scene.
    static std::string notice() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && scene->getChildByName("notice") ? Notice::shownText() : std::string();
    }
    std::string says(const char* first, const char* second) {
        const engine::DataMap ui = data->getUIText();
        return engine::lookup(ui, first).asString() + engine::lookup(ui, second).asString();
    }

    DataManager* data = nullptr;
};

TEST_F(SavingTest, SavingOverAUsedSlotReplacesItWithTheGameAsItStands) {
    // Slot 3 holds another game; slot 1 is being played, with a change not written yet.
    engine::DataMap other = data->getIndependentValueMap();
    other["event"].asMap()["other_game"] = 1;
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeValueMapToFile(other, saveDir + "independent_value_3.xml"));
    GameScene* scene = enter();
    engine::Menu* menu = slotMenu(scene);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(label(menu, 3), "Slot 3");
    openSavePanel(scene);
    data->setIndependentValue("event", "this_game", 1);

    for (int attempt = 0; attempt < 2; ++attempt) {
        tapNode(menu->getChildByTag(3));
        const engine::DataMap saved = slotFile(3);
        EXPECT_EQ(saved, data->getIndependentValueMap()) << "the whole game, as it stands";
        EXPECT_EQ(valueIn(saved, "event", "other_game"), 0) << "nothing of the game it replaced";
        EXPECT_EQ(label(menu, 3), "Slot 3");
    }
    EXPECT_EQ(valueIn(slotFile(1), "event", "this_game"), 0)
        << "the slot played is written when the story says";

    // Saving into the slot being played writes what memory holds.
    tapNode(menu->getChildByTag(1));
    EXPECT_EQ(valueIn(slotFile(1), "event", "this_game"), 1);
    EXPECT_EQ(DataManager::curData, 1);
}

TEST_F(SavingTest, ASaveTheDiskRefusesLeavesSlotAndLabelAsTheyWereAndSaysWhy) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("<plist><dict/></plist>",
                                                                    saveDir + "independent_value_3.xml"));
    engine::FileUtils::getInstance()->removeFile(saveDir + "independent_value_2.xml");
    GameScene* scene = enter();
    engine::Menu* menu = slotMenu(scene);
    ASSERT_NE(menu, nullptr);
    openSavePanel(scene);
    FaultyFileLayer full(FaultyFileLayer::Call::Write, ENOSPC);
    engine::FileUtils::getInstance()->setFileLayer(&full);
    for (int attempt = 0; attempt < 2; ++attempt) {
        tapNode(menu->getChildByTag(2));
        EXPECT_EQ(label(menu, 2), "Empty");
        EXPECT_FALSE(std::filesystem::exists(saveDir + "independent_value_2.xml"));
        tapNode(menu->getChildByTag(3));
        EXPECT_EQ(label(menu, 3), "Slot 3");
        std::string bytes;
        ASSERT_TRUE(
            engine::FileUtils::getInstance()->getContents(saveDir + "independent_value_3.xml", &bytes));
        EXPECT_EQ(bytes, "<plist><dict/></plist>");
        EXPECT_EQ(notice(), says("disk_save", "disk_full"));
    }
    engine::FileUtils::getInstance()->setFileLayer(nullptr);

    // The band stays up for a few seconds, then goes; the next save goes through.
    frames(static_cast<int>(Notice::kSeconds * 60) + 2);
    EXPECT_EQ(notice(), "");
    tapNode(menu->getChildByTag(2));
    EXPECT_EQ(label(menu, 2), "Slot 2");
    EXPECT_EQ(slotFile(2), data->getIndependentValueMap());
}

}  // namespace
