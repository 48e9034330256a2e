// Arriving at a location: the entry situation, the hero's place and facing, the partner of an
// entry, a new game's opening in the dimmed office, the buttons' titles, and the assembled world.
#include "SceneFixture.h"
#include "characters/RegularRole.h"
#include "engine/automation/StateDump.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "widgets/ShowText.h"

namespace {

// Builds locations of the fixture town and compares the finished scene with the numbers expected
// from its data. A test first puts its choices into shared state (values behind `data`,
// RegularScene::heroPositionX, GameHero::follower), then calls enter(), or GameScene::create()
// where the scene needn't be shown. That order matters because the scene reads the state while it
// is built: a later change shows only in the next scene. Places are fractions of the 960 by 540
// design size. Frames are stepped explicitly in the last test alone.
class SceneSetupTest : public SceneFixture {
protected:
    // The manager SetUp starts with language 0. It is no longer valid once a test calls
    // DataManager::destroyInstance(), so such a test must not go on using it.
    DataManager* data = nullptr;
    void SetUp() override {
        // The base goes first because it resets the static state the scenes share, which would
        // otherwise carry over from the test before.
        SceneFixture::SetUp();
        data = startData(0);
    }
};

// No entry matches here, so the script key stays empty and the hero gets the default place, 0.2 *
// 960 = 192.
TEST_F(SceneSetupTest, FreeArrivalStandsTheHeroAtTheDefaultPlace) {
    GameScene* scene = enter();
    EXPECT_FLOAT_EQ(RegularScene::heroPositionX, 0.2f * W());
    EXPECT_FLOAT_EQ(scene->hero->profile.position.x, 0.2f * W());
    EXPECT_FALSE(scene->hero->facingLeft);
    // Lock 1 goes with free movement: hero_move is scheduled and the talk button shows. When an
    // entry hands control to a script, the lock is 0 and both are gone.
    EXPECT_EQ(RegularScene::charaLock, 1);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "");
    EXPECT_TRUE(scene->talkButton->isVisible());
    EXPECT_EQ(scene->talkButton->getOpacity(), 100);
    EXPECT_FALSE(scene->continueButton->isVisible());
    EXPECT_FALSE(scene->textLayer->isVisible());
    EXPECT_TRUE(scene->isScheduled("hero_move"));
    EXPECT_TRUE(scene->isScheduled("regularUpdate"));
    // The office is 1.5 screens long with hard ends.
    EXPECT_FLOAT_EQ(scene->sceneLength, 1.5f * W());
    EXPECT_TRUE(scene->edge);
    EXPECT_TRUE(scene->hero->edgeLimited);
    // 1.5 * 960 = 1440, equal to the scene length, so the hero's limit and the scene's hard end
    // agree.
    EXPECT_FLOAT_EQ(scene->hero->limitWidth, 1.5f * W());
    // The world camera: 60 degrees, near 10, far zEye + H/2, flag 2.
    auto* camera = scene->getChildByName<engine::Camera>("camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getCameraFlag(), engine::CameraFlag::USER1);
    EXPECT_FLOAT_EQ(camera->getNearPlane(), 10);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), engine::Director::getInstance()->getZEye() + H() / 2);
    // A camera draws a node only if its flag is among the bits of the node's mask. The hero's
    // display has a mask of its own, so it is checked besides the layer.
    EXPECT_EQ(scene->worldLayer->getCameraMask(), 2);
    EXPECT_EQ(scene->hero->display->getCameraMask(), 2);
}

TEST_F(SceneSetupTest, TheDumpNamesTheStoryScene) {
    // The scene pointer isn't needed, since build() is handed no scene, but enter() must come
    // first: it sets the path the dump is expected to report.
    enter();
    const nlohmann::json dump = engine::StateDump::build(1);
    EXPECT_EQ(dump["scene"], "story");
    EXPECT_EQ(dump["story"]["cur_scene_path"], "scene/town/office/");
}

