// Buttons: when a touch makes them act, when touches fall through them, what automation sees,
// and hits on buttons turned in 3D.
#include <cmath>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGeometry.h"

namespace uitest {
namespace {

// Sends touches through the input dispatcher at buttons in a scene and checks the events, clicks,
// highlight and hit area that result. Event strings hold one letter per touch event: B for began,
// M for moved, E for ended, C for cancelled. Most tests reuse one button position, so the same tap
// point tells whether a button, a panel above it or nothing took the touch.
class ButtonTest : public UiFixture {
protected:
    // A 100 x 40 button centred at (200, 100): x 150..250, y 80..120.
    Button* addButton(Node* parent = nullptr) {
        Button* button = Button::create();
        button->setContentSize(Size(100, 40));
        button->setPosition(200, 100);
        (parent ? parent : scene)->addChild(button);
        return button;
    }
};

struct TouchCase {
    const char* name;
    std::vector<Vec2> path;  // down, moves..., up
    bool enabled, touchEnabled, visible, parentVisible;
    const char* events;  // the button's touch events
    int clicks;
    bool fallsThrough;
};

TEST_F(ButtonTest, TouchSemantics) {
    // Against the button's area of x 150..250 and y 80..120, in2 is still inside near the right
    // edge, while out is 50 past it.
    const Vec2 in(200, 100), in2(240, 110), out(300, 100);
    const TouchCase cases[] = {
        {"tap inside", {in, in}, true, true, true, true, "BE", 1, false},
        {"began inside, ended outside", {in, out, out}, true, true, true, true, "BMC", 0, false},
        {"dragged off and back on", {in, out, in2, in2}, true, true, true, true, "BMME", 1, false},
        {"began outside, ended inside", {out, in, in}, true, true, true, true, "", 0, true},
        {"disabled", {in, in}, false, true, true, true, "", 0, true},
        {"touch disabled", {in, in}, true, false, true, true, "", 0, true},
        {"hidden", {in, in}, true, true, false, true, "", 0, true},
        {"hidden parent", {in, in}, true, true, true, false, "", 0, true},
    };
    listenBelow();
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own layer, so parentVisible can hide the button's parent without
        // hiding the scene. It is removed at the end of the case, so no earlier button can take a
        // later touch.
        Layer* parent = Layer::create();
        scene->addChild(parent);
        Button* button = addButton(parent);
        button->setEnabled(c.enabled);
        button->setTouchEnabled(c.touchEnabled);
        button->setVisible(c.visible);
        parent->setVisible(c.parentVisible);
        std::string events;
        int clicks = 0;
        recordTouches(button, &events);
        button->addClickEventListener([&](Ref* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        });
        // Reset for each case, because the check below only asks whether the count rose above
        // zero.
        fellThrough = 0;

        input()->touchBegan(c.path.front());
        // Only the points between the first and the last are sent as moves. A path of two points
        // sends none, giving "BE", and the four points of the drag off and back send two, giving
        // "BMME".
        for (size_t i = 1; i + 1 < c.path.size(); ++i) input()->touchMoved(c.path[i]);
        input()->touchEnded(c.path.back());

        EXPECT_EQ(events, c.events);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(fellThrough > 0, c.fallsThrough);
        // Holds for all the cases: however the touch went, the button must not stay pressed after
        // it.
        EXPECT_FALSE(button->isHighlighted());
        scene->removeChild(parent);
    }
}

TEST_F(ButtonTest, PressedWhileTheTouchIsOnItAndCancelledByThePlatform) {
    Button* button = addButton();
    std::string events;
    recordTouches(button, &events);
    input()->touchBegan(Vec2(200, 100));
    EXPECT_TRUE(button->isHighlighted());
    // 400 is beyond the right edge at 250. Leaving the button only drops the highlight: the touch
    // still belongs to it, so the moves are reported and coming back at 210 lights it again.
    input()->touchMoved(Vec2(400, 100));
    EXPECT_FALSE(button->isHighlighted()) << "off the button it looks released";
    input()->touchMoved(Vec2(210, 100));
    EXPECT_TRUE(button->isHighlighted());
    // The finger is back on the button here, so a release would have given E; the platform's
    // cancel must give C even so.
    input()->touchCancelled();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(events, "BMMC");
}

TEST_F(ButtonTest, DisabledLookAndDisablingDuringATouch) {
    Button* button = addButton();
    EXPECT_EQ(button->getShownState(), 0);
    button->setEnabled(false);
    EXPECT_EQ(button->getShownState(), 2) << "greyed normal image without a disabled image";
    button->setEnabled(true);

    // A handler that disables the button on began: the release no longer acts.
    std::string events;
    // The letter is picked by the enum's number, so this relies on the order began, moved, ended,
    // cancelled. It is recorded before the button is disabled, so that B comes first in the
    // string.
    button->addTouchEventListener([&](Ref*, TouchEventType type) {
        events.push_back("BMEC"[int(type)]);
        if (type == TouchEventType::BEGAN) button->setEnabled(false);
    });
    // The tap is released on the button, yet a button disabled since the touch began reports a
    // cancel in place of an end.
    tap(Vec2(200, 100));
    EXPECT_EQ(events, "BC");
}

TEST_F(ButtonTest, SwallowingKeepsTouchesFromControlsUnderAPanel) {
    Button* below = addButton();
    int clicks = 0;
    below->addClickEventListener([&](Ref*) { ++clicks; });

    // A full-screen panel on top that takes touches: nothing reaches the button.
    Layout* panel = Layout::create();
    panel->setContentSize(Size(960, 540));
    panel->setTouchEnabled(true);
    scene->addChild(panel, 3);
    tap(Vec2(200, 100));
    EXPECT_EQ(clicks, 0);

    // A button of the panel over the same spot takes the touch; the one below still gets none.
    panel->setTouchEnabled(false);
    Button* onPanel = addButton(panel);
    int panelClicks = 0;
    onPanel->addClickEventListener([&](Ref*) { ++panelClicks; });
    tap(Vec2(200, 100));
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(clicks, 0);

    // Hidden and touch-disabled panel buttons let the touch through to the button below.
    onPanel->setVisible(false);
    tap(Vec2(200, 100));
    onPanel->setVisible(true);
    onPanel->setTouchEnabled(false);
    tap(Vec2(200, 100));
    // Both taps above reach the lower button, one past the hidden button and one past the
    // touch-disabled one, while panelClicks stays at 1 from before.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(panelClicks, 1);
}

TEST_F(ButtonTest, TakesTouchesAgainAfterLeavingAndReenteringTheScene) {
    Button* button = addButton();
    // Paired with the release at the end of the test. By then the scene holds the button again
    // through addChild, so that release does not destroy it.
    button->retain();
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    button->removeFromParent();
    frame();  // the pool drains: only the extra reference keeps it
    tap(Vec2(200, 100));
    EXPECT_EQ(clicks, 0) << "off the scene it takes nothing";
    scene->addChild(button, 2);
    tap(Vec2(200, 100));
    EXPECT_EQ(clicks, 1);
    button->release();
}

TEST_F(ButtonTest, AHandlerMayRemoveItsButton) {
    Button* button = addButton();
    // The button is taken off the scene in the middle of its own touch handling, so it has to
    // outlive the handler that removed it.
    button->addClickEventListener([](Ref* sender) { static_cast<Node*>(sender)->removeFromParent(); });
    tap(Vec2(200, 100));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Lets the pool drain before the second tap, which has no expectation of its own: it must
    // simply find no listener left pointing at the button.
    frame();
    tap(Vec2(200, 100));  // the listener went with the button
}

TEST_F(ButtonTest, ScaleAndAnchorMoveTheTouchArea) {
    Button* button = addButton();
    button->setScale(2);  // 200 x 80 around (200, 100)
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    // Inside only because of the scale: the doubled area is x 100..300 and y 60..140, while the
    // unscaled one ended at 250 and 120.
    tap(Vec2(295, 135));
    EXPECT_EQ(clicks, 1);
    button->setAnchorPoint(Vec2(0.5f, 0));  // now x 100..300, y 100..180
    // 90 lay inside the area before the anchor moved, but is now 10 below the foot; 175 is the
    // reverse, above the old top of 140 and under the new one of 180.
    tap(Vec2(200, 90));
    EXPECT_EQ(clicks, 1);
    tap(Vec2(200, 175));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, DescribesItselfForAutomation) {
    Button* button = addButton();
    button->setTitleText("start");
    ControlInfo info;
    ASSERT_TRUE(button->describeControl(info));
    EXPECT_EQ(info.kind, "button");
    EXPECT_EQ(info.title, "start");
    EXPECT_TRUE(info.enabled);
    EXPECT_FLOAT_EQ(info.rect.getMinX(), 150);
    EXPECT_FLOAT_EQ(info.rect.getMinY(), 80);
    EXPECT_FLOAT_EQ(info.rect.size.width, 100);
    EXPECT_FLOAT_EQ(info.rect.size.height, 40);

    button->setEnabled(false);
    // A disabled button is still described, with enabled false; a hidden one makes the call return
    // false.
    ASSERT_TRUE(button->describeControl(info));
    EXPECT_FALSE(info.enabled);
    button->setVisible(false);
    EXPECT_FALSE(button->describeControl(info)) << "hidden controls are not offered";
}

// A tag leaning back by 30 degrees about the x axis, foot at (480, 200): its top edge comes
// towards the eye, so the perspective camera shows it higher than its flat height.
TEST_F(ButtonTest, ALeaningButtonIsHitWhereTheCameraShowsIt) {
    const float h = 100, w = 60, lean = 30;
    Button* tag = Button::create();
    tag->setContentSize(Size(w, h));
    tag->setAnchorPoint(Vec2(0.5f, 0));
    tag->setRotation3D(Vec3(lean, 0, 0));
    tag->setPosition(480, 200);
    scene->addChild(tag);

    const float zEye = Director::getInstance()->getZEye();
    const float rad = lean * 3.14159265f / 180;
    // With these numbers the top edge is at about y 286.6 and 50 towards the eye.
    const float topY = 200 + h * std::cos(rad), topZ = h * std::sin(rad);
    // Perspective scales distances from the middle of the 540 high screen, 270, by zEye / (zEye -
    // topZ). The top lies above 270, so it is seen higher; an edge below 270 would be seen lower.
    const float seenTop = 270 + (topY - 270) * zEye / (zEye - topZ);
    const Rect rect = TouchGeometry::worldRect(tag);
    EXPECT_NEAR(rect.getMaxY(), seenTop, 0.01f);
    // The foot is the anchor the tag turns about, so it stays at depth 0 and is seen at its flat
    // height.
    EXPECT_NEAR(rect.getMinY(), 200, 0.01f);
    EXPECT_GT(rect.getMaxY(), topY) << "nearer the eye looks higher";

    int clicks = 0;
    tag->addClickEventListener([&](Ref*) { ++clicks; });
    // Half a unit either side of the projected edge: the first tap must hit and the second must
    // miss, which ties the hit test to the same projection as worldRect.
    tap(Vec2(480, seenTop - 0.5f));
    EXPECT_EQ(clicks, 1);
    tap(Vec2(480, seenTop + 0.5f));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
