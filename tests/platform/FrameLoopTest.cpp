// The frame loop: a fixed 1/60 s logic step at any display rate, bounded catch-up, headless runs
// that end on time, and the background stopping the frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/window/Application.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/View.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Checks the loop from its arithmetic up to whole runs. FrameLoop::takeSteps is tried alone first,
// with the unused remainder of time carried between calls. Then complete runs are counted by a
// node that notes each step, and ended by a frame limit, a frame hook or the director. The last
// test drives the loop with a scripted window and checks that going to the background and back
// reaches the application and halts the frames.
TEST(FrameLoopSteps, RealTimeBecomesWholeSixtiethsWithBoundedCatchUp) {
    const struct {
        double carried, elapsed;
        int steps;
    } cases[] = {
        {0, 1.0 / 60, 1},
        {0, 1.0 / 144, 0},
        {0.5 / 60, 0.6 / 60, 1},
        {0, 3.2 / 60, 3},
        {0, 1.0, FrameLoop::kMaxCatchUpSteps},
        {0, -1, 0},  // a clock going backwards steps nothing
    };
    for (const auto& c : cases) {
        // takeSteps writes the remainder back, so it gets a copy. For example, 0.5/60 carried plus
        // 0.6/60 elapsed gives one step and leaves about 0.1/60.
        double carried = c.carried;
        EXPECT_EQ(FrameLoop::takeSteps(&carried, c.elapsed), c.steps) << c.carried << " + " << c.elapsed;
        EXPECT_GE(carried, 0);
        EXPECT_LT(carried, 1.0 / 60 + 1e-9) << "a long stall is not carried into later frames";
    }
}

TEST(FrameLoopSteps, AnyDisplayRateGivesSixtyStepsASecond) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
        double carried = 0;
        int steps = 0;
        // Adding 0.5 rounds to the nearest whole frame: 59.94 Hz gives 599 frames. These last
        // slightly under ten seconds, about 599.6 steps, hence the tolerance of one.
        for (int i = 0; i < int(hz * 10 + 0.5); ++i) steps += FrameLoop::takeSteps(&carried, 1.0 / hz);
        EXPECT_NEAR(steps, 600, 1) << hz << " Hz over ten seconds";
    }
}

// Records the dt of every per-frame step it gets.
class StepCounter : public Node {
public:
    static StepCounter* create() { return createObject<StepCounter>(); }
    void stepFrame(float dt) override {
        dts.push_back(dt);
        // Tested after the push, so the step that asks for the end is itself counted. A negative
        // endAt never ends the run.
        if (endAt >= 0 && int(dts.size()) == endAt) Director::getInstance()->end();
    }
    std::vector<float> dts;
    int endAt = -1;
};

class FrameLoopTest : public HeadlessTest {
protected:
    StepCounter* startCounting() {
        Scene* scene = Scene::create();
        StepCounter* counter = StepCounter::create();
        scene->addChild(counter);
        counter->scheduleUpdate();
        show(scene);
        return counter;
    }
};

TEST_F(FrameLoopTest, HeadlessRunsTheFrameLimitWithFixedSteps) {
    StepCounter* counter = startCounting();
    FrameLoop loop(director(), view());
    std::vector<unsigned int> hooked;
    loop.setFrameHook([&](unsigned int frame) {
        hooked.push_back(frame);
        return true;
    });
    loop.setFrameLimit(10);
    loop.run();
    EXPECT_EQ(loop.getFramesRun(), 10u);
    ASSERT_EQ(counter->dts.size(), 10u);
    for (float dt : counter->dts) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    EXPECT_EQ(hooked, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(lastFrame().rgba.empty()) << "headless frames are drawn";
}

TEST_F(FrameLoopTest, HookAndGameEndStopTheRun) {
    StepCounter* counter = startCounting();
    FrameLoop stopped(director(), view());
    // True lets the frame run. Frames count from 0, so 0 to 3 run and 4 is refused. No frame limit
    // is set here, so the hook alone ends this run.
    stopped.setFrameHook([](unsigned int frame) { return frame < 4; });
    stopped.run();
    EXPECT_EQ(stopped.getFramesRun(), 4u) << "the hook refuses frame 4 before it runs";

    // The counter still holds the four steps of the first run, so the seventh comes in the third
    // frame of the next one. The limit of 100 only keeps a missed end from running on.
    counter->endAt = 7;
    FrameLoop ended(director(), view());
    ended.setFrameLimit(100);
    ended.run();
    EXPECT_EQ(counter->dts.size(), 7u) << "the frame that asked for the end still finishes";
    EXPECT_TRUE(director()->isEndRequested());
}

// A window stand-in whose background state follows a script of polls.
class ScriptedWindow : public View {
public:
    ScriptedWindow() : View("duskfall") {}
    Renderer* getRenderer() override { return nullptr; }
    bool pollEvents() override {
        ++polls;
        if (polls == 5) background = true;
        if (polls == 15) background = false;
        // Noted during the poll, so entry n - 1 holds the frames run before poll n returned.
        framesAtPoll.push_back(Director::getInstance()->getTotalFrames());
        // The 40th poll returns false, which ends the run; this test sets no frame limit.
        return polls < 40;
    }
    void present() override {}
    bool isInBackground() const override { return background; }
    bool isHeadless() const override { return false; }
    int polls = 0;
    bool background = false;
    std::vector<unsigned int> framesAtPoll;
};

class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    std::vector<std::string> calls;
};

TEST_F(FrameLoopTest, BackgroundStopsFramesUntilTheWindowReturns) {
    startCounting();
    // The loop is not handed this object, yet its callbacks must be called, so it has to be alive
    // before run() starts.
    RecordingApp app;
    auto* window = new ScriptedWindow();
    FrameLoop loop(director(), window);
    loop.run();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // Polls 6 to 15 happen in the background: no frame may run between them.
    ASSERT_GE(window->framesAtPoll.size(), 16u);
    // Entries 5 and 14 are polls 6 and 15: the first poll after the switch to the background and
    // the one that ends it.
    EXPECT_EQ(window->framesAtPoll[5], window->framesAtPoll[14]);
    EXPECT_TRUE(director()->isAnimating());
    // Released last, since the checks above still read the window's records.
    window->release();
}

}  // namespace
