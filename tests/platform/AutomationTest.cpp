// Automation: the controls a player can see, tap-text, the JSON dump, and recording input so it
// replays to the same touches.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/action/IntervalActions.h"
#include "engine/automation/ControlFinder.h"
#include "engine/automation/InputRecorder.h"
#include "engine/automation/ReplayRunner.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Log.h"
#include "engine/files/FileLayer.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/window/InputRelay.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// A minimal touchable control: a titled rectangle that logs the touches it takes.
class FakeButton : public Node {
public:
    // The log is borrowed, not owned, and must outlive the button's touches; here it is a member
    // of the fixture. With the anchor at (0, 0), the rectangle's origin is the lower left corner,
    // so the rectangles in the tests can be read directly as screen areas.
    static FakeButton* create(const std::string& title, const Rect& rect, std::vector<std::string>* log) {
        FakeButton* b = createObject<FakeButton>();
        b->title_ = title;
        b->log_ = log;
        b->setAnchorPoint(Vec2(0, 0));
        b->setPosition(rect.origin);
        b->setContentSize(rect.size);
        auto* listener = EventListenerTouchOneByOne::create();
        // A touch that this button claims goes no further, so one tap is logged by one button even
        // where controls overlap.
        listener->setSwallowTouches(true);
        // Returning true claims the touch, and its end then comes to this button too. A disabled
        // or hidden button returns false before logging, so an empty log means that no button took
        // anything.
        listener->onTouchBegan = [b](Touch* t, Event*) {
            if (!b->enabled_ || !b->isVisibleInTree()) return false;
            // The hit test is done in the button's own space, so it stays right when a parent is
            // moved. The log keeps the screen position, which is what the tests compare.
            Vec2 p = b->convertToNodeSpace(t->getLocation());
            if (!Rect(0, 0, b->getContentSize().width, b->getContentSize().height).containsPoint(p))
                return false;
            b->note("began", t->getLocation());
            return true;
        };
        // There is no bounds check here on purpose of the rule above: the claimer hears the end
        // wherever it happens, as in "Start ended 10 10".
        listener->onTouchEnded = [b](Touch* t, Event*) { b->note("ended", t->getLocation()); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
        return b;
    }
    // Both corners are converted to world space, so the reported rectangle follows the position
    // and scale of the parents. A rotated button would not be described by two corners alone.
    bool describeControl(ControlInfo& info) const override {
        info.kind = "button";
        info.title = title_;
        info.enabled = enabled_;
        Vec2 a = convertToWorldSpace(Vec2(0, 0));
        Vec2 b = convertToWorldSpace(Vec2(getContentSize().width, getContentSize().height));
        info.rect = Rect(a.x, a.y, b.x - a.x, b.y - a.y);
        return true;
    }
    bool enabled_ = true;

private:
    // A stream prints floats without trailing zeros, giving "Start began 480 330" for whole
    // numbers and 402.125 for a fraction. The expected strings in the tests rely on this form.
    void note(const char* what, const Vec2& p) {
        std::ostringstream s;
        s << title_ << " " << what << " " << p.x << " " << p.y;
        log_->push_back(s.str());
    }
    std::string title_;
    std::vector<std::string>* log_ = nullptr;
};

class AutomationTest : public HeadlessTest {
protected:
    // Of the seven buttons only four may be listed: "Hidden", "Parked" (y -440 to -380) and
    // "Above" (y 540 to 600) are out of sight on a 960 x 540 screen. The order in which they are
    // added is the order the tests expect in lists and dumps, so a new button shifts the indices
    // used there.
    void SetUp() override {
        HeadlessTest::SetUp();
        Scene* scene = Scene::create();
        scene->setName("title");
        start_ = FakeButton::create("Start", Rect(400, 300, 160, 60), &log_);
        scene->addChild(start_);
        Node* hiddenPanel = Node::create();
        // Only the parent is hidden; the button under it keeps its own visible flag. This catches
        // a search that asks the control alone and not its ancestors.
        hiddenPanel->setVisible(false);
        hiddenPanel->addChild(FakeButton::create("Hidden", Rect(400, 100, 160, 60), &log_));
        scene->addChild(hiddenPanel);
        // Panels wait one screen height below the screen before they slide in.
        scene->addChild(FakeButton::create("Parked", Rect(400, -440, 160, 60), &log_));
        // A panel's slide leaves the interface just above the screen, touching its top edge.
        scene->addChild(FakeButton::create("Above", Rect(400, 540, 160, 60), &log_));
        disabled_ = FakeButton::create("Load", Rect(100, 100, 100, 50), &log_);
        disabled_->enabled_ = false;
        scene->addChild(disabled_);
        scene->addChild(FakeButton::create("继续", Rect(700, 50, 120, 50), &log_));
        scene->addChild(FakeButton::create("进入\n侦查", Rect(700, 300, 100, 100), &log_));
        show(scene);
        runFrames(1);
    }
    // Sections are kept by StateDump itself, not by the fixture, so one left behind would show up
    // in the next test's dump. Most tests never set them, so removing an absent section has to be
    // harmless.
    void TearDown() override {
        StateDump::removeSection("story");
        StateDump::removeSection("scene");
        HeadlessTest::TearDown();
    }
    std::vector<std::string> log_;
    FakeButton* start_ = nullptr;
    FakeButton* disabled_ = nullptr;
};

TEST_F(AutomationTest, OnlyControlsAPlayerCanSeeAreListed) {
    std::vector<ControlInfo> controls =
        ControlFinder::visibleControls(director()->getRunningScene(), Size(960, 540));
    std::vector<std::string> titles;
    for (const auto& c : controls) titles.push_back(c.title);
    // "Load" is listed although it is disabled, since a player can see it; being enabled matters
    // only for tapping.
    EXPECT_EQ(titles, (std::vector<std::string>{"Start", "Load", "继续", "进入\n侦查"}));
    EXPECT_EQ(controls[0].rect, Rect(400, 300, 160, 60));
    EXPECT_FALSE(controls[1].enabled);
}

TEST_F(AutomationTest, TapTextTouchesTheCentreOfTheEnabledControl) {
    // The last number of an action is its line in the script, which failure messages quote after
    // the file name. Both taps belong to frame 0, so one applyFrame call must carry out both in
    // order.
    ReplayRunner runner({{0, ReplayAction::Kind::TAP_TEXT, Vec2(), "Start", true, 1},
                         {0, ReplayAction::Kind::TAP_TEXT, Vec2(), "继续", true, 2}},
                        "r.txt");
    ASSERT_TRUE(runner.applyFrame(0)) << runner.getFailure();
    // The centres follow from the rectangles: 400 + 160 / 2 = 480 and 300 + 60 / 2 = 330 for
    // "Start", 700 + 120 / 2 = 760 and 50 + 50 / 2 = 75 for the other.
    EXPECT_EQ(log_, (std::vector<std::string>{"Start began 480 330", "Start ended 480 330",
                                              "继续 began 760 75", "继续 ended 760 75"}));
    EXPECT_TRUE(runner.isFinished());
}

TEST_F(AutomationTest, TwoLineTitlesMatchWithTheBreakAsSpaceOrLeftOut) {
    ReplayRunner runner({{0, ReplayAction::Kind::TAP_TEXT, Vec2(), "进入侦查", true, 1},
                         {0, ReplayAction::Kind::TAP_TEXT, Vec2(), "进入 侦查", true, 2}},
                        "r.txt");
    ASSERT_TRUE(runner.applyFrame(0)) << runner.getFailure();
    // Two taps, each logged as a began and an ended, make four entries, so both spellings found
    // the button.
    EXPECT_EQ(log_.size(), 4u);
    ReplayRunner wrong({{0, ReplayAction::Kind::TAP_TEXT, Vec2(), "进入", true, 1}}, "r.txt");
    bool quiet = setLogQuiet(true);
    EXPECT_FALSE(wrong.applyFrame(0)) << "a part of the title is not the title";
    setLogQuiet(quiet);
}

TEST_F(AutomationTest, TapTextOnAMissingOrDisabledControlFailsTheRun) {
    // Each title fails for its own reason: disabled, under a hidden parent, below the screen, only
    // touching the top edge, and not there at all. The edge case needs a strict comparison, as
    // "Above" starts exactly at y = 540.
    for (const char* title : {"Load", "Hidden", "Parked", "Above", "Nothing"}) {
        ReplayRunner runner({{12, ReplayAction::Kind::TAP_TEXT, Vec2(), title, true, 4}}, "r.txt");
        bool quiet = setLogQuiet(true);
        EXPECT_FALSE(runner.applyFrame(12)) << title;
        setLogQuiet(quiet);
        EXPECT_TRUE(runner.hasFailed());
        // Looking backwards from position 0 can only match at the start, so this checks that the
        // message begins with the script's name and line.
        EXPECT_EQ(runner.getFailure().rfind("r.txt:4: ", 0), 0u) << runner.getFailure();
        EXPECT_NE(runner.getFailure().find(title), std::string::npos);
    }
    EXPECT_TRUE(log_.empty()) << "nothing was touched";
}

TEST_F(AutomationTest, ActionsWaitForTheirFrame) {
    ReplayRunner runner({{2, ReplayAction::Kind::TAP, Vec2(410, 310), "", true, 1},
                         {5, ReplayAction::Kind::DOWN, Vec2(420, 320), "", true, 2},
                         {6, ReplayAction::Kind::UP, Vec2(10, 10), "", true, 3}},
                        "r.txt");
    // Frames 0 to 4 take in the tap of frame 2, which logs two entries, but not the press of frame
    // 5. A count of 2 therefore shows both that the tap was done and that the press was held back.
    for (unsigned int frame = 0; frame < 5; ++frame) ASSERT_TRUE(runner.applyFrame(frame));
    EXPECT_EQ(log_.size(), 2u);
    ASSERT_TRUE(runner.applyFrame(5));
    EXPECT_EQ(log_.back(), "Start began 420 320");
    // The release is at (10, 10), far outside the button, which still gets it because it claimed
    // the press.
    ASSERT_TRUE(runner.applyFrame(6));
    EXPECT_EQ(log_.back(), "Start ended 10 10") << "moved, ended go to the claimer";
    // The last frame is that of the latest action.
    EXPECT_EQ(runner.getLastFrame(), 6u);
}

TEST_F(AutomationTest, DumpHasFrameSceneMusicControlsAndGameSections) {
    audio().playBackgroundMusic("img/menu.png");  // any shipped file plays in the recorder
    // The four controls come in scene order, so index 0 is "Start" and index 1 the disabled
    // "Load".
    nlohmann::json dump = StateDump::build(42);
    EXPECT_EQ(dump["frame"], 42);
    EXPECT_EQ(dump["scene"], "title");
    EXPECT_EQ(dump["music"], "img/menu.png");
    EXPECT_EQ(dump["music_playing"], true);
    ASSERT_EQ(dump["controls"].size(), 4u);
    EXPECT_EQ(dump["controls"][0]["title"], "Start");
    EXPECT_EQ(dump["controls"][0]["kind"], "button");
    EXPECT_EQ(dump["controls"][0]["rect"]["x"], 400);
    EXPECT_EQ(dump["controls"][0]["rect"]["height"], 60);
    EXPECT_EQ(dump["controls"][1]["enabled"], false);

    // A section is a function that is called when a dump is built, so it reports the state at that
    // moment. One named like a built-in field, such as "scene", replaces that field.
    StateDump::setSection("story", [] { return nlohmann::json{{"case", 1}}; });
    StateDump::setSection("scene", [] { return nlohmann::json(0); });
    dump = StateDump::build(43);
    EXPECT_EQ(dump["story"]["case"], 1);
    EXPECT_EQ(dump["scene"], 0) << "the game names its own scene kind";

    const std::string path = writablePath() + "state.json";
    // The file is read back and parsed, which shows that what reached the disk is complete JSON
    // and not just that the call returned true.
    ASSERT_TRUE(StateDump::write(path, 44));
    std::ifstream in(path);
    nlohmann::json back = nlohmann::json::parse(in);
    EXPECT_EQ(back["frame"], 44);
}

// Text that is not UTF-8 (from a reader of old) and a game section that fails must not stop the
// dump: it is written, it parses, and it shows where something was wrong.
TEST_F(AutomationTest, TheDumpIsWrittenWhateverItsSectionsHold) {
    // Neither byte of "\xff\xfe" can occur in UTF-8, so each becomes its own U+FFFD. In "\xc3\x28"
    // the first byte opens a two-byte character but "(" cannot continue it, so only the first is
    // replaced and the bracket stays. Keys need this as much as values.
    StateDump::setSection("story", [] { return nlohmann::json{{"speaker", "\xff\xfe"}, {"\xc3\x28", 1}}; });
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // exception's text ends up under "error" in that section, while the others are kept.
    StateDump::setSection("values", []() -> nlohmann::json { throw std::runtime_error("no slot open"); });
    const std::string path = writablePath() + "odd.json";
    ASSERT_TRUE(StateDump::write(path, 7));
    // TearDown does not know this section, so it is removed here before it can fail in later
    // dumps.
    StateDump::removeSection("values");
    std::ifstream in(path);
    const nlohmann::json back = nlohmann::json::parse(in);
    EXPECT_EQ(back["frame"], 7);
    EXPECT_EQ(back["story"]["speaker"], "\uFFFD\uFFFD");
    EXPECT_EQ(back["story"]["\uFFFD("], 1);
    EXPECT_EQ(back["values"]["error"], "no slot open");
}

namespace {
// A disk that fills up on the first byte written.
class FullDisk : public FileLayer {
public:
    // Follows the convention of the system call: -1 with the reason in errno. The other file
    // operations are inherited, so a file can still be created before its first write fails, which
    // is the case that could leave an empty file.
    ssize_t write(int, const void*, size_t) override {
        errno = ENOSPC;
        return -1;
    }
};
}  // namespace

// A full disk leaves neither a 0-byte picture nor a cut dump, and says so; so does /dev/full.
TEST_F(AutomationTest, AScreenshotOrDumpThatCannotBeWrittenWhollyFailsAndLeavesNothing) {
    runFrames(1);
    FullDisk full;
    // FileUtils holds a plain pointer to an object on this stack, so it must be reset before the
    // test returns. The checks in between are EXPECT, not ASSERT, because an early return would
    // leave the pointer dangling.
    FileUtils::getInstance()->setFileLayer(&full);
    const bool quiet = setLogQuiet(true);
    const std::string shot = writablePath() + "full.png", state = writablePath() + "full.json";
    EXPECT_FALSE(ReplayRunner::captureScreenshot(shot, false));
    EXPECT_FALSE(StateDump::write(state, 1));
    FileUtils::getInstance()->setFileLayer(nullptr);
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(state));
    // With the usual file layer back, the real device is used: /dev/full can be opened but each
    // write to it fails for lack of space.
    EXPECT_FALSE(ReplayRunner::captureScreenshot("/dev/full", false));
    EXPECT_FALSE(StateDump::write("/dev/full", 1));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "the device is written, not replaced";
    setLogQuiet(quiet);
}

