// Frame order, keyed callbacks and changes made from inside a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

// One frame at 60 frames a second, in seconds; the tests count time in multiples of it.
constexpr float kFrame = 1.0f / 60;
// The log shared by the step nodes and the scheduled callbacks. Being global, it can be used by
// lambdas without a capture, and SetUp has to empty it for each test.
std::vector<std::string> journal;

// Records its per-frame step and then runs an optional hook, through which tests change the scene
// in the middle of a tick.
class StepNode : public Node {
public:
    static StepNode* create(const std::string& name) {
        auto* n = createObject<StepNode>();
        n->setName(name);
        return n;
    }
    void stepFrame(float) override {
        // Logged before the hook runs, because the hook may remove this node; nothing touches the
        // node after the hook returns.
        journal.push_back("step " + getName());
        if (onStep) onStep();
    }
    std::function<void()> onStep;
};

// Every test starts with an empty journal and a fresh running scene, then advances time by hand,
// so results do not depend on the real clock.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        scene = Scene::create();
        // Steps and timers advance only for nodes under the running scene, so this has to come
        // before any frame is run.
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->stepLogic(kFrame);
    }
    Scene* scene = nullptr;
};

TEST_F(SchedulerTest, FrameRunsActionsThenStepsThenKeyedCallbacksInOrderOfAsking) {
    StepNode* b = StepNode::create("b");
    StepNode* a = StepNode::create("a");
    scene->addChild(a);
    scene->addChild(b);
    // b asks first although a was added to the scene first, so the expected order shows that
    // asking decides, not the child order.
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->scheduleUpdate();  // asking twice adds no second step
    scene->schedule([](float) { journal.push_back("regularUpdate"); }, "regularUpdate");
    scene->schedule([](float) { journal.push_back("hero_move"); }, "hero_move");
    scene->schedule([](float) { journal.push_back("hero_move again"); }, "hero_move");  // replaces
    Node* mover = Node::create();
    scene->addChild(mover);
    // 60 units in one second is one unit per 60 fps frame, so x is about 1 once the action has run
    // in the first frame.
    mover->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Reading x = 1 here proves that actions run before steps; the other way round it would be 0.
    // Adding 0.5 keeps a value such as 0.9999 from being cut to 0.
    a->onStep = [&] { journal.push_back("a sees x=" + std::to_string(int(mover->getPositionX() + 0.5f))); };
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"step b", "step a", "a sees x=1", "regularUpdate",
                                                 "hero_move again"}));
}

TEST_F(SchedulerTest, UnschedulingDuringATickSkipsTheRestOfIt) {
    StepNode* hero = StepNode::create("hero");
    StepNode* follower = StepNode::create("follower");
    scene->addChild(hero);
    scene->addChild(follower);
    hero->scheduleUpdate();
    follower->scheduleUpdate();
    // The hero's step ends the scene's logic: the follower is removed and the clock stopped.
    hero->onStep = [&] {
        // The follower is due later in this same tick, and so is gameTimeUpdate, so both must be
        // skipped at once and not only from the next frame on.
        scene->removeChildByName("follower");
        scene->unschedule("gameTimeUpdate");
    };
    scene->schedule([](float) { journal.push_back("regularUpdate"); }, "regularUpdate");
    scene->schedule([](float) { journal.push_back("gameTimeUpdate"); }, "gameTimeUpdate");
    // In the second frame the hook asks for the same removals again, which must do nothing when
    // the targets are already gone.
    frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"step hero", "regularUpdate", "step hero", "regularUpdate"}));
}

TEST_F(SchedulerTest, CallbacksScheduledDuringATickStartNextFrame) {
    scene->schedule(
        [&](float) {
            journal.push_back("first");
            // Without this check each tick would schedule the key anew and replace the callback it
            // had added the frame before.
            if (!scene->isScheduled("late"))
                scene->schedule([](float) { journal.push_back("late"); }, "late");
        },
        "first");
    frames(1);
    // The new callback was added while the tick was still going through its list, and must not
    // join that same pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(SchedulerTest, TypewriterTimerKeepsRealTimePaceAndStopsItself) {
    // 20 glyphs at 0.08 s each; the timer unschedules itself after the last one.
    int glyphs = 0;
    // Set by the callback from the outer loop's counter, so it ends up holding the frame of the
    // last glyph.
    int lastFrame = 0;
    int frame = 0;
    scene->schedule(
        [&](float) {
            lastFrame = frame;
            if (++glyphs == 20) scene->unschedule("schedule_callback");
        },
        0.08f, "schedule_callback");
    // 200 frames are about 3.3 s, well beyond the expected 1.6 s, so a timer that failed to stop
    // would push the count past 20.
    for (frame = 1; frame <= 200; ++frame) frames(1);
    EXPECT_EQ(glyphs, 20);
    // 0.08 s is 4.8 frames. If the remainder were dropped, each glyph would take 5 frames and the
    // last would come at frame 100, or 1.67 s, outside the one-frame tolerance; carried over, it
    // comes around frame 96.
    EXPECT_NEAR(lastFrame * kFrame, 1.6f, kFrame) << "remainders are carried";
    EXPECT_FALSE(scene->isScheduled("schedule_callback"));
}

