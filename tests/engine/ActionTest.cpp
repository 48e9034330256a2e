// Action timing on real frame time: additive moves, sequences with callbacks, repeats, fades
// and removal.
#include <gtest/gtest.h>

#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Frame counts below are seconds times 60, so 0.4 s is 24 frames and 0.2 s is 12.
constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
protected:
    // The node hangs in a running scene because actions do not advance on a node outside one, as a
    // later test checks.
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    // Steps with a fixed frame time instead of the clock, which makes every expected frame number
    // repeatable.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->stepLogic(kFrame);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, PanelSlideEndsExactlyAtTheDelta) {
    node->setPosition(480, -540);
    node->runAction(MoveBy::create(0.4f, Vec2(0, 540)));
    // After 23 of 24 frames the panel is at -540 + 540 * 23 / 24 = -22.5.
    frames(23);
    EXPECT_LT(node->getPositionY(), 0) << "still moving one frame before 0.4 s";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 480);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "done after 24 frames of 1/60 s";
}

TEST_F(ActionTest, RelativeMovesAddUp) {
    struct Case {
        const char* what;
        int secondStartFrame;  // -1: no second move
        int setYAtFrame;       // -1: no set
        float expectedY;
    };
    // Each move is (0, 540) over 0.4 s; a y set mid-way to 100 shifts the end by 100 minus
    // what had been moved so far.
    const Case cases[] = {
        {"one move", -1, -1, 540},
        {"second move started mid-way", 12, -1, 1080},
        {"position set mid-way", -1, 12, 100 + 270},
        {"both", 6, 12, 100 + 270 + 405},
    };
    // In the last case the first move has covered 270 by frame 12 and the second, six frames old,
    // 135. Setting y to 100 leaves their remaining 270 and 405 to be added, giving 775.
    for (const Case& c : cases) {
        // The node is shared by all cases, so leftover moves and the old position are cleared
        // first.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(MoveBy::create(0.4f, Vec2(0, 540)));
        // Sixty frames outlast every case: the latest second move starts at 12 and ends at 36.
        for (int f = 0; f < 60; ++f) {
            // Started before the step of the same round, so a move begun at f = 12 gets its first
            // share in that step.
            if (f == c.secondStartFrame) node->runAction(MoveBy::create(0.4f, Vec2(0, 540)));
            if (f == c.setYAtFrame) node->setPositionY(100);
            frames(1);
        }
        EXPECT_NEAR(node->getPositionY(), c.expectedY, 1e-2) << c.what;
    }
}

TEST_F(ActionTest, SequenceCallbackRunsAfterItsDelay) {
    int calls = 0;
    float calledAt = -1;
    int frame = 0;
    // The callback holds references to locals, which is fine because the frames are stepped inside
    // this test.
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                          ++calls;
                                          calledAt = frame * kFrame;
                                      })}));
    // `frame` is set before its step, so the callback reads the number of the frame it runs in:
    // 30, or 0.5 s. The ten frames after it would reveal a second call.
    for (frame = 1; frame <= 40; ++frame) frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 0.5f, 1e-4) << "in the frame that reaches 0.5 s";
}

TEST_F(ActionTest, CoverSequenceRestartsItselfFromItsCallback) {
    // FadeOut 0.4, Delay 3, FadeIn 0.4, then a callback that starts the same sequence again,
    // twice in all: the finishing sequence must not take the new one with it.
    int rounds = 0;
    // Named as a std::function so that the inner callback can call it again; it must stay alive
    // until the last round has ended.
    std::function<void()> startRound = [&] {
        node->runAction(Sequence::create(
            {FadeOut::create(0.4f), DelayTime::create(3), FadeIn::create(0.4f), CallFunc::create([&] {
                 // Runs while the old sequence is still finishing on the same node, so two
                 // sequences briefly coexist and only the old one may be removed.
                 if (++rounds < 2) startRound();
             })}));
    };
    startRound();
    frames(228);  // 3.8 s
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "the second round is running";
    // Frame 252 in all: 228 for the first round plus 24 for the second fade-out.
    frames(24);
    EXPECT_EQ(node->getOpacity(), 0) << "second round faded out at 4.2 s";
    // Brings the total to 455; two rounds of 228 end at 456, so no frame is lost between them.
    frames(203);
    EXPECT_EQ(rounds, 1) << "one frame before 7.6 s";
    frames(1);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverGoesOnUntilCleanUp) {
    // The first fade-in starts from the current opacity, so it has to begin at 0 to match later
    // rounds.
    node->setOpacity(0);
    node->runAction(RepeatForever::create(
        Sequence::create({FadeIn::create(0.8f), DelayTime::create(0.4f), FadeOut::create(0.8f)})));
    frames(48);
    EXPECT_EQ(node->getOpacity(), 255) << "faded in at 0.8 s";
    frames(72);
    EXPECT_EQ(node->getOpacity(), 0) << "faded out at 2.0 s";
    // Ten more rounds of 120 frames. Losing one frame per round would leave the fade-out ten
    // frames short, at an opacity of about 53.
    frames(48 * 10 + 72 * 10);
    EXPECT_EQ(node->getOpacity(), 0) << "still in step after ten rounds";
    frames(24);
    EXPECT_NEAR(node->getOpacity(), 128, 1) << "half way up the eleventh fade-in";
    // The parent's reference goes away with the removal, so the test keeps its own to be able to
    // ask the node afterwards.
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "removal with clean-up stops it";
    node->release();
}

