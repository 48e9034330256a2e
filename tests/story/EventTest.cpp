// Staging events: animations, the visitor, pictures, freezing, rebuilding, travel, closing a
// case, and the ending.
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace {

class EventTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
    }
    /// A scene whose entry placed the chief as partner, facing left.
    GameScene* withPartner() {
        data->setIndependentValue("event", "scene_code", 5);
        GameScene* scene = enter();
        EXPECT_NE(scene->hero->partner, nullptr);
        return scene;
    }
    DataManager* data = nullptr;
};

TEST_F(EventTest, AnimationEventsFadeInOnTheNamedCharacter) {
    GameScene* scene = withPartner();
    play(scene, "animate");
    EXPECT_EQ(data->getIndependentValue("event", "animated"), 1);
    auto playing = [](GeneralCharacter* who) {
        for (engine::AnimationState* state : who->display->getArmature()->getStates())
            if (state->getName() == "nod" && !state->isFadingOut()) return true;
        return false;
    };
    EXPECT_TRUE(playing(scene->hero));
    EXPECT_TRUE(playing(scene->hero->partner));
}

TEST_F(EventTest, VisitorStandsHalfItsHeightBehindThePartner) {
    for (bool partnerLeft : {true, false}) {
        GameScene* scene = withPartner();
        GeneralCharacter* partner = scene->hero->partner;
        if (partner->facingLeft != partnerLeft) partner->setOrientation(-1);
        play(scene, "visitor");
        ASSERT_NE(scene->visitor, nullptr);
        RegularRole* visitor = scene->visitor;
        const float px = partner->profile.position.x;
        EXPECT_FLOAT_EQ(visitor->profile.position.x,
                        partnerLeft ? px + visitor->height / 2 : px - visitor->height / 2);
        EXPECT_EQ(visitor->facingLeft, partnerLeft) << "it faces the way the partner faces";
        EXPECT_EQ(visitor->kind, 1);
        EXPECT_TRUE(visitor->entering);
        EXPECT_EQ(visitor->getCameraMask(), 2);
        EXPECT_EQ(scene->textBox->speakerNames[3], "Clerk");
        EXPECT_EQ(scene->textBox->nameLabel->getString(), "Clerk");
        typeOut(scene);
        tapNode(scene->continueButton);
        EXPECT_TRUE(visitor->leaving) << "event_deg sends it away";
        for (int i = 0; i < 600 && visitor->getParent(); ++i) frames(1);
        EXPECT_EQ(visitor->getParent(), nullptr) << "it walks out and removes itself";
        EXPECT_EQ(visitor->display, nullptr);
        scene->endScene();  // the scene's end still looks at the visitor it brought in
    }
}

// Sent away by the script's last step, the visitor still walks all the way out, even when the
// player walks off at once and the hero loses (or changes) his partner on the way.
TEST_F(EventTest, VisitorSentAwayAtTheEndOfAScriptStillWalksOut) {
    for (bool walkOff : {false, true}) {
        SCOPED_TRACE(walkOff ? "the hero walks off at once" : "the hero stays");
        GameScene* scene = withPartner();
        GeneralCharacter* partner = scene->hero->partner;
        const float px = partner->profile.position.x;
        play(scene, "visitor_last");
        RegularRole* visitor = scene->visitor;
        ASSERT_NE(visitor, nullptr);
        visitor->retain();  // still inspectable after it has left the scene graph
        for (int i = 0; i < 600 && visitor->entering; ++i) frames(1);
        typeOut(scene);
        tapNode(scene->continueButton);
        ASSERT_TRUE(visitor->leaving);
        ASSERT_EQ(RegularScene::charaLock, 1) << "the script is over";
        if (walkOff) {
            engine::EventDispatcher* keys = engine::Director::getInstance()->getEventDispatcher();
            keys->keyPressed(partner->facingLeft ? "a" : "d");
            frames(120);
            keys->keyReleased(partner->facingLeft ? "a" : "d");
            EXPECT_NE(scene->hero->partner, partner) << "the hero has walked away from the partner";
        }
        for (int i = 0; i < 600 && visitor->getParent(); ++i) frames(1);
        EXPECT_EQ(visitor->getParent(), nullptr) << "it walks out and removes itself";
        // It left half its height behind the partner it stood with, wherever the hero went.
        EXPECT_NEAR(std::abs(visitor->profile.position.x - px), visitor->height / 2, 4.0f);
        visitor->release();
        scene->endScene();
    }
}

