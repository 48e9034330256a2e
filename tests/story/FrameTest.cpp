// The scene's frame: the talk partner, the scene's ends, doors and the enter tip, the camera,
// the joystick's thresholds, doors pushed through, and investigation touches.
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "widgets/HRocker.h"

namespace {

class FrameTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
    }
    /// Puts a character at x along the scene, display and profile alike.
    static void placeAt(GeneralCharacter* who, float x) {
        who->display->setPositionX(x);
        who->syncProfilePosition();
    }
    int tipsShown(GameScene* scene) {
        int n = 0;
        for (engine::Node* child : scene->uiLayer->getChildren())
            if (child->getName() == "enterTip") ++n;
        return n;
    }
    /// Holds the joystick's thumb at an offset from its centre, as a finger would.
    static void holdStick(GameScene* scene, float dx, float dy) {
        auto* stick = scene->uiLayer->getChildByName<HRocker>("joystick");
        const engine::Vec2 centre = stick->getChildByName("bg")->getPosition();
        stick->currentPoint = centre + engine::Vec2(dx, dy);
        stick->getChildByName("sp")->setPosition(stick->currentPoint);
    }
    DataManager* data = nullptr;
};

TEST_F(FrameTest, LastTouchingRoleBecomesThePartnerAndBrightensTalk) {
    data->setIndependentValue("event", "clerk_in", 1);
    GameScene* scene = enter();
    ASSERT_EQ(scene->roles.size(), 2u);
    RegularRole* chief = scene->roles[0];
    RegularRole* clerk = scene->roles[1];
    const float x = scene->hero->profile.position.x;
    placeAt(chief, x + 20);
    placeAt(clerk, x - 20);
    frames(1);
    EXPECT_EQ(scene->hero->partner, clerk);
    EXPECT_EQ(clerk->partner, scene->hero);
    EXPECT_EQ(scene->talkButton->getOpacity(), 255);
    EXPECT_EQ(scene->textBox->speakerNames[1], "Clerk");

    placeAt(chief, x + 500);
    placeAt(clerk, x + 600);
    frames(1);
    EXPECT_EQ(scene->hero->partner, nullptr);
    EXPECT_EQ(scene->talkButton->getOpacity(), 100);
}

// The follower trails the hero and touches him most of the time; it must not crowd out the
// person he walked up to, yet stays talkable when nobody else is beside him.
TEST_F(FrameTest, FollowerIsThePartnerOnlyWhenNobodyElseTouchesTheHero) {
    GameHero::follower = "reporter";
    GameScene* scene = enter();
    ASSERT_NE(scene->follower, nullptr);
    RegularRole* chief = nullptr;
    for (RegularRole* role : scene->roles)
        if (role->profile.name == "chief") chief = role;
    ASSERT_NE(chief, nullptr);
    const float x = scene->hero->profile.position.x;
    struct Case {
        float followerAt, chiefAt;
        GeneralCharacter* partner;
    };
    for (const Case& c : {Case{x - 20, x + 20, chief}, Case{x + 20, x - 20, chief},
                          Case{x - 20, x + 600, scene->follower}, Case{x, x + 30, chief}}) {
        placeAt(scene->follower, c.followerAt);
        placeAt(chief, c.chiefAt);
        frames(1);
        EXPECT_EQ(scene->hero->partner, c.partner)
            << "follower at " << c.followerAt - x << ", chief at " << c.chiefAt - x;
    }
    tapNode(scene->talkButton);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "chief_talk");
}

TEST_F(FrameTest, NoPartnerIsPickedWhileInvestigatingOrTalking) {
    GameScene* scene = enter();
    placeAt(scene->roles[0], scene->hero->profile.position.x + 10);
    scene->investigating = true;
    frames(1);
    EXPECT_EQ(scene->hero->partner, nullptr);
    scene->investigating = false;
    RegularScene::charaLock = 0;
    frames(1);
    EXPECT_EQ(scene->hero->partner, nullptr);
    EXPECT_EQ(scene->talkButton->getOpacity(), 100);
}

TEST_F(FrameTest, ClosedEndBouncesTheHeroBack) {
    GameScene* scene = enter();
    placeAt(scene->hero, -5);
    frames(1);
    EXPECT_TRUE(scene->hero->bouncing);
    EXPECT_FLOAT_EQ(scene->hero->bounceFromX, -5);
    for (int i = 0; i < 200 && scene->hero->bouncing; ++i) frames(1);
    EXPECT_FALSE(scene->hero->bouncing);
    EXPECT_GE(scene->hero->profile.position.x - -5, scene->hero->height / 2 - 4);
    EXPECT_EQ(running(), scene) << "a closed end changes no scene";
}

