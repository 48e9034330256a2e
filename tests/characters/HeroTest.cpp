// The hero: the skeleton choice, the state machine with its animated turns, the automatic
// walks, free movement with the edge limit, and the evidence held up in his hand.
#include <functional>

#include "CharacterFixture.h"
#include "characters/GameHero.h"
#include "characters/RegularRole.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "widgets/StuffLibrary.h"

using engine::RefPtr;
using engine::Vec3;

namespace {

// The tests build a hero on the fixture's world layer, set his public state fields or call
// setState, step a few frames, and compare the logical state (position, facing flag, turning) with
// what the display shows. Automatic walks are started as a scene would start them: the target is
// filled in first, then the flag that begins the walk. Evidence is requested through the static
// StuffLibrary::showStuff, which outlives a test and is therefore cleared on both sides of each
// one. Heroes and partners are 200 high, so distances given as parts of the height come out as
// round numbers.
class HeroTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // The atlas image of the test skeleton doubles as the evidence picture; its height of 8 px
        // enters the scale expected later.
        dir_.put("assets/stuff/wine_label.png",
                 readFile(std::string(DUSKFALL_SOURCE_DIR) +
                          "/tests/skeleton/fixtures/db_resource/dummy/dummy_tex.png"));
        StuffLibrary::showStuff.clear();
    }
    void TearDown() override {
        StuffLibrary::showStuff.clear();
        CharacterFixture::TearDown();
    }
    GameHero* makeHero(float x) {
        GameHero* hero = GameHero::create();
        // Position, height and stage are filled in before setUp, which builds the display from
        // them. The name is left out, because setUp picks it from the main_character list.
        hero->profile.position = Vec3(x, 50, 0);
        hero->height = 200;
        hero->stage = world;
        hero->setUp();
        world->addChild(hero);
        return hero;
    }
    RegularRole* makeRole(float x, bool facingLeft) {
        RegularRole* role = RegularRole::create();
        // Unlike the hero, a role is told which skeleton to use, so the name must be set before
        // setUp.
        role->profile.name = "guest";
        role->profile.position = Vec3(x, 50, 0);
        role->height = 200;
        role->stage = world;
        role->setUp();
        world->addChild(role);
        // The argument -1 mirrors the present facing. A new role faces right, so one call makes it
        // face left.
        if (facingLeft) role->setOrientation(-1);
        return role;
    }
    static std::string bodyAnimation(GameHero* hero) {
        // During a cross-fade the old animation is still in the list, so states fading out are
        // passed over. Layer 0 is the body; the raised arm plays on layer 2 and must not be
        // reported here.
        for (auto* s : hero->display->getArmature()->getStates())
            if (s->getLayer() == 0 && !s->isFadingOut()) return s->getName();
        return "";
    }
};

}  // namespace

TEST_F(HeroTest, ChoosesTheFirstHoldingLookElseTheLastWithoutConditions) {
    RefPtr<GameHero> suit = makeHero(100);
    EXPECT_EQ(suit->profile.name, "hero_suit");
    EXPECT_EQ(suit->display->getArmature()->getName(), "hero_suit");
    EXPECT_FLOAT_EQ(suit->visibleWidth, engine::Director::getInstance()->getVisibleSize().width);
    // The second look now meets its condition. A hero chooses during setUp, so a new one has to be
    // made to see the change.
    DataManager::getInstance()->setIndependentValue("basic", "case", 2);
    RefPtr<GameHero> coat = makeHero(100);
    EXPECT_EQ(coat->profile.name, "hero_coat");
}

TEST_F(HeroTest, SetStateIsDroppedDuringATurnAndWhenUnchanged) {
    RefPtr<GameHero> hero = makeHero(300);
    hero->setState(1, false);
    EXPECT_EQ(bodyAnimation(hero), "walk");
    hero->setState(1, true);  // same state: the facing request is dropped too
    EXPECT_FALSE(hero->facingLeft);
    EXPECT_FALSE(hero->turning);

    hero->setState(2, true);  // runs, turning left over 0.2 s
    EXPECT_TRUE(hero->turning);
    EXPECT_TRUE(hero->facingLeft);
    EXPECT_EQ(bodyAnimation(hero), "run");
    hero->setState(0, false);  // ignored entirely during the turn
    EXPECT_EQ(hero->state, 2);
    EXPECT_TRUE(hero->facingLeft);
    // 13 frames are about 0.217 s, just past the 0.2 s turn; only now are state changes accepted
    // again.
    frames(13);
    EXPECT_FALSE(hero->turning);
    EXPECT_LT(hero->display->getScaleX(), 0);
    // Facing left is passed again, so this changes only the state and starts no new turn.
    hero->setState(0, true);
    EXPECT_EQ(hero->state, 0);
    EXPECT_EQ(bodyAnimation(hero), "steady");
    hero->stopAction();  // already standing: nothing
    EXPECT_EQ(hero->state, 0);
}