TEST_F(SceneSetupTest, HeroInTheRightHalfStartsFacingLeft) {
    // 0.9 * 960 = 864 lies past the middle of the office, 1440 / 2 = 720. It must be set before
    // enter(), as the facing is chosen during construction.
    RegularScene::heroPositionX = 0.9f * W();  // beyond half of 1.5 W
    GameScene* scene = enter();
    EXPECT_TRUE(scene->hero->facingLeft);
}

TEST_F(SceneSetupTest, FirstMatchingEntryPlacesAndTurnsItsPartner) {
    // Two entries match code 5. "intro" wins by order until its own flag is set, as the end of
    // this test shows.
    data->setIndependentValue("event", "scene_code", 5);
    GameScene* scene = enter();
    EXPECT_EQ(scene->scriptInfo.scriptKey, "intro") << "the first of two matching entries";
    ASSERT_EQ(scene->roles.size(), 2u);  // the chief of the office data, then the partner
    // The office's own chief and the partner share a name, so the partner is told apart by its
    // place at the end of the list.
    RegularRole* partner = scene->roles.back();
    EXPECT_EQ(partner->profile.name, "chief");
    EXPECT_FLOAT_EQ(partner->profile.position.x, 0.5f * W());
    // The floor line at 0.3 * 540 = 162 less a depth of 0.06 * 540 = 32.4 gives 129.6, the same
    // rule vecToGround() follows.
    EXPECT_FLOAT_EQ(partner->profile.position.y, 0.3f * H() - 0.06f * H());
    EXPECT_TRUE(partner->facingLeft) << "isFlipped false still turns the partner";
    EXPECT_TRUE(partner->engaged);
    // The link has to hold in both directions, as each of the two characters keeps its own pointer
    // to the other.
    EXPECT_EQ(scene->hero->partner, partner);
    EXPECT_EQ(partner->partner, scene->hero);
    // Half the hero's height in front of the partner, facing it.
    EXPECT_FLOAT_EQ(scene->hero->profile.position.x, 0.5f * W() - scene->hero->height / 2);
    EXPECT_FALSE(scene->hero->facingLeft);
    EXPECT_EQ(scene->textBox->speakerNames[1], "Chief Gao");
    EXPECT_EQ(scene->textBox->nameLabel->getString(), "Chief Gao");
    EXPECT_EQ(RegularScene::charaLock, 0);
    EXPECT_TRUE(scene->continueButton->isVisible());
    EXPECT_FALSE(scene->talkButton->isVisible());
    EXPECT_FALSE(scene->isScheduled("hero_move"));

    // Once its flag is set, the second entry applies.
    data->setIndependentValue("event", "intro", 1);
    // create() builds a second scene without showing it. That is enough here, because the entry is
    // picked during construction.
    GameScene* again = GameScene::create();
    EXPECT_EQ(again->scriptInfo.scriptKey, "second");
    // The second entry names no partner, and the one from the first scene isn't carried over.
    EXPECT_EQ(again->hero->partner, nullptr);
}

TEST_F(SceneSetupTest, EntryWithoutPartnerMovesTheHero) {
    data->setIndependentValue("event", "scene_code", 6);
    GameScene* scene = enter();
    EXPECT_EQ(scene->scriptInfo.scriptKey, "hero_only");
    // 0.7 * 960 = 672 comes from the entry and replaces the default place at 192.
    EXPECT_FLOAT_EQ(scene->hero->profile.position.x, 0.7f * W());
}

TEST_F(SceneSetupTest, EntryFollowerAppearsInTheSameScene) {
    data->setIndependentValue("event", "scene_code", 7);
    GameScene* scene = enter();
    ASSERT_NE(scene->follower, nullptr);
    EXPECT_EQ(scene->follower->profile.name, "reporter");
    // A follower goes to the front of the list, whereas an entry's partner is added at the back.
    EXPECT_EQ(scene->roles.front(), scene->follower);
    // The follower is recorded in several places that must agree: the static id, the stored id
    // with its code (1 for "reporter"), and the event flag.
    EXPECT_EQ(GameHero::follower, "reporter");
    EXPECT_EQ(data->getIndependentStringValue("basic", "follower"), "reporter");
    EXPECT_EQ(data->getIndependentValue("basic", "follower_code"), 1);
    EXPECT_EQ(data->getIndependentValue("event", "follower"), 1);
    EXPECT_TRUE(scene->follower->engaged);
    EXPECT_TRUE(scene->follower->unsettled);
    // Name slot 2 belongs to the follower; slot 1 is the partner's.
    EXPECT_EQ(scene->textBox->speakerNames[2], "Lin Yue");
}