TEST_F(EventTest, PicturesReplaceEachOtherAndGoAway) {
    GameScene* scene = enter();
    play(scene, "two_pictures");
    int pictures = 0;
    for (engine::Node* child : scene->getChildren())
        if (child->getName() == "demo") ++pictures;
    EXPECT_EQ(pictures, 1);
    engine::Node* demo = scene->getChildByName("demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->getLocalZOrder(), -1);
    EXPECT_EQ(demo->getCameraMask(), 1);
    play(scene, "drop_picture");
    EXPECT_EQ(scene->getChildByName("demo"), nullptr);
    play(scene, "drop_picture");  // with none shown it just goes on
    EXPECT_EQ(data->getIndependentValue("event", "dropped"), 1);
}

TEST_F(EventTest, SleepFreezesWithOnlyTheMenuLeft) {
    GameScene* scene = enter();
    StuffLibrary::showStuff = "knife";  // shown to the one who spoke, as before a frozen ending
    play(scene, "sleep");
    typeOut(scene);
    tapNode(scene->continueButton);
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    EXPECT_EQ(RegularScene::charaLock, 1);
    EXPECT_FALSE(scene->textLayer->isVisible());
    EXPECT_FALSE(scene->talkButton->isVisible());
    EXPECT_FALSE(scene->isScheduled("hero_move"));
    // Nothing is left lit that does nothing, and the first Escape (a controller's B or Start)
    // opens the menu rather than lowering the evidence.
    EXPECT_FALSE(scene->continueButton->isVisible());
    EXPECT_EQ(StuffLibrary::showStuff, "");
    engine::Director::getInstance()->getEventDispatcher()->keyPressed("escape");
    EXPECT_TRUE(scene->menuToggle->isSelected());
}

TEST_F(EventTest, RebuildKeepsTheHeroWhereHeStood) {
    GameScene* scene = enter();
    scene->hero->display->setPositionX(333);
    scene->hero->syncProfilePosition();
    play(scene, "rebuild");
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 333);
    frames(1);
    GameScene* next = running();
    ASSERT_NE(next, scene);
    EXPECT_FLOAT_EQ(next->hero->profile.position.x, 333);
}

TEST_F(EventTest, TravelPutsTheHeroAtAFifthOfTheScreen) {
    GameScene* scene = enter();
    play(scene, "travel");
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0.2f * W());
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/street/");
    frames(1);
    ASSERT_NE(running(), scene);
    EXPECT_FLOAT_EQ(running()->hero->profile.position.x, 0.2f * W());
}

TEST_F(EventTest, CaseEndWritesTheOfficeAndTheNextCase) {
    GameScene* scene = enter("scene/town/street/");
    play(scene, "case_end");
    const engine::DataMap file =
        engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
    const engine::DataMap& basic = engine::lookup(file, "basic").asMap();
    EXPECT_EQ(engine::lookup(basic, "case").asInt(), 2);
    EXPECT_EQ(engine::lookup(basic, "scene").asString(), "police_station");
    EXPECT_EQ(engine::lookup(basic, "path").asString(), "scene/police_station/office/");
    EXPECT_EQ(engine::lookup(basic, "area").asInt(), 2);
    EXPECT_EQ(engine::lookup(engine::lookup(file, "event").asMap(), "scene_code").asInt(), 0);
    EXPECT_EQ(SceneManager::curScene, "police_station");
    EXPECT_EQ(SceneManager::curScenePath, "scene/police_station/office/");
}

