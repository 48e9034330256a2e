// Story roles: talk tags and reactions, the follower's pace and place, and visitors.
#include <algorithm>

#include "CharacterFixture.h"
#include "characters/RegularRole.h"
#include "engine/skeleton/ArmatureDisplay.h"

using engine::DataList;
using engine::DataMap;
using engine::RefPtr;
using engine::Vec3;

namespace {

class RoleTest : public CharacterFixture {
protected:
    RegularRole* place(int kind, float x, GeneralCharacter* leader = nullptr) {
        RegularRole* role = RegularRole::create();
        role->kind = kind;
        role->profile.name = "guest";
        role->profile.position = Vec3(x, 50, 0);
        role->height = 200;
        role->stage = world;
        role->leader = leader;
        role->setUp();
        world->addChild(role);
        return role;
    }
    /// The hero at 300 talking with a partner at 500 that faces left, towards him.
    void talking(RefPtr<RegularRole>* hero, RefPtr<RegularRole>* partner) {
        *hero = place(0, 300);
        *partner = place(0, 500);
        (*partner)->setOrientation(-1);
        (*hero)->partner = *partner;
    }
};

}  // namespace

TEST_F(RoleTest, TalkTagsWalkTheListsAndShownEvidenceGetsAReaction) {
    DataManager::getInstance()->setIndependentValue("event", "met", 1);
    RegularRole* role = place(0, 100);
    struct Case {
        const char* what;
        DataList talk, react;
        std::string stuff, expected;
    } cases[] = {
        {"first entry without conds ends the walk",
         {DataMap{{"name", "a"}}, DataMap{{"name", "b"}}},
         {},
         "",
         "a"},
        {"conds that fail are skipped",
         {DataMap{{"name", "a"}, {"conds", DataList{"event_met:0"}}}, DataMap{{"name", "b"}}},
         {},
         "",
         "b"},
        {"conds that hold win",
         {DataMap{{"name", "a"}, {"conds", DataList{"event_met:1"}}}, DataMap{{"name", "b"}}},
         {},
         "",
         "a"},
        {"nothing applies", {DataMap{{"name", "a"}, {"conds", DataList{"event_met:2"}}}}, {}, "", ""},
        {"evidence with an entry",
         {DataMap{{"name", "a"}}},
         {DataMap{{"name", "guest_react"}}},
         "wine_label",
         "guest_label"},
        {"other evidence: no interest",
         {DataMap{{"name", "a"}}},
         {DataMap{{"name", "guest_react"}}},
         "boot_cast",
         "guest_shrug"},
        {"evidence never looks at the talk list", {DataMap{{"name", "a"}}}, {}, "wine_label", ""},
    };
    for (const Case& c : cases) {
        role->talkList = c.talk;
        role->reactList = c.react;
        EXPECT_EQ(role->getTalkTag(c.stuff), c.expected) << c.what;
    }
}

TEST_F(RoleTest, FollowerWalksWithinOneHeroWidthAtOneUnitAFrame) {
    RefPtr<RegularRole> hero = place(0, 400);
    const float width = hero->display->getBoundingBox().size.width;  // 100 at height 200
    ASSERT_FLOAT_EQ(width, 100);
    struct Case {
        float gap;
        bool walks;
    } cases[] = {{width, false}, {width + 1, true}, {-width, false}, {-width - 1, true}};
    for (const Case& c : cases) {
        RefPtr<RegularRole> follower = place(2, 400 - c.gap, hero);
        frames(1);
        const float moved = follower->display->getPositionX() - (400 - c.gap);
        EXPECT_EQ(follower->state, c.walks ? 1 : 0) << c.gap;
        EXPECT_FLOAT_EQ(moved, c.walks ? (c.gap > 0 ? 1.0f : -1.0f) : 0.0f) << c.gap;
        EXPECT_EQ(follower->facingLeft, c.gap < 0 && c.walks) << c.gap;
        // One unit later it is within one hero-width again and stands.
        frames(2);
        EXPECT_EQ(follower->state, 0) << c.gap;
        EXPECT_FLOAT_EQ(follower->display->getPositionX() - (400 - c.gap), moved) << c.gap;
        follower->disposeCharacter();
        follower->removeFromParent();
    }
}

TEST_F(RoleTest, EngagedFollowerTakesItsPlaceBehindTheHeroAndTurnsToFaceLikeHim) {
    RefPtr<RegularRole> hero = place(0, 400);  // faces right
    RefPtr<RegularRole> partner = place(0, 600);
    hero->partner = partner;
    RefPtr<RegularRole> follower = place(2, 300, hero);
    follower->setOrientation(-1);  // looking left, away from the hero
    follower->engaged = true;
    follower->unsettled = true;
    // Its place is 200 / 4 = 50 behind: at 350. It steps 4 units at a time towards it.
    frames(30);
    EXPECT_NEAR(follower->profile.position.x, 350, 4);
    EXPECT_FALSE(follower->unsettled);
    EXPECT_FALSE(follower->facingLeft) << "faces like the hero";
    frames(15);  // the 0.2 s turn
    EXPECT_FALSE(follower->turning);
    EXPECT_GT(follower->display->getScaleX(), 0);

    // Talking to the follower itself: it does not take a place, it keeps following.
    hero->partner = follower;
    follower->unsettled = true;
    hero->display->setPositionX(800);
    hero->syncProfilePosition();
    frames(2);
    EXPECT_EQ(follower->state, 1);
}