TEST_F(FrameTest, OpenEndTravelsWithTheHeroAtTheMarginFraction) {
    GameScene* street = enter("scene/town/street/");
    placeAt(street->hero, street->sceneLength + 1);
    frames(1);
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0.1f * W());
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/office/");
    EXPECT_EQ(data->getIndependentStringValue("basic", "path"), "scene/town/office/");
    EXPECT_EQ(data->getIndependentValue("basic", "area"), 2);
    EXPECT_FALSE(street->isScheduled("regularUpdate")) << "the old scene is inert";
    frames(1);
    GameScene* office = running();
    ASSERT_NE(office, nullptr);
    ASSERT_NE(office, street);
    EXPECT_FLOAT_EQ(office->hero->profile.position.x, 0.1f * W());
}

TEST_F(FrameTest, EnterTipShowsOnceInReachWithBothEndsExcluded) {
    GameScene* scene = enter();
    const float left = 0.9f * W();  // the open door at 1.0 W
    placeAt(scene->hero, left);
    frames(2);
    EXPECT_EQ(tipsShown(scene), 0) << "exactly 0.1 W left of the door is not in front of it";
    placeAt(scene->hero, left + 1);
    frames(1);
    ASSERT_EQ(tipsShown(scene), 1);
    auto* tip = scene->uiLayer->getChildByName<engine::Label>("enterTip");
    EXPECT_EQ(tip->getString(), "Enter here");
    EXPECT_EQ(tip->getNumberOfRunningActions(), 1u);
    for (float x : {left + 50, 1.0f * W(), 1.1f * W() - 1}) {
        placeAt(scene->hero, x);
        frames(3);
        EXPECT_EQ(tipsShown(scene), 1);
        EXPECT_EQ(scene->uiLayer->getChildByName("enterTip"), tip) << "the same tip stays";
    }
    placeAt(scene->hero, 1.1f * W());
    frames(1);
    EXPECT_EQ(tipsShown(scene), 0);
    EXPECT_FALSE(scene->enterTipShown);
    // A closed door shows none; a conversation hides the invitation too.
    placeAt(scene->hero, 0.5f * W());
    frames(2);
    EXPECT_EQ(tipsShown(scene), 0);
    placeAt(scene->hero, 1.0f * W());
    RegularScene::charaLock = 0;
    frames(2);
    EXPECT_EQ(tipsShown(scene), 0);
}

TEST_F(FrameTest, FreeCameraFollowsByAFiftiethAndStaysWithinTheScene) {
    GameScene* scene = enter();
    placeAt(scene->hero, 700);
    frames(1);
    // From 0: the hero stands 700 - 480 = 220 right of the middle.
    EXPECT_NEAR(scene->worldLayer->getPositionX(), -220.0f / 50, 1e-3);
    for (int i = 0; i < 1000; ++i) frames(1);
    EXPECT_NEAR(scene->worldLayer->getPositionX(), 480 - 700, 0.11);
    // Far right: clamped at W - sceneLength.
    placeAt(scene->hero, 1400);
    for (int i = 0; i < 1000; ++i) frames(1);
    EXPECT_FLOAT_EQ(scene->worldLayer->getPositionX(), W() - 1.5f * W());
}

TEST_F(FrameTest, OneScreenSceneKeepsTheWorldStill) {
    GameScene* yard = enter("scene/town/yard/");
    placeAt(yard->hero, 100);
    frames(10);
    EXPECT_FLOAT_EQ(yard->worldLayer->getPositionX(), 0);
}

TEST_F(FrameTest, ConversationClosesInByAFiftiethThenSnaps) {
    GameScene* scene = enter();
    scene->unschedule("hero_move");
    RegularRole* chief = scene->roles[0];
    placeAt(scene->hero, 600);
    placeAt(chief, 800);
    scene->hero->partner = chief;
    RegularScene::charaLock = 0;
    const engine::Vec3 target(W() / 2 - 700, -0.12f * H(), H() / 3);
    frames(1);
    const engine::Vec3 first = scene->worldLayer->getPosition3D();
    EXPECT_NEAR(first.x, target.x / 50, 1e-3);
    EXPECT_NEAR(first.y, target.y / 50, 1e-3);
    EXPECT_NEAR(first.z, target.z / 50, 1e-3);
    int n = 1;
    while (scene->worldLayer->getPosition3D() != target && n < 2000) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(scene->worldLayer->getPosition3D(), target) << "snapped after " << n << " frames";
    // Remaining z shrinks by 49/50 a frame: from 180 to within 0.01 takes about 485 frames.
    EXPECT_NEAR(n, 486, 3);
}

