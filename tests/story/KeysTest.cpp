// Desktop keys: walking, running and pushing up through the joystick, talk, investigate,
// continue and the menu, each only while its touch control is usable.
#include "SceneFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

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
