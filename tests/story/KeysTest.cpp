// Desktop keys: walking, running and pushing up through the joystick, talk, investigate,
// continue and the menu, each only while its touch control is usable; and the story played
// without a touch: the focus reaches the menu, the panels, the evidence library with its discard
// question, the save slots, a question's answers, the tips and the check areas, while the arrows
// walk the hero whenever nothing can be focused.
#include "SceneFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ListView.h"

namespace {

class KeysTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
        scene = enter();
        frames(1);
    }
    void press(const std::string& key) {
        engine::Director::getInstance()->getEventDispatcher()->keyPressed(key);
    }
    void release(const std::string& key) {
        engine::Director::getInstance()->getEventDispatcher()->keyReleased(key);
    }
    /// A key pressed and let go, then half a second for whatever it opened to slide in.
    void key(const std::string& name, int wait = 30) {
        press(name);
        release(name);
        frames(wait);
    }
    engine::Node* focused() { return engine::Director::getInstance()->getFocus()->getFocused(); }
    std::string focusedKind() {
        engine::ControlInfo info;
        return engine::Director::getInstance()->getFocus()->getFocusedInfo(&info) ? info.kind : "";
    }
    DataManager* data = nullptr;
    GameScene* scene = nullptr;
};

TEST_F(KeysTest, WalkRunAndStopThroughTheJoystick) {
    const float start = scene->hero->profile.position.x;
    press("d");
    frames(10);
    EXPECT_EQ(scene->hero->state, 1);
    EXPECT_FALSE(scene->hero->facingLeft);
    EXPECT_GT(scene->hero->profile.position.x, start);
    press("space");
    frames(5);
    EXPECT_EQ(scene->hero->state, 2);
    EXPECT_FLOAT_EQ(scene->hero->speed, 2.0f);
    release("space");
    release("d");
    frames(10);
    EXPECT_EQ(scene->hero->state, 0) << "the thumb glides back and the hero stops";
    press("a");
    frames(30);
    EXPECT_TRUE(scene->hero->facingLeft);
    EXPECT_EQ(scene->hero->state, 1);
    release("a");
}

TEST_F(KeysTest, WPushesThroughTheDoorInFront) {
    scene->hero->display->setPositionX(1.0f * W());
    scene->hero->syncProfilePosition();
    press("w");
    frames(5);
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/street/");
}

TEST_F(KeysTest, TalkInvestigateContinueAndMenuFollowTheirButtons) {
    // No partner: E does nothing; near the chief it talks.
    press("e");
    EXPECT_EQ(scene->scriptInfo.scriptKey, "");
    RegularRole* chief = scene->roles[0];
    scene->hero->display->setPositionX(chief->profile.position.x - 30);
    scene->hero->syncProfilePosition();
    frames(1);
    press("e");
    EXPECT_EQ(scene->scriptInfo.scriptKey, "chief_talk");
    // The talk and investigate buttons are hidden now: Q does nothing.
    press("q");
    EXPECT_FALSE(scene->investigating);
    for (int i = 0; i < 600 && !scene->textLayer->isVisible(); ++i) frames(1);
    typeOut(scene);
    press("return");
    EXPECT_EQ(RegularScene::charaLock, 1) << "the one line is over";
    frames(1);

    press("escape");
    EXPECT_TRUE(scene->menuToggle->isSelected());
    frames(30);
    EXPECT_NEAR(scene->selectLayer->getPositionY(), 0, 0.5);
    press("escape");
    EXPECT_FALSE(scene->menuToggle->isSelected());

    press("q");
    EXPECT_TRUE(scene->investigating);
    press("escape");
    EXPECT_FALSE(scene->menuToggle->isSelected()) << "the menu is not usable while investigating";
}

}  // namespace