TEST_F(FrameTest, JoystickThresholdsWalkRunAndStop) {
    const float h = H();
    const struct {
        float dx, dy;
        int state;
        bool left;
        float speed;
    } cases[] = {
        {0.05f * h, 0.02f * h, 1, false, 1.0f},
        {0.05f * h, 0.06f * h, 0, false, 1.0f},
        {0.09f * h, 0, 2, false, 2.0f},
        {0.09f * h - 0.01f, 0, 1, false, 1.0f},
        // The thumb's place is a sum of floats, so the dead zone's edge is probed from both sides.
        {0.04f * h - 0.01f, 0, 0, false, 1.0f},
        {0.04f * h + 0.01f, 0, 1, false, 1.0f},
        {-0.05f * h, 0.01f * h, 1, true, 1.0f},
        {-0.09f * h, 0, 2, true, 2.0f},
        {-0.04f * h, 0, 0, false, 1.0f},
        {0.2f * h, -0.05f * h, 2, false, 2.0f},
    };
    for (const auto& c : cases) {
        GameScene* scene = enter();
        holdStick(scene, c.dx, c.dy);
        frames(1);
        EXPECT_EQ(scene->hero->state, c.state) << c.dx << "," << c.dy;
        EXPECT_EQ(scene->hero->facingLeft, c.left) << c.dx << "," << c.dy;
        if (c.state > 0) {
            EXPECT_FLOAT_EQ(scene->hero->speed, c.speed);
        }
    }
}

TEST_F(FrameTest, UpwardPushTravelsOnlyThroughAnOpenDoorInReach) {
    GameScene* scene = enter();
    // In front of the closed door, walking: nothing changes.
    placeAt(scene->hero, 0.5f * W());
    holdStick(scene, 0.05f * H(), 0);
    frames(1);
    ASSERT_EQ(scene->hero->state, 1);
    holdStick(scene, 0, 0.1f * H());
    frames(1);
    EXPECT_EQ(scene->hero->state, 1) << "an upward push leaves the walk alone";
    EXPECT_EQ(running(), scene);
    EXPECT_TRUE(scene->isScheduled("regularUpdate"));

    // In front of the open door: through it, to the street at 0.75 W.
    placeAt(scene->hero, 1.0f * W());
    frames(1);
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0.75f * W());
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/street/");
    EXPECT_EQ(data->getIndependentValue("basic", "area"), 1);
    EXPECT_EQ(data->getIndependentStringValue("basic", "scene"), "town");
}

TEST_F(FrameTest, DoorToASceneWithoutCodeRecordsAreaZero) {
    data->setIndependentValue("event", "yard_open", 1);
    GameScene* scene = enter();
    placeAt(scene->hero, 0.5f * W());
    holdStick(scene, 0, 0.1f * H());
    frames(1);
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/yard/");
    EXPECT_EQ(data->getIndependentValue("basic", "area"), 0);
}

TEST_F(FrameTest, LeavingOutdoorsStoresTheClockIndoorsDoesNot) {
    GameScene* street = enter("scene/town/street/");
    TimeCounter::gameTime.hour = 19;
    TimeCounter::gameTime.day = 20;
    street->endScene();
    EXPECT_EQ(data->getIndependentValue("basic", "hour"), 19);
    EXPECT_EQ(data->getIndependentValue("basic", "day"), 20);

    data->setIndependentValue("basic", "hour", 7);
    GameScene* office = enter();
    TimeCounter::gameTime.hour = 22;
    office->endScene();
    EXPECT_EQ(data->getIndependentValue("basic", "hour"), 7);
}