TEST_F(HeroTest, ApproachEndsInFrontOfThePartner) {
    // Half the height of 200 puts the hero's spot at 500 - 100 = 400, the end expected for the
    // first and third cases. The second stops at 396, since a gap of 104 already counts as
    // arrived.
    RefPtr<RegularRole> partner = makeRole(500, true);  // faces left: the hero stands 100 to its left
    struct Case {
        const char* what;
        float start;
        bool facingAway;
        int framesNeeded;
        float end;
    } cases[] = {
        {"already in the spot, facing away: ends at once without turning", 400, true, 1, 400},
        {"exactly H/2 + 4 away ends at once", 396, false, 1, 396},
        {"far off: 4 units a frame", 300, false, 26, 400},
    };
    for (const Case& c : cases) {
        RefPtr<GameHero> hero = makeHero(c.start);
        if (c.facingAway) hero->setOrientation(-1);
        hero->partner = partner;
        hero->approaching = true;
        // From 300 the way is 100 units, or 25 steps of 4; the 26th frame leaves room for the
        // arrival to be noticed.
        frames(c.framesNeeded);
        EXPECT_TRUE(hero->arrivedAtPartner) << c.what;
        EXPECT_FALSE(hero->approaching) << c.what;
        // The tolerance is one step, because a walk may stop up to 4 units short of its spot.
        EXPECT_NEAR(hero->profile.position.x, c.end, 4) << c.what;
        EXPECT_FALSE(hero->turning) << c.what;
        EXPECT_EQ(hero->facingLeft, c.facingAway) << c.what;
        frames(2);
        EXPECT_TRUE(hero->arrivedAtPartner) << "stays set until the scene clears it";
        // Each case leaves the world empty of its hero, so he is not stepped along with the next
        // one.
        hero->disposeCharacter();
        hero->removeFromParent();
    }
}

TEST_F(HeroTest, RangeWalkBounceAndFreeMovement) {
    RefPtr<GameHero> hero = makeHero(100);
    // The area spans x 200 to 240. The hero stands at y 50, outside its y span of 0 to 10, and is
    // still expected to arrive: only x matters.
    hero->targetRange = engine::Rect(200, 0, 40, 10);
    hero->walkingToRange = true;
    frames(26);
    EXPECT_TRUE(hero->arrivedAtRange);
    EXPECT_GE(hero->profile.position.x, 200);
    EXPECT_LE(hero->profile.position.x, 240);

    // Bounce back from the right margin crossed at 1000: walks left to H/2 - 4 inside.
    hero->display->setPositionX(1000);
    // setPositionX moves the display alone. The profile position has to be brought into line, or
    // the two would disagree when the walk begins.
    hero->syncProfilePosition();
    hero->bounceFromX = 1000;
    hero->bouncing = true;
    frames(40);
    EXPECT_FALSE(hero->bouncing);
    EXPECT_TRUE(hero->facingLeft);
    EXPECT_NEAR(hero->profile.position.x, 1000 - 96, 4);

    // Free movement: 2 x speed units a frame, held by the edge limit.
    struct Case {
        float x;
        bool left;
        float speed;
        float expectedMove;
    } cases[] = {
        {300, false, 1, 2}, {300, true, 2, -4}, {100, true, 1, 0},  // 100 is not greater than 0.2 x 500
        {101, true, 1, -2}, {900, false, 1, 0},  // limit 1000: 900 is not less than 1000 - 100
        {899, false, 1, 2},
    };
    hero->edgeLimited = true;
    hero->limitWidth = 1000;
    hero->visibleWidth = 500;
    for (const Case& c : cases) {
        // A turn still under way would make the state change below be dropped, so it is ended by
        // hand before each case.
        hero->turning = false;
        hero->stopAction();
        // The same -1 serves both directions, since it flips whatever facing the previous case
        // left behind.
        if (hero->facingLeft != c.left) hero->setOrientation(-1);
        hero->display->setPositionX(c.x);
        hero->syncProfilePosition();
        hero->speed = c.speed;
        // The field is written directly, because setState would also deal with facing and could
        // begin a turn. With speed 2 and facing left, one frame then moves 2 x 2 = 4 units, giving
        // -4.
        hero->state = 1;
        frames(1);
        EXPECT_FLOAT_EQ(hero->profile.position.x - c.x, c.expectedMove)
            << c.x << (c.left ? " left" : " right");
    }
}