TEST_F(ActionTest, ScaleByWritesFromTheStartScale) {
    // The goal is the start scale times the factor: x goes from 0.8 to -0.8 and passes 0 half way,
    // while y stays at 0.8.
    node->setScale(0.8f, 0.8f);
    node->runAction(Sequence::create({ScaleBy::create(0.2f, -1, 1)}));
    frames(6);
    EXPECT_NEAR(node->getScaleX(), 0, 1e-4) << "half way through the turn";
    // Scaling computes each value from its start and does not add to the current one, so this
    // change leaves no trace, unlike a position set during a MoveBy.
    node->setScaleX(-5);  // a mirror set mid-turn is overwritten
    frames(6);
    EXPECT_FLOAT_EQ(node->getScaleX(), -0.8f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);

    node->runAction(ScaleTo::create(0.2f, 2));
    frames(12);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
}

TEST_F(ActionTest, FadesStartFromTheCurrentOpacity) {
    struct Case {
        const char* what;
        uint8_t start;
        // The casts in the lambdas are needed: a lambda converts to this pointer type only if its
        // return type matches exactly.
        FiniteTimeAction* (*make)();
        uint8_t half, end;
    };
    const Case cases[] = {
        {"fade to 100 from 255", 255, [] { return static_cast<FiniteTimeAction*>(FadeTo::create(2, 100)); },
         178, 100},
        {"fade in from 55", 55, [] { return static_cast<FiniteTimeAction*>(FadeIn::create(2)); }, 155, 255},
        {"fade out from 200", 200, [] { return static_cast<FiniteTimeAction*>(FadeOut::create(2)); }, 100, 0},
    };
    for (const Case& c : cases) {
        node->setOpacity(c.start);
        node->runAction(static_cast<Action*>(c.make()));
        // Half of the two seconds. From 255 to 100 the middle is 177.5, hence the tolerance of 1;
        // a fade-in from 55 passes 155 because it does not restart from 0.
        frames(60);
        EXPECT_NEAR(node->getOpacity(), c.half, 1) << c.what;
        frames(60);
        EXPECT_EQ(node->getOpacity(), c.end) << c.what;
    }
}

TEST_F(ActionTest, RemoveSelfAfterAFadeTakesTheNodeOffItsParent) {
    // Keeps the node alive once RemoveSelf has dropped the parent's reference.
    node->retain();
    node->runAction(Sequence::create({FadeOut::create(0.2f), RemoveSelf::create()}));
    frames(11);
    EXPECT_EQ(node->getParent(), scene);
    // The fade ends in frame 12 and the removal, which takes no time, must happen in that same
    // frame.
    frames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffTheScene) {
    node->retain();
    // Passing false skips the clean-up that would stop the node's actions.
    node->removeFromParent(false);
    node->runAction(MoveBy::create(0.4f, Vec2(100, 0)));
    // Longer than the move itself, yet none of it counts: the full 24 frames are still needed once
    // the node is back.
    frames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(24);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    node->release();
}

TEST_F(ActionTest, CleanUpFromACallbackStopsTheRestOfTheSequence) {
    bool later = false;
    // Both callbacks take no time and could run in one frame, so the sequence has to notice that
    // it was stopped between them.
    node->runAction(Sequence::create(
        {CallFunc::create([&] { node->stopAllActions(); }), CallFunc::create([&] { later = true; })}));
    frames(2);
    EXPECT_FALSE(later);
}

}  // namespace