TEST_F(FrameTest, InvestigationSendsHeroAndFollowerToTheFirstAreaTouched) {
    GameHero::follower = "reporter";
    GameScene* scene = enter();
    frames(1);
    tapNode(scene->investigateButton);
    ASSERT_TRUE(scene->investigating);
    EXPECT_FALSE(scene->uiLayer->isVisible());
    EXPECT_EQ(scene->uiLayer->getLocalZOrder(), -2);
    EXPECT_EQ(scene->cancelButton->getParent(), scene);
    // Outside every area: nothing, and investigation goes on.
    tap(engine::Vec2(0.7f * W(), 0.5f * H()));
    EXPECT_FALSE(scene->hero->walkingToRange);
    // Where the desk and the drawer overlap, the desk (earlier in the list) wins.
    tap(engine::Vec2(0.25f * W(), 0.2f * H()));
    EXPECT_EQ(scene->scriptInfo.scriptKey, "desk");
    EXPECT_TRUE(scene->hero->walkingToRange);
    EXPECT_TRUE(scene->follower->engaged);
    EXPECT_TRUE(scene->follower->unsettled);
    const float followerStart = scene->follower->profile.position.x;
    for (int i = 0; i < 600 && !scene->textLayer->isVisible(); ++i) frames(1);
    frames(120);
    // The follower walked along and stands a quarter of its height behind the hero.
    EXPECT_NE(scene->follower->profile.position.x, followerStart);
    const float behind = scene->hero->facingLeft
                             ? scene->follower->profile.position.x - scene->hero->profile.position.x
                             : scene->hero->profile.position.x - scene->follower->profile.position.x;
    EXPECT_NEAR(behind, scene->follower->height / 4, 4.01);
    ASSERT_TRUE(scene->textLayer->isVisible()) << "the area's text plays on arrival";
    EXPECT_EQ(scene->textBox->contentLabel->getString(), "A dusty desk.");
    EXPECT_GE(scene->hero->profile.position.x, 0.1f * W());
    EXPECT_EQ(RegularScene::charaLock, 0);
    EXPECT_TRUE(scene->uiLayer->isVisible());
    EXPECT_EQ(scene->cancelButton->getParent(), nullptr);
    EXPECT_TRUE(scene->continueButton->isVisible());
    typeOut(scene);
    tapNode(scene->continueButton);
    EXPECT_EQ(data->getIndependentValue("event", "desk_seen"), 1);
    EXPECT_FALSE(scene->investigating);
    EXPECT_EQ(RegularScene::charaLock, 1);
}

TEST_F(FrameTest, AreaWithoutTextGivesControlBackOnArrival) {
    GameScene* scene = enter();
    frames(1);
    tapNode(scene->investigateButton);
    tap(engine::Vec2(0.95f * W(), 0.15f * H()));  // the area whose tag list holds nothing
    ASSERT_TRUE(scene->hero->walkingToRange);
    for (int i = 0; i < 900 && scene->investigating; ++i) frames(1);
    EXPECT_FALSE(scene->investigating);
    EXPECT_FALSE(scene->textLayer->isVisible());
    EXPECT_EQ(RegularScene::charaLock, 1);
    EXPECT_TRUE(scene->talkButton->isVisible());
    EXPECT_TRUE(scene->isScheduled("hero_move"));
    EXPECT_TRUE(scene->uiLayer->isVisible());
}

TEST_F(FrameTest, CancelLeavesInvestigationWithWalkingBack) {
    GameScene* scene = enter();
    frames(1);
    tapNode(scene->investigateButton);
    frames(1);
    tapNode(scene->cancelButton);
    EXPECT_FALSE(scene->investigating);
    EXPECT_TRUE(scene->uiLayer->isVisible());
    EXPECT_EQ(scene->uiLayer->getLocalZOrder(), 2);
    EXPECT_TRUE(scene->isScheduled("hero_move"));
    EXPECT_EQ(scene->cancelButton->getParent(), nullptr);
    // A second round works the same: the kept button takes touches again.
    frames(1);
    tapNode(scene->investigateButton);
    frames(1);
    tapNode(scene->cancelButton);
    EXPECT_FALSE(scene->investigating);
}