TEST_F(SceneSetupTest, NewGameOpensInTheDimmedOffice) {
    // Case 0 alone selects the opening script; no scene_code is set for it.
    data->setIndependentValue("basic", "case", 0);
    GameScene* scene = enter();
    EXPECT_EQ(scene->scriptInfo.scriptKey, "case_0_1");
    // The index points at the step to run next: steps 0 and 1 are used up during construction,
    // which leaves 2.
    EXPECT_EQ(scene->scriptInfo.stepIndex, 2) << "the narrator header and its line";
    EXPECT_EQ(scene->textBox->nameLabel->getString(), "Narrator");
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_TRUE(scene->continueButton->isVisible());
    EXPECT_EQ(RegularScene::charaLock, 0);
    // A veil over the world, under the pictures the opening shows (added later at its z-order).
    auto* veil = scene->getChildByName<engine::DrawNode>("opening_veil");
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getLocalZOrder(), -1);
    EXPECT_EQ(veil->getOpacity(), GameScene::kOpeningVeilOpacity);
    EXPECT_LT(GameScene::kOpeningVeilOpacity, 255) << "the office shows through";
    EXPECT_EQ(veil->getCameraMask(), 1) << "drawn by the default camera, over the world";
}

TEST_F(SceneSetupTest, AssemblyFollowsTheSceneData) {
    GameScene* scene = enter();
    // Floor and three of the four pictures (the poster's condition fails).
    ASSERT_EQ(scene->sceneImages.size(), 4u);
    engine::Sprite* floor = scene->sceneImages[0];
    EXPECT_EQ(floor->getLocalZOrder(), -2);
    // A turn of 300 degrees about x is the same as -60, which tilts the floor.
    EXPECT_EQ(floor->getRotation3D(), engine::Vec3(300, 0, 0));
    EXPECT_EQ(scene->sceneImages[1]->getLocalZOrder(), 2) << "no edit_layer";
    EXPECT_EQ(scene->sceneImages[2]->getLocalZOrder(), 4) << "edit_layer 6";
    EXPECT_TRUE(scene->sceneImages[2]->isFlippedX());
    EXPECT_EQ(scene->sceneImages[3]->getRotation3D(), engine::Vec3(0, 30, 0));
    // At depth 0 a picture stands on the far floor line, y = 0.3 * 540 = 162.
    EXPECT_EQ(scene->sceneImages[3]->getPosition3D(), scene->vecToGround(0.8f * W(), 0));
    // The chief stands in the right half and faces left; the clerk's condition fails.
    ASSERT_EQ(scene->roles.size(), 1u);
    EXPECT_TRUE(scene->roles[0]->facingLeft);
    EXPECT_EQ(scene->roles[0]->getLocalZOrder(), 2);
    EXPECT_EQ(scene->roles[0]->getName(), "Chief Gao");
    // Check areas: the hidden one is left out, the one without a matching tag stays.
    ASSERT_EQ(scene->checkAreas.size(), 3u);
    EXPECT_EQ(scene->checkAreas[0]->textKey, "desk");
    // Data fractions scale by the design size, here to x 96, y 54, width 192 and height 162.
    EXPECT_EQ(scene->checkAreas[0]->rect, engine::Rect(0.1f * W(), 0.1f * H(), 0.2f * W(), 0.3f * H()));
    EXPECT_EQ(scene->checkAreas[2]->textKey, "");
    // Indoors: no clock, no passers-by, the stored time copied.
    EXPECT_FALSE(RegularScene::realTime);
    EXPECT_EQ(scene->timeCounter, nullptr);
    EXPECT_EQ(scene->passerbyManager, nullptr);
    // The hour is filled in even though no clock runs indoors, because the date label needs it: 15
    // reads as PM 3.
    EXPECT_EQ(TimeCounter::gameTime.hour, 15);
    EXPECT_EQ(scene->dateLabel->getString(), "Mar 12,PM 3");
    EXPECT_EQ(data->getIndependentValue("event", "follower"), 0);

    // Conditions are judged while a scene is built, so the clerk turns up only in the new scene
    // made next.
    data->setIndependentValue("event", "clerk_in", 1);
    GameScene* again = GameScene::create();
    ASSERT_EQ(again->roles.size(), 2u);
    EXPECT_TRUE(again->roles[1]->facingLeft) << "isLeft present, even false";
}