TEST_F(RoleTest, VisitorsWalkInAndOut) {
    RefPtr<RegularRole> hero, partner;
    talking(&hero, &partner);

    // Removed at once: half its height to the right of a partner facing left.
    RefPtr<RegularRole> gone = place(1, 600, hero);
    gone->leaving = true;
    frames(1);
    EXPECT_EQ(gone->getParent(), nullptr);
    EXPECT_EQ(gone->display, nullptr);

    // Entering from behind the partner, it walks 3 units a frame to a quarter of its height.
    RefPtr<RegularRole> visitor = place(1, 700, hero);
    visitor->setOrientation(-1);
    visitor->entering = true;
    frames(1);
    EXPECT_FLOAT_EQ(visitor->profile.position.x, 697);
    EXPECT_EQ(visitor->state, 1);
    frames(80);
    EXPECT_FALSE(visitor->entering);
    EXPECT_EQ(visitor->state, 0);
    EXPECT_LE(visitor->profile.position.x, 550);
    EXPECT_GT(visitor->profile.position.x, 546);
}

// The follower's arrival turn is 0.2 s long; a step it must take meanwhile (the hero moved
// again) turns it at once, and the drawn mirror keeps to its facing flag from then on.
TEST_F(RoleTest, FollowerSteppingDuringItsArrivalTurnIsDrawnAsItFaces) {
    RefPtr<RegularRole> hero = place(0, 400);  // faces right
    RefPtr<RegularRole> partner = place(0, 600);
    hero->partner = partner;
    RefPtr<RegularRole> follower = place(2, 350, hero);  // in its place, a quarter height behind
    follower->setOrientation(-1);                        // but looking away from the hero
    follower->engaged = true;
    follower->unsettled = true;
    frames(1);
    ASSERT_TRUE(follower->turning) << "arrived: it turns to face like the hero";
    frames(2);
    hero->display->setPositionX(380);  // the hero comes closer: the follower must step back
    hero->syncProfilePosition();
    follower->unsettled = true;
    frames(60);
    EXPECT_FALSE(follower->turning);
    EXPECT_FALSE(follower->unsettled) << "it has settled again";
    EXPECT_EQ(follower->display->getScaleX() < 0, follower->facingLeft);
    EXPECT_FALSE(follower->facingLeft) << "it faces like the hero";
}

// A visitor sent away while it still walks in first reaches its place, then walks out: it never
// vanishes on the spot.
TEST_F(RoleTest, VisitorSentAwayWhileWalkingInWalksInThenOut) {
    RefPtr<RegularRole> hero, partner;
    talking(&hero, &partner);
    RefPtr<RegularRole> visitor = place(1, 700, hero);
    visitor->setOrientation(-1);
    visitor->entering = true;
    frames(5);
    visitor->sendAway();
    frames(1);
    ASSERT_NE(visitor->getParent(), nullptr) << "still there";
    float nearest = visitor->profile.position.x;
    int framesSeen = 0;
    for (; framesSeen < 200 && visitor->getParent(); ++framesSeen) {
        nearest = std::min(nearest, visitor->profile.position.x);
        frames(1);
    }
    EXPECT_EQ(visitor->getParent(), nullptr) << "gone in the end";
    EXPECT_LE(nearest, 550) << "it reached its place a quarter of its height behind the partner";
    EXPECT_NEAR(visitor->profile.position.x, 600, 3) << "and left from half its height behind";
}

// A visitor walks in to a quarter of its height behind the partner, facing the way the partner
// faces, whichever way that is.
TEST_F(RoleTest, VisitorWalksInBesideAPartnerFacingEitherWay) {
    for (bool partnerLeft : {true, false}) {
        SCOPED_TRACE(partnerLeft ? "partner facing left" : "partner facing right");
        RefPtr<RegularRole> hero = place(0, partnerLeft ? 300 : 700);
        RefPtr<RegularRole> partner = place(0, 500);
        if (partnerLeft) partner->setOrientation(-1);
        hero->partner = partner;
        // Created half its height behind the partner, as the event places it.
        RefPtr<RegularRole> visitor = place(1, partnerLeft ? 600 : 400, hero);
        if (partnerLeft) visitor->setOrientation(-1);
        visitor->entering = true;
        frames(60);
        EXPECT_FALSE(visitor->entering);
        EXPECT_EQ(visitor->state, 0);
        EXPECT_NEAR(visitor->profile.position.x, partnerLeft ? 550 : 450, 3) << "a quarter height behind";
        EXPECT_EQ(visitor->facingLeft, partnerLeft);
        EXPECT_EQ(visitor->drawnLeft(), partnerLeft);
        for (RegularRole* role : {hero.get(), partner.get(), visitor.get()}) {
            role->disposeCharacter();
            role->removeFromParent();
        }
    }
}