TEST_F(AutomationTest, ARecordingOnAFullDiskSaysSo) {
    testing::internal::CaptureStderr();
    {
        // The inner scope ends the recorder before the captured output is read, so anything it
        // reports while closing is included.
        InputRecorder recorder(
            "/dev/full", [] { return 0u; }, 1);
        // The failure is known before any input arrives. The touches that follow check that a
        // failed recorder can still be fed.
        EXPECT_TRUE(recorder.hasFailed());
        InputRelay::touchDown(Vec2(1, 1));
        InputRelay::touchUp(Vec2(1, 1));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write the recording /dev/full: No space left on device"), std::string::npos)
        << said;
}

TEST_F(AutomationTest, RecordedInputReplaysToTheSameTouches) {
    const std::string path = writablePath() + "run.txt";
    unsigned int frame = 3;
    {
        // The frame number is fetched through the function for each input, so changing the local
        // variable stands in for the game moving on. The seed is written along with the input.
        InputRecorder recorder(
            path, [&] { return frame; }, 31337);
        ASSERT_TRUE(recorder.isOpen());
        // These fractions are exact in binary and short in decimal, so they pass through the text
        // file unchanged and the two logs can be compared as strings.
        InputRelay::touchDown(Vec2(401.25f, 310.5f));
        frame = 4;
        InputRelay::touchMove(Vec2(402.125f, 311));
        InputRelay::touchUp(Vec2(402.125f, 311));
        InputRelay::keyDown("space");
        frame = 9;
        InputRelay::keyUp("space");
    }
    // A copy is taken because the log is cleared before the replay. It has two entries, not three,
    // as FakeButton does not listen for moves.
    const std::vector<std::string> played = log_;
    ASSERT_EQ(played.size(), 2u);
    // (1, 1) lies on no button, so these touches add nothing to the log either. Had they been
    // recorded, the script would hold seven actions and not five.
    InputRelay::touchDown(Vec2(1, 1));  // the recorder is gone: nothing more is written
    InputRelay::touchUp(Vec2(1, 1));

    std::vector<ReplayAction> actions;
    std::string error;
    uint32_t seed = 0;
    bool hasSeed = false;
    ASSERT_TRUE(ReplayScript::load(path, &actions, &error, &seed, &hasSeed)) << error;
    EXPECT_TRUE(hasSeed);
    EXPECT_EQ(seed, 31337u) << "the recording keeps the run's seed";
    // Press, move, release, key down and key up, on frames 3, 4, 4, 4 and 9.
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].frame, 3u);
    EXPECT_EQ(actions[1].frame, 4u);
    EXPECT_EQ(actions[3].text, "space");
    EXPECT_EQ(actions[4].frame, 9u);
    EXPECT_FALSE(actions[4].keyDown);

    log_.clear();
    ReplayRunner runner(actions, path);
    // The loop runs to frame 9, where the last action, the key release, is due.
    for (unsigned int f = 0; f < 10; ++f) ASSERT_TRUE(runner.applyFrame(f));
    EXPECT_EQ(log_, played);
}