TEST_F(HeroTest, ShowingEvidenceRaisesTheArmAndHoldsThePicture) {
    RefPtr<GameHero> hero = makeHero(300);
    hero->setState(1, false);
    StuffLibrary::showStuff = "wine_label";
    // The hero notices the changed name in his own per-frame step, so one frame is needed before
    // anything can be checked.
    frames(1);
    ASSERT_TRUE(hero->showingStuff);
    ASSERT_TRUE(hero->showState);
    EXPECT_EQ(hero->showState->getLayer(), 2);
    EXPECT_FALSE(hero->showState->getResetToPose());
    EXPECT_TRUE(hero->showState->containsBoneMask("right_forearm")) << "the arm and the bones below it";
    EXPECT_FALSE(hero->showState->containsBoneMask("leg"));
    EXPECT_EQ(bodyAnimation(hero), "walk") << "the body keeps walking";
    engine::Node* item = hero->display->getChildByName("stuff");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getLocalZOrder(), 4);
    EXPECT_EQ(item->getCameraMask(), 2);
    // The skeleton is 100 wide and 200 high here, so the picture sits at (68, 120) and is scaled
    // by 160 / 8 = 20.
    EXPECT_FLOAT_EQ(item->getPositionX(), 0.68f * 100);
    EXPECT_FLOAT_EQ(item->getPositionY(), 0.6f * 200);
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f * 200 / 8) << "0.8 x height over the picture's own 8 px";
    frames(12);
    EXPECT_EQ(item->getOpacity(), 255) << "faded in";

    // This reference keeps the animation state alive, so it can still be asked whether it is
    // attached after the hero has dropped it.
    RefPtr<engine::AnimationState> arm = hero->showState;
    StuffLibrary::showStuff.clear();
    frames(1);
    EXPECT_FALSE(hero->showingStuff);
    EXPECT_EQ(hero->display->getChildByName("stuff"), nullptr) << "removed in the same frame";
    EXPECT_TRUE(arm->isFadingOut());
    frames(13);
    EXPECT_FALSE(arm->isAttached()) << "the arm is back after 0.2 s";
}

// What is drawn agrees with the facing flag whatever cuts a turn short: an automatic walk that
// begins during the 0.2 s turn (a talk or an investigation started right after turning) turns
// at once, and every later turn still turns the right way.
TEST_F(HeroTest, ATurnCutShortByAnAutomaticWalkLeavesTheMirrorAsTheFlagSays) {
    RefPtr<RegularRole> partner = makeRole(800, true);  // faces left: the hero walks right to it
    struct Case {
        const char* what;
        std::function<void(GameHero*)> start;
    } cases[] = {
        {"walking up to a partner",
         [&](GameHero* hero) {
             hero->partner = partner;
             hero->approaching = true;
         }},
        {"walking into a check area",
         [](GameHero* hero) {
             hero->targetRange = engine::Rect(600, 0, 40, 10);
             hero->walkingToRange = true;
         }},
        {"stepping back from a closed end",
         [](GameHero* hero) {
             hero->bounceFromX = -5;
             hero->bouncing = true;
         }},
    };
    // A negative horizontal scale means the figure is drawn mirrored, facing left.
    auto drawnLeft = [](GameHero* hero) { return hero->display->getScaleX() < 0; };
    for (const Case& c : cases) {
        RefPtr<GameHero> hero = makeHero(300);
        hero->setState(1, true);  // a turn to the left begins
        // Three frames are 0.05 s, a quarter of the turn, so the walk starts while the mirror is
        // still changing.
        frames(3);
        c.start(hero);  // and a walk to the right takes over during it
        frames(30);
        EXPECT_FALSE(hero->turning) << c.what;
        EXPECT_EQ(drawnLeft(hero), hero->facingLeft) << c.what;
        // The walk to the partner covers 400 units and is far from done after 30 frames. Its flag
        // must be cleared, or it would go on steering the hero during the manual turns below.
        hero->approaching = hero->walkingToRange = hero->bouncing = false;
        hero->stopAction();
        // Left, right, left covers turns in both directions; a mirror left wrong by the
        // interrupted turn would show up in one of them.
        for (bool left : {true, false, true}) {
            hero->setState(1, left);
            // 15 frames are 0.25 s, so the turn is complete before the next setState, which would
            // otherwise be ignored.
            frames(15);
            hero->stopAction();
            EXPECT_EQ(hero->facingLeft, left) << c.what;
            EXPECT_EQ(drawnLeft(hero), left) << c.what << ": a later turn";
        }
        hero->disposeCharacter();
        hero->removeFromParent();
    }
}