// An interval of 0.04 s fits 50 times into 2 s, however the frames are cut. With frames of 0.1 s
// there are only 20 of them, so a single frame has to make two or three calls to keep up.
TEST_F(SchedulerTest, PaceFollowsTimeUnderUnevenFrames) {
    struct Case {
        const char* what;
        std::vector<float> pattern;
    };
    const Case cases[] = {
        {"steady 60 fps", {1.0f / 60}},
        {"alternating fast and slow", {0.005f, 0.03f}},
        {"frames longer than the interval", {0.1f}},
    };
    for (const Case& c : cases) {
        int calls = 0;
        scene->schedule([&](float) { ++calls; }, 0.04f, "schedule_callback");
        float t = 0;
        // The small margin stops rounding in the summed time from letting in one extra frame.
        for (size_t i = 0; t < 2.0f - 1e-4f; ++i) {
            float dt = c.pattern[i % c.pattern.size()];
            Director::getInstance()->stepLogic(dt);
            t += dt;
        }
        EXPECT_NEAR(calls, 50, 1) << c.what;
        // The callback refers to this pass's local counter, so it has to be gone before the
        // counter is.
        scene->unschedule("schedule_callback");
    }
}

TEST_F(SchedulerTest, ReschedulingAKeyRestartsItWithoutACopy) {
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 0.08f, "schedule_callback");
    frames(4);  // 0.067 s: not yet
    // The same key with time already on it. Had the old timer kept running, it would fire within
    // the next four frames, since eight frames make 0.133 s.
    scene->schedule([&](float) { ++calls; }, 0.08f, "schedule_callback");
    frames(4);
    EXPECT_EQ(calls, 0) << "the restart begins the interval again";
    frames(1);
    // Five frames after the restart make 0.083 s, just past the interval. Exactly one call also
    // shows that the replaced callback is no longer there.
    EXPECT_EQ(calls, 1);
}

// Both nodes use the key "t", so this also shows that a key belongs to its target and does not
// clash across nodes.
TEST_F(SchedulerTest, UnscheduleAllCoversOnlyItsTarget) {
    StepNode* other = StepNode::create("other");
    scene->addChild(other);
    other->scheduleUpdate();
    other->schedule([](float) { journal.push_back("other timer"); }, "t");
    scene->scheduleUpdate();
    scene->schedule([](float) { journal.push_back("scene timer"); }, "t");
    // Takes away the scene's per-frame step as well as its timer, while the child's entries stay.
    scene->unscheduleAllCallbacks();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"step other", "other timer"}));
}

TEST_F(SchedulerTest, NodesOffTheRunningSceneWait) {
    StepNode* loose = StepNode::create("loose");
    // Outside the scene no parent owns the node, so the test holds it itself until the end.
    loose->retain();
    loose->scheduleUpdate();
    int onceCalls = 0;
    loose->scheduleOnce([&](float) { ++onceCalls; }, 0.1f, "once");
    // 20 frames are 0.33 s, long enough for the 0.1 s one-shot to fire if waiting time counted.
    frames(20);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(onceCalls, 0);
    // Joining the running scene is enough to start both entries; they need not be scheduled again.
    scene->addChild(loose);
    frames(20);
    EXPECT_EQ(journal.size(), 20u);
    EXPECT_EQ(onceCalls, 1) << "a one-shot runs once";
    loose->release();
}

TEST_F(SchedulerTest, NodeMayRemoveItselfFromItsOwnStep) {
    StepNode* tip = StepNode::create("tip");
    scene->addChild(tip);
    tip->scheduleUpdate();
    // The hook captures the pointer by value, and the removal happens while the scheduler is still
    // inside this node's step.
    tip->onStep = [tip] { tip->removeFromParent(); };
    frames(3);
    // Three frames but a single entry: leaving the scene also ends the node's later steps.
    EXPECT_EQ(journal, (std::vector<std::string>{"step tip"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