namespace {

TEST_F(KeysTest, KeysRestWhileAPanelCoversTheInterface) {
    tapNode(scene->menuToggle);
    frames(30);
    tapNode(scene->selectButtons[1]);  // the evidence library
    frames(30);
    const float start = scene->hero->profile.position.x;
    press("d");
    frames(20);
    EXPECT_FLOAT_EQ(scene->hero->profile.position.x, start) << "the joystick is off the screen";
    release("d");
    press("escape");  // the return button stands for Escape while a panel is open
    frames(30);
    EXPECT_NEAR(scene->uiLayer->getPositionY(), 0, 0.5);
    EXPECT_FALSE(scene->returnButton->isVisible());
}

}  // namespace

namespace {

// Evidence held out to show is put away by Escape (as a touch on the scene does), so that the
// next talk is an ordinary one; with nothing held out Escape opens the menu as before.
TEST_F(KeysTest, EscapePutsAwayTheEvidenceHeldOut) {
    RegularRole* chief = scene->roles[0];
    scene->hero->display->setPositionX(chief->profile.position.x - 30);
    scene->hero->syncProfilePosition();
    StuffLibrary::showStuff = "knife";
    frames(2);
    ASSERT_TRUE(scene->hero->showingStuff);

    press("escape");
    EXPECT_EQ(StuffLibrary::showStuff, "");
    EXPECT_FALSE(scene->menuToggle->isSelected()) << "putting the evidence away opens no menu";
    // A key press has nothing else to show for it: a word says so, then goes.
    auto* note = scene->uiLayer->getChildByName<engine::Label>("stuffAway");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), "Put away");
    frames(120);
    EXPECT_EQ(scene->uiLayer->getChildByName("stuffAway"), nullptr);
    frames(2);
    EXPECT_FALSE(scene->hero->showingStuff) << "the hero lowers his hand";
    press("e");
    EXPECT_EQ(scene->scriptInfo.scriptKey, "chief_talk") << "not the reaction to the knife";
    for (int i = 0; i < 600 && !scene->textLayer->isVisible(); ++i) frames(1);
    typeOut(scene);
    press("return");
    frames(1);

    press("escape");
    EXPECT_TRUE(scene->menuToggle->isSelected());
}

}  // namespace

namespace {

TEST_F(KeysTest, ArrowsWalkUntilAMenuIsUpThenTheyMoveTheFocus) {
    EXPECT_EQ(focused(), nullptr) << "the story's own buttons have keys of their own";
    const float start = scene->hero->profile.position.x;
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->keyPressed("right");
    frames(20);
    input->keyReleased("right");
    EXPECT_GT(scene->hero->profile.position.x, start) << "the arrows walk";
    frames(20);

    key("escape");
    ASSERT_TRUE(scene->menuToggle->isSelected());
    EXPECT_EQ(focused(), scene->selectButtons[0]) << "the menu starts on its first option";
    const float before = scene->hero->profile.position.x;
    key("down");
    EXPECT_EQ(focused(), scene->selectButtons[1]);
    EXPECT_FLOAT_EQ(scene->hero->profile.position.x, before) << "and no longer walk";
    key("escape");
    EXPECT_FALSE(scene->menuToggle->isSelected());
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(KeysTest, TheLibraryIsLookedThroughShownFromAndDiscardedFromByKeys) {
    data->setIndependentValue("stuff", "badge", 1);
    data->setIndependentValue("stuff", "knife", 2);
    key("escape");
    key("down");
    key("return");  // the evidence library
    ASSERT_TRUE(scene->returnButton->isVisible());
    engine::ListView* list = scene->stuffLibrary->getChildByName<engine::ListView>("stuff_list");
    EXPECT_EQ(focused(), list->getItem(0)) << "the library starts on its first item";
    key("right");
    key("return");
    EXPECT_EQ(scene->stuffLibrary->selectedStuff, "knife");

    // Discard asks; Escape and the preferred answer keep the item.
    key("up");
    ASSERT_TRUE(focused() == scene->stuffLibrary->showButton || focused() == scene->stuffLibrary->tossButton);
    if (focused() == scene->stuffLibrary->showButton) key("right");
    key("return");
    ASSERT_TRUE(scene->stuffLibrary->isAskingToDiscard());
    EXPECT_EQ(focused()->getParent(), scene->stuffLibrary->tossNode.get()) << "the question holds the focus";
    key("escape");
    EXPECT_FALSE(scene->stuffLibrary->isAskingToDiscard());
    EXPECT_TRUE(scene->returnButton->isVisible()) << "Escape closed only the question";
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 2);
    key("return");
    ASSERT_TRUE(scene->stuffLibrary->isAskingToDiscard());
    key("left");
    key("return");  // "discard"
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 1);