TEST_F(EventTest, EndingShowsCreditsThenTitlesAndLeavesAfterSevenPointSixSeconds) {
    GameScene* scene = enter();
    play(scene, "ending");
    auto* credit = scene->getChildByName<engine::Label>("credit");
    ASSERT_NE(credit, nullptr);
    EXPECT_NE(credit->getString().find("[story] "), std::string::npos);
    EXPECT_TRUE(credit->isVisible());
    EXPECT_FALSE(scene->getChildByName("thank")->isVisible());
    EXPECT_EQ(scene->getChildByName<engine::Label>("title0")->getString(), "Lamplight Cases");
    EXPECT_EQ(scene->getChildByName<engine::Label>("title1")->getString(), "duskfall");

    const int caseBefore = data->getIndependentValue("basic", "case");
    int frame = 0;
    while (running() == scene && frame < 1000) {
        frames(1);
        ++frame;
        if (frame == 4 * 60) {
            EXPECT_FALSE(scene->getChildByName("credit")->isVisible());
            EXPECT_TRUE(scene->getChildByName("thank")->isVisible());
            EXPECT_TRUE(scene->getChildByName("title0")->isVisible());
        }
    }
    // 0.4 + 3 + 0.4 twice: the change is asked for at 7.6 s and starts on the next frame.
    EXPECT_NEAR(frame / 60.0f, 7.6f, 2.5f / 60);
    EXPECT_EQ(data->getIndependentValue("basic", "case"), caseBefore) << "the ending keeps the case";
    EXPECT_EQ(data->getIndependentStringValue("basic", "path"), "scene/police_station/office/");
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, W() / 2);
}

TEST_F(EventTest, QuestionOffersItsAnswersInOrderAndContinuesWithTheChosenOne) {
    GameScene* scene = enter();
    play(scene, "ask");
    typeOut(scene);
    tapNode(scene->continueButton);
    // The line that asks stays shown under the answers; only an answer goes on.
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_FALSE(scene->continueButton->isVisible());
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    ASSERT_EQ(scene->questionMenu->getParent(), scene->uiLayer);
    ASSERT_NE(scene->uiLayer->getChildByName("grayBox"), nullptr);
    const auto& items = scene->questionMenu->getChildren();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getName(), "answer_left");
    EXPECT_EQ(items[1]->getName(), "answer_middle");
    EXPECT_EQ(items[2]->getName(), "answer_right");
    EXPECT_GT(items[0]->getPositionY(), items[1]->getPositionY()) << "top to bottom";
    EXPECT_GT(items[1]->getPositionY(), items[2]->getPositionY());
    frames(1);
    tapNode(items[1]);
    EXPECT_EQ(data->getIndependentValue("event", "middle"), 1);
    EXPECT_EQ(data->getIndependentValue("event", "right"), 0);
    EXPECT_EQ(scene->questionMenu->getParent(), nullptr);
    EXPECT_EQ(scene->uiLayer->getChildByName("grayBox"), nullptr);
    EXPECT_EQ(RegularScene::charaLock, 1);

    // The kept menu serves the next question too.
    play(scene, "ask");
    typeOut(scene);
    tapNode(scene->continueButton);
    frames(1);
    tapNode(scene->questionMenu->getChildren()[0]);
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_EQ(scene->textBox->contentLabel->getString(), "Left it is.");
}

}  // namespace