// Headless runs skip filling pixels; a screenshot still shows the state the last frame left.
TEST_F(AutomationTest, ScreenshotsOfADiscardingRendererShowTheCurrentState) {
    DrawNode* marker = DrawNode::create();
    marker->drawSolidRect(Vec2(0, 0), Vec2(20, 20), Color4F(1, 0, 0, 1));
    marker->setPosition(100, 100);
    director()->getRunningScene()->addChild(marker);
    marker->runAction(MoveBy::create(0.5f, Vec2(300, 0)));
    // Discarding begins before any frame shows the marker, so the red square at its new place can
    // only come from drawing done for the picture.
    renderer()->setDiscardPixels(true);
    runFrames(40);  // the move is over: the marker stands at x = 400
    EXPECT_TRUE(renderer()->isDiscardingPixels());
    const std::string path = writablePath() + "late.png";
    ASSERT_TRUE(ReplayRunner::captureScreenshot(path, false));
    EXPECT_TRUE(renderer()->isDiscardingPixels()) << "discarding goes on after the picture";
    Frame f = lastFrame();
    // The square is 20 wide and drawn from its lower left corner, so (410, 110) is its centre
    // after the move and (110, 110) its centre before. Checking both rules out a picture of an
    // older state.
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 410, 110), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 110, 110), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(std::ifstream(path).good());
}