    // Show the badge: the library closes and the hero holds it out.
    key("left");  // the focus went back to the list; the badge is first
    key("left");
    key("return");
    ASSERT_EQ(scene->stuffLibrary->selectedStuff, "badge");
    key("up");
    if (focused() == scene->stuffLibrary->tossButton) key("left");
    ASSERT_EQ(focused(), scene->stuffLibrary->showButton);
    key("return");
    EXPECT_EQ(StuffLibrary::showStuff, "badge");
    EXPECT_FALSE(scene->returnButton->isVisible());
}

TEST_F(KeysTest, TheSavePanelSavesIntoTheFocusedSlot) {
    for (int slot = 2; slot <= 6; ++slot)
        engine::FileUtils::getInstance()->removeFile(saveDir + DataManager::getSlotFileName(slot));
    key("escape");
    key("tab");  // Map, Evidence, Save, Title: the options from the top
    key("tab");
    ASSERT_EQ(focused(), scene->selectButtons[3]) << "the save option (made fourth)";
    key("return");
    ASSERT_EQ(scene->openPanel, 1);
    key("down");
    key("down");
    key("return");
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(saveDir + DataManager::getSlotFileName(3)));
    key("escape");
    EXPECT_FALSE(scene->returnButton->isVisible());
}

TEST_F(KeysTest, AQuestionIsAnsweredByKeys) {
    play(scene, "ask");
    typeOut(scene);
    key("return");
    ASSERT_EQ(scene->questionMenu->getParent(), scene->uiLayer);
    EXPECT_EQ(focused(), scene->questionMenu->getChildren()[0]);
    key("down");
    key("return");
    EXPECT_EQ(data->getIndependentValue("event", "middle"), 1);
}

TEST_F(KeysTest, TOpensTheTipsAndEscapeClosesThem) {
    key("t");
    ASSERT_TRUE(scene->tipMenuOpen);
    EXPECT_EQ(focusedKind(), "menu_item");
    key("escape");
    EXPECT_FALSE(scene->tipMenuOpen);
    EXPECT_FALSE(scene->menuToggle->isSelected()) << "Escape closed the tips, nothing more";
    key("t");
    ASSERT_TRUE(scene->tipMenuOpen);
    key("return");  // "Current situation"
    EXPECT_EQ(scene->scriptInfo.scriptKey, "tip_c");
    EXPECT_TRUE(scene->textLayer->isVisible());
    key("t");
    EXPECT_FALSE(scene->tipMenuOpen) << "not during a conversation";
}

TEST_F(KeysTest, CheckAreasAreChosenByKeysAndEscapeLeavesInvestigating) {
    key("q");
    ASSERT_TRUE(scene->investigating);
    EXPECT_EQ(focusedKind(), "check_area");
    key("escape");
    EXPECT_FALSE(scene->investigating);
    EXPECT_EQ(focused(), nullptr) << "the areas leave the focus with investigating";

    key("q");      // the focus is on the first area, the desk at the left
    key("right");  // the drawer beside it
    key("return", 1);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "drawer");
    for (int i = 0; i < 600 && !scene->textLayer->isVisible(); ++i) frames(1);
    EXPECT_TRUE(scene->textLayer->isVisible()) << "the hero got there and looks";
    EXPECT_EQ(focused(), nullptr) << "the areas have left the focus";
}

}  // namespace