namespace {

// The ending plays once, however often and however the player presses on: the credits show,
// then the titles, and the scene changes 7.6 s after the last line. The dump tells what the
// player sees, and so does the frame.
TEST_F(EventTest, EndingPlaysOnceWhateverIsPressed) {
    watch();
    GameScene* scene = enter();
    play(scene, "last_words");
    typeOut(scene);
    tapNode(scene->continueButton);  // "Goodbye." is over: the ending begins
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 continueAt =
        scene->continueButton->getParent()->convertToWorldSpace(scene->continueButton->getPosition());
    // Every way to press on, during the credits and during the titles.
    const std::map<int, std::function<void()>> presses = {
        {10, [&] { tap(continueAt); }},
        {60,
         [&] {
             input->keyPressed("return");
             input->keyReleased("return");
         }},
        {120,
         [&] {
             input->keyPressed("space");
             input->keyReleased("space");
         }},
        {250, [&] { tap(continueAt); }},
        {300,
         [&] {
             input->keyPressed("return");
             input->keyReleased("return");
         }},
    };
    const engine::Rect creditsArea(90, 200, 190, 170);  // left of every title
    const engine::Rect titleArea(340, 340, 280, 35);    // "Lamplight Cases"
    auto ending = [&] { return scene->describeState()["ending"]; };
    int frame = 0, blackFrames = 0;
    for (; running() == scene && frame < 1000; ++frame) {
        if (presses.count(frame)) presses.at(frame)();
        if (frame == 100) {
            EXPECT_TRUE(ending().contains("credit"));
            EXPECT_FALSE(ending().contains("title0"));
            const OffscreenView::Frame seenNow = seen();
            EXPECT_GT(count(seenNow, creditsArea, bright), 200) << "the credits are read";
        }
        if (frame > 200 && frame < 240 && ending()["cover"] == 255) {
            ++blackFrames;  // between the pages
            EXPECT_EQ(ending().size(), 1u) << "nothing shows through: " << ending().dump();
            EXPECT_EQ(count(seen(), engine::Rect(0, 0, W(), H()), bright), 0);
        }
        if (frame == 330) {
            EXPECT_FALSE(ending().contains("credit"));
            EXPECT_EQ(ending().value("title0", ""), "Lamplight Cases");
            EXPECT_EQ(ending().value("title1", ""), "duskfall");
            EXPECT_EQ(ending().value("thank", ""), "Thank you for playing!");
            const OffscreenView::Frame seenNow = seen();
            EXPECT_EQ(count(seenNow, creditsArea, bright), 0) << "nothing is left of the credits";
            EXPECT_GT(count(seenNow, titleArea, bright), 200) << "the title is read";
        }
        frames(1);
    }
    EXPECT_GT(blackFrames, 0);
    int covers = 0;
    for (engine::Node* child : scene->getChildren())
        if (child->getName() == "cover1") ++covers;
    EXPECT_EQ(covers, 1) << "one ending";
    // 0.4 + 3 + 0.4 twice: the change is asked for at 7.6 s and starts on the next frame.
    EXPECT_NEAR(frame / 60.0f, 7.6f, 2.5f / 60);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(SceneManager::curScenePath, "scene/police_station/office/");
    frames(2);
    EXPECT_NE(dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()), scene);
}

}  // namespace

namespace {

// An entry whose script leaves the location before its first line, as the location is built:
// the player arrives where that script leads, in a scene that works, not in the emptied one.
TEST_F(EventTest, AnEntryThatLeavesAtOnceLeadsOn) {
    const struct {
        int sceneCode;
        const char* path;  // where the player ends up
    } cases[] = {{8, "scene/town/street/"}, {9, "scene/police_station/office/"}, {10, "scene/town/office/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sceneCode);
        ASSERT_NE(enter("scene/town/yard/"), nullptr);
        // The yard's door leads to the office, whose entry leaves at once.
        data->setIndependentValue("event", "scene_code", c.sceneCode);
        data->setIndependentValue("basic", "area", 2);
        SceneManager::curScene = "town";
        SceneManager::curScenePath = "scene/town/office/";
        SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
        frames(61);  // through the fade
        GameScene* arrived = running();
        ASSERT_NE(arrived, nullptr);
        EXPECT_EQ(SceneManager::curScenePath, c.path);
        EXPECT_TRUE(arrived->isScheduled("regularUpdate")) << "a live scene";
        ASSERT_NE(arrived->hero, nullptr);
        EXPECT_NE(arrived->hero->display, nullptr);
        EXPECT_EQ(RegularScene::charaLock, 1);
        EXPECT_TRUE(arrived->isScheduled("hero_move")) << "the joystick walks the hero";
        EXPECT_TRUE(arrived->talkButton->isVisible());
        EXPECT_FALSE(arrived->continueButton->isVisible()) << "no dead continue button";
        frames(1);
        EXPECT_EQ(running(), arrived) << "and it stays";
    }
    EXPECT_EQ(data->getIndependentValue("event", "rebuilt"), 1);
}

}  // namespace