TEST_F(SceneSetupTest, OutdoorStreetRunsTheClockAndTwoLanes) {
    GameScene* scene = enter("scene/town/street/");
    EXPECT_FLOAT_EQ(scene->sceneLength, 2.5f * W());
    EXPECT_TRUE(RegularScene::realTime);
    ASSERT_NE(scene->timeCounter, nullptr);
    ASSERT_NE(scene->passerbyManager, nullptr);
    ASSERT_EQ(scene->passerbyManager->passers.size(), 2u);
    EXPECT_EQ(scene->passerbyManager->passers[0]->lane, 2);
    // The height on the floor becomes depth through the slope: 1.73 * (0.06 * 540) = 1.73 * 32.4,
    // about 56.05.
    EXPECT_FLOAT_EQ(scene->passerbyManager->passers[0]->profile.position.z, 1.73f * 0.06f * H());
    EXPECT_EQ(scene->passerbyManager->passers[1]->lane, 4);
    EXPECT_TRUE(scene->isScheduled("gameTimeUpdate"));

    // "stream" 3 and no length: a one-screen scene without passers-by.
    GameScene* yard = enter("scene/town/yard/");
    EXPECT_FLOAT_EQ(yard->sceneLength, W());
    EXPECT_EQ(yard->passerbyManager, nullptr);
    // Clock and passers-by are decided separately: the street has both, the office neither, and
    // the yard only the clock.
    EXPECT_NE(yard->timeCounter, nullptr);
}

TEST_F(SceneSetupTest, FollowerKeepsClearOfHardEnds) {
    const struct {
        const char* path;
        float length;  // of the scene, in screens
        float heroAt;  // fraction of the scene length
        bool hardEnds;
    } cases[] = {{"scene/town/office/", 1.5f, 0.95f, true},
                 {"scene/town/street/", 2.5f, 0.95f, false},
                 {"scene/town/office/", 1.5f, 0.05f, true}};
    for (const auto& c : cases) {
        GameHero::follower = "reporter";
        // enter() isn't used here, so the location it would set has to be written by hand before
        // create().
        SceneManager::curScene = "town";
        SceneManager::curScenePath = c.path;
        const float length = c.length * W();
        RegularScene::heroPositionX = c.heroAt * length;
        GameScene* scene = GameScene::create();
        ASSERT_NE(scene->follower, nullptr) << c.path;
        // The width comes from the hero's display, so it can be read only after the scene is
        // built.
        const float w = scene->hero->display->getBoundingBox().size.width;
        const bool right = c.heroAt > 0.5f;
        // Without hard ends the follower stands one hero width behind him, on the side of the
        // nearer end. In the street that is 0.95 * 2400 = 2280 plus w.
        float expected = right ? RegularScene::heroPositionX + w : RegularScene::heroPositionX - w;
        // Hard ends override this with a fixed margin of 0.2 * 960 = 192. In the office the right
        // side gives 1440 - 192 = 1248, though the hero is at 1368, and the left side gives 192
        // with the hero at 72.
        if (c.hardEnds) expected = right ? length - 0.2f * W() : 0.2f * W();
        EXPECT_FLOAT_EQ(scene->follower->profile.position.x, expected) << c.path << " " << c.heroAt;
        EXPECT_EQ(scene->follower->facingLeft, right);
        EXPECT_FLOAT_EQ(scene->follower->profile.position.z, 1.73f * 0.08f * H());
    }
}