TEST_F(FrameTest, TalkWalksUpToThePartnerThenPlaysItsTag) {
    GameScene* scene = enter();
    RegularRole* chief = scene->roles[0];
    placeAt(scene->hero, chief->profile.position.x - 30);
    frames(1);
    ASSERT_EQ(scene->hero->partner, chief);
    tapNode(scene->talkButton);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "chief_talk");
    EXPECT_EQ(RegularScene::charaLock, 0);
    EXPECT_TRUE(chief->engaged);
    EXPECT_FALSE(scene->talkButton->isVisible());
    for (int i = 0; i < 600 && !scene->textLayer->isVisible(); ++i) frames(1);
    ASSERT_TRUE(scene->textLayer->isVisible());
    EXPECT_EQ(scene->textBox->contentLabel->getString(), "Morning, Song.");
    // The chief faces left: the hero stands half his height in front of it, to its left.
    EXPECT_NEAR(chief->profile.position.x - scene->hero->profile.position.x, scene->hero->height / 2, 4.01);
}

TEST_F(FrameTest, TalkDoesNothingWithoutPartnerOrWhileTextShows) {
    GameScene* scene = enter();
    frames(1);
    ASSERT_EQ(scene->hero->partner, nullptr);
    tapNode(scene->talkButton);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "");
    EXPECT_TRUE(scene->isScheduled("hero_move"));
}

TEST_F(FrameTest, ShownEvidenceSelectsTheReaction) {
    GameScene* scene = enter();
    RegularRole* chief = scene->roles[0];
    placeAt(scene->hero, chief->profile.position.x - 30);
    frames(1);
    StuffLibrary::showStuff = "knife";
    tapNode(scene->talkButton);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "chief_knife");
}

}  // namespace

namespace {

// An investigation begun right after a turn: the hero walks the other way to the area touched,
// and the way he is drawn agrees with the way the dump says he faces, then and at every later
// turn (a hero drawn the wrong way round walks backwards for the rest of the game).
TEST_F(FrameTest, AWalkRightAfterATurnDrawsTheHeroTheWayHeFaces) {
    GameScene* scene = enter();
    frames(1);
    engine::EventDispatcher* keys = engine::Director::getInstance()->getEventDispatcher();
    keys->keyPressed("a");
    for (int i = 0; i < 10 && !scene->hero->turning; ++i) frames(1);
    ASSERT_TRUE(scene->hero->turning) << "a turn to the left is under way";
    keys->keyReleased("a");
    tapNode(scene->investigateButton);
    tap(engine::Vec2(0.95f * W(), 0.15f * H()));  // an area to the right (it holds no text)
    ASSERT_TRUE(scene->hero->walkingToRange);
    for (int i = 0; i < 900 && scene->investigating; ++i) frames(1);
    auto hero = [&] { return scene->describeState()["hero"]; };
    EXPECT_EQ(hero()["facing"], "right") << "he walked to the right";
    EXPECT_EQ(hero()["drawn"], "right");
    for (const char* key : {"a", "d", "a"}) {
        keys->keyPressed(key);
        frames(30);
        keys->keyReleased(key);
        frames(20);
        const std::string way = key == std::string("a") ? "left" : "right";
        EXPECT_EQ(hero()["facing"], way) << key;
        EXPECT_EQ(hero()["drawn"], way) << key;
    }
}

}  // namespace

namespace {

// Back (cancel) while the hero walks to the area touched: the walk stops, no text plays, and the
// joystick walks him again; he cannot be left moving (or going through a door) under a text.
TEST_F(FrameTest, CancelDuringTheWalkToAnAreaStopsIt) {
    GameScene* scene = enter();
    placeAt(scene->hero, 0.6f * W());
    frames(1);
    tapNode(scene->investigateButton);
    tap(engine::Vec2(0.35f * W(), 0.2f * H()));  // the drawer, to the left
    ASSERT_TRUE(scene->hero->walkingToRange);
    frames(5);
    ASSERT_EQ(scene->hero->state, 1);
    const float stoppedAt = scene->hero->profile.position.x;
    tapNode(scene->cancelButton);
    frames(1);
    EXPECT_FALSE(scene->hero->walkingToRange);
    EXPECT_EQ(scene->hero->state, 0) << "he stands";
    frames(300);
    EXPECT_NEAR(scene->hero->profile.position.x, stoppedAt, 4.01) << "where Back stopped him";
    EXPECT_FALSE(scene->textLayer->isVisible()) << "the drawer's text does not play";
    EXPECT_EQ(RegularScene::charaLock, 1);
    EXPECT_TRUE(scene->talkButton->isVisible());
    engine::EventDispatcher* keys = engine::Director::getInstance()->getEventDispatcher();
    keys->keyPressed("d");
    frames(20);
    keys->keyReleased("d");
    EXPECT_GT(scene->hero->profile.position.x, stoppedAt + 10) << "the joystick walks him";
}

}  // namespace