TEST_F(AutomationTest, ScreenshotAndDumpActionsWriteTheirFiles) {
    const std::string shot = writablePath() + "a.png", state = writablePath() + "a.json";
    // Both actions fall on frame 1, so the picture and the dump describe the same moment.
    ReplayRunner runner({{1, ReplayAction::Kind::SCREENSHOT, Vec2(), shot, true, 1},
                         {1, ReplayAction::Kind::DUMP, Vec2(), state, true, 2}},
                        "r.txt");
    ASSERT_TRUE(runner.applyFrame(1)) << runner.getFailure();
    EXPECT_TRUE(std::ifstream(shot).good());
    EXPECT_TRUE(std::ifstream(state).good());
    ReplayRunner bad({{1, ReplayAction::Kind::SCREENSHOT, Vec2(), "/nonexistent/dir/x.png", true, 7}},
                     "r.txt");
    bool quiet = setLogQuiet(true);
    EXPECT_FALSE(bad.applyFrame(1));
    setLogQuiet(quiet);
    EXPECT_EQ(bad.getFailure().rfind("r.txt:7: ", 0), 0u);
}

}  // namespace

namespace {

// A map-like window: a horizontal scroll view 300 x 100 at (100, 100) over a strip 900 wide,
// holding 80 x 60 buttons at the strip's x given below, and a vertical list view 200 x 100 at
// (500, 300) of six 200 x 30 entries (e0 at the top), like the evidence library. Every control
// lies on the screen; only the windows hide some of them.
class ClippedControlsTest : public HeadlessTest {
protected:
    // The strip is 900 wide in a window of 300, so it can scroll from 0 to -600. The list holds 6
    // x 30 = 180 in a height of 100, so it can scroll by 80.
    void SetUp() override {
        HeadlessTest::SetUp();
        Scene* scene = Scene::create();
        scroll_ = ScrollView::create();
        scroll_->setDirection(ScrollView::Direction::HORIZONTAL);
        scroll_->setContentSize(Size(300, 100));
        scroll_->setInnerContainerSize(Size(900, 100));
        scroll_->setPosition(100, 100);
        scroll_->setScrollBarEnabled(false);
        // whole: inside; half in: its centre (380) inside, half out: its centre (410) outside
        const std::vector<std::pair<std::string, float>> buttons = {
            {"whole", 20}, {"half in", 240}, {"half out", 270}, {"beyond", 500}};
        // On screen the window spans x 100 to 400. Unscrolled, the buttons' centres are at 100 + x
        // + 40: 160, 380, 410 and 640. "half in" and "half out" overlap on the strip (240 to 320
        // and 270 to 350), so a tap can land on both.
        for (const auto& [title, x] : buttons) {
            Button* button = Button::create();
            button->setContentSize(Size(80, 60));
            button->setAnchorPoint(Vec2(0, 0));
            button->setPosition(x, 20);
            button->setTitleText(title);
            // The title is captured by an initialiser because C++17 does not let a lambda capture
            // a structured binding by name alone.
            button->addClickEventListener([this, title = title](Ref*) { clicked_.push_back(title); });
            scroll_->addChild(button);
        }
        scene->addChild(scroll_);

        list_ = ListView::create();
        list_->setContentSize(Size(200, 100));
        list_->setPosition(500, 300);
        list_->setScrollBarEnabled(false);
        for (int i = 0; i < 6; ++i) {
            Layout* entry = Layout::create();
            entry->setContentSize(Size(200, 30));
            // The entries have no title text, so they are listed by this name, which the tests
            // look for.
            entry->setName("e" + std::to_string(i));
            list_->pushBackCustomItem(entry);
        }
        scene->addChild(list_);
        show(scene);
        runFrames(1);
    }