TEST_F(SceneSetupTest, SavedFollowerIsRecreatedWhenNoneIsSet) {
    // Only the stored id is set here, not GameHero::follower. The scene must fall back on the
    // stored one and fill in the static id and the event flag from it.
    data->setIndependentStringValue("basic", "follower", "reporter");
    GameScene* scene = enter();
    ASSERT_NE(scene->follower, nullptr);
    EXPECT_EQ(GameHero::follower, "reporter");
    EXPECT_EQ(data->getIndependentValue("event", "follower"), 1);
    EXPECT_EQ(scene->follower->kind, 2);
    EXPECT_EQ(scene->follower->leader, scene->hero);
}

// The three action buttons read in the player's language; a language whose interface texts have
// no titles for them (the fixture's Chinese) keeps the Chinese titles they always had.
TEST_F(SceneSetupTest, ActionButtonsAreTitledInThePlayersLanguage) {
    const struct {
        int language;
        const char* talk;
        const char* investigate;
        const char* next;
    } cases[] = {{0, "Talk", "Look", "Next"}, {1, "谈话", "调查", "继续"}};
    for (const auto& c : cases) {
        // The manager is a single instance, so it is destroyed and started again to load the texts
        // of the next language. The scene must be built after that.
        DataManager::destroyInstance();
        startData(c.language);
        GameScene* scene = enter();
        EXPECT_EQ(scene->talkButton->getTitleText(), c.talk) << c.language;
        EXPECT_EQ(scene->investigateButton->getTitleText(), c.investigate) << c.language;
        EXPECT_EQ(scene->continueButton->getTitleText(), c.next) << c.language;
    }
}

}  // namespace

namespace {

// The partner an entry places and the hero face each other, however each stood: the hero is
// turned (and drawn turned) when he looked the partner's way.
TEST_F(SceneSetupTest, TheHeroFacesTheEntrysPartner) {
    // Codes 5 and 11 give a partner looking left and right. Starting at 0.2 (192) or 0.9 (864,
    // past the middle at 720) makes the hero look right or left. Only the second and third cases
    // need him turned.
    const struct {
        const char* what;
        int sceneCode;
        float heroAt;  // heroPositionX in screen widths
        bool partnerLeft;
    } cases[] = {
        {"partner turned left, hero looking right", 5, 0.2f, true},
        {"partner turned left, hero looking left (he came from the right half)", 5, 0.9f, true},
        {"partner looking right, hero looking right", 11, 0.2f, false},
        {"partner looking right, hero looking left", 11, 0.9f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->setIndependentValue("event", "scene_code", c.sceneCode);
        RegularScene::heroPositionX = c.heroAt * W();
        GameScene* scene = enter();
        GeneralCharacter* partner = scene->hero->partner;
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->facingLeft, c.partnerLeft);
        const float px = partner->profile.position.x, hx = scene->hero->profile.position.x;
        // He stands on the side the partner looks towards, half his own height away.
        EXPECT_FLOAT_EQ(hx, c.partnerLeft ? px - scene->hero->height / 2 : px + scene->hero->height / 2)
            << "in front of the partner";
        EXPECT_EQ(scene->hero->facingLeft, !c.partnerLeft) << "turned to the partner";
        // The logical facing and the drawn one are separate, so a turn that changed just one of
        // them would fail here.
        EXPECT_EQ(scene->hero->drawnLeft(), scene->hero->facingLeft);
        // The scene's own updates get time to run, which would reveal a turn that they undo.
        frames(20);
        EXPECT_EQ(scene->hero->facingLeft, !c.partnerLeft) << "and still so once the scene runs";
        EXPECT_EQ(scene->hero->drawnLeft(), scene->hero->facingLeft);
    }
}

}  // namespace