namespace {

// The music of a location stops when the hero leaves it, however he leaves: the next location
// plays its own, or none indoors.
TEST_F(FrameTest, TheMusicStopsWhenTheHeroLeaves) {
    engine::Audio* audio = engine::Director::getInstance()->getAudio();
    // Out of the street by its open right end, into the office, which has no music.
    GameScene* street = enter("scene/town/street/");
    ASSERT_TRUE(audio->isBackgroundMusicPlaying()) << "the street's clock plays its music";
    placeAt(street->hero, street->sceneLength + 1);
    frames(1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Out of the office through its door, with a script's music playing: the street plays the
    // clock's music again, not the script's.
    GameScene* office = enter();
    play(office, "music_play");
    ASSERT_NE(audio->getCurrentMusic().find("tension"), std::string::npos);
    placeAt(office->hero, 1.0f * W());
    holdStick(office, 0, 0.1f * H());
    frames(1);
    EXPECT_EQ(audio->getCurrentMusic().find("tension"), std::string::npos) << audio->getCurrentMusic();
}

// A passer-by on the street becomes the hero's talk partner when they meet, and stops being it
// when he walks on; what it says can be changed by a script.
TEST_F(FrameTest, APasserByIsATalkPartnerWhileTheHeroMeetsIt) {
    GameScene* street = enter("scene/town/street/");
    RandomPasserby* passer = street->passerbyManager->passers[0];
    for (int i = 0; i < 1200 && !passer->onStage; ++i) frames(1);
    ASSERT_TRUE(passer->onStage);
    street->scriptContent["walker_talk"] = engine::DataList{"g:speak", "Nice day.", "event_t:retold"};
    street->scriptContent["retold"] = engine::DataList{"g:speak", "Told you."};
    // The other passer-by keeps its distance.
    auto others = [&] {
        for (RandomPasserby* other : street->passerbyManager->passers)
            if (other != passer && other->display) placeAt(other, street->hero->profile.position.x + 900);
    };
    for (const char* said : {"Nice day.", "Told you."}) {
        SCOPED_TRACE(said);
        others();
        placeAt(passer, street->hero->profile.position.x + 20);
        frames(1);
        ASSERT_EQ(street->hero->partner, passer);
        EXPECT_EQ(street->talkButton->getOpacity(), 255);
        tapNode(street->talkButton);
        for (int i = 0; i < 600 && !street->textLayer->isVisible(); ++i) frames(1);
        EXPECT_EQ(street->textBox->contentLabel->getString(), said);
        EXPECT_FALSE(passer->walking) << "it stops to talk";
        typeOut(street);
        tapNode(street->continueButton);
        ASSERT_EQ(RegularScene::charaLock, 1);
    }
    others();
    placeAt(passer, street->hero->profile.position.x + 400);
    frames(1);
    EXPECT_EQ(street->hero->partner, nullptr) << "walked apart";
    EXPECT_EQ(street->talkButton->getOpacity(), 100);
}

// A finger on the joystick: a short drag walks, a drag to the rim or beyond runs, a steep drag
// stands, and lifting the finger stops the hero.
TEST_F(FrameTest, AJoystickDragWalksOrRunsByHowFarItGoes) {
    GameScene* scene = enter();
    auto* stick = scene->uiLayer->getChildByName<HRocker>("joystick");
    const engine::Vec2 centre = stick->convertToWorldSpace(stick->getChildByName("bg")->getPosition());
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const struct {
        engine::Vec2 to;  // from the centre, in screen heights
        int state;
        float speed;
    } cases[] = {{{0.06f, 0}, 1, 1.0f},
                 {{0.12f, 0}, 2, 2.0f},
                 {{0.5f, 0.05f}, 2, 2.0f},
                 {{-0.06f, 0}, 1, 1.0f},
                 {{0.05f, 0.08f}, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        frames(30);
        input->touchBegan(centre);
        input->touchMoved(centre + c.to * H());
        frames(10);
        EXPECT_EQ(scene->hero->state, c.state);
        if (c.state > 0) {
            EXPECT_FLOAT_EQ(scene->hero->speed, c.speed);
        }
        input->touchEnded(centre + c.to * H());
        frames(10);
        EXPECT_EQ(scene->hero->state, 0) << "the finger lifted";
    }
}

}  // namespace