    // Leaves out the two windows, which are listed as controls themselves, so that the tests
    // compare only what lies inside them.
    std::vector<std::string> listedTitles() {
        std::vector<std::string> titles;
        for (const ControlInfo& c :
             ControlFinder::visibleControls(director()->getRunningScene(), Size(960, 540)))
            if (c.kind != "scroll_view" && c.kind != "list_view") titles.push_back(c.title);
        return titles;
    }

    ScrollView* scroll_ = nullptr;
    ListView* list_ = nullptr;
    std::vector<std::string> clicked_;
};

}  // namespace

TEST_F(ClippedControlsTest, OnlyControlsWhoseCentreTheirWindowShowsAreListed) {
    // the list shows e0 (y 370..400) to e2 and the top third of e3, whose centre (295) it hides
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"whole", "half in", "e0", "e1", "e2"}));

    // The centres move left by 300 to -140, 80, 110 and 340, and only the last two fall within 100
    // to 400.
    scroll_->setInnerContainerPosition(Vec2(-300, 0));
    list_->setInnerContainerPosition(Vec2(0, 0));  // scrolled to the end: e2's centre (405) hidden
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"half out", "beyond", "e3", "e4", "e5"}));
}

TEST_F(ClippedControlsTest, TapTextReachesOnlyWhatTheWindowShows) {
    bool quiet = setLogQuiet(true);
    // "half out" still shows its left 30 units (370 to 400), yet it is refused: a tap goes to the
    // centre, at 410, which the window hides.
    for (const char* hidden : {"half out", "beyond"}) {
        ReplayRunner runner({{0, ReplayAction::Kind::TAP_TEXT, Vec2(), hidden, true, 1}}, "r.txt");
        EXPECT_FALSE(runner.applyFrame(0)) << hidden << " is scrolled out of its window";
    }
    setLogQuiet(quiet);
    EXPECT_TRUE(clicked_.empty());

    scroll_->setInnerContainerPosition(Vec2(-300, 0));
    // The second tap, at x = 110, lies on both "half in" (40 to 120) and "half out" (70 to 150).
    // The expected clicks require that the button added later takes it and the other hears
    // nothing.
    ReplayRunner runner({{0, ReplayAction::Kind::TAP_TEXT, Vec2(), "beyond", true, 1},
                         {1, ReplayAction::Kind::TAP_TEXT, Vec2(), "half out", true, 2}},
                        "r.txt");
    ASSERT_TRUE(runner.applyFrame(0)) << runner.getFailure();
    // A frame runs between the two taps, as it would in a real replay, where actions of different
    // frames never meet in one.
    runFrames(1);
    ASSERT_TRUE(runner.applyFrame(1)) << runner.getFailure();
    EXPECT_EQ(clicked_, (std::vector<std::string>{"beyond", "half out"}));
}
