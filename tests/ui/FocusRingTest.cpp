// The focus ring as the player sees it: drawn around the focused control in a real frame while
// keys are in use, gone after a touch.
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "support/HeadlessTest.h"

namespace {

using namespace engine;

class FocusRingTest : public HeadlessTest {};

TEST_F(FocusRingTest, TheRingSurroundsTheFocusedControlWhileKeysAreInUse) {
    Scene* scene = Scene::create();
    show(scene);
    Button* left = Button::create("item/button_normal.png");
    Button* right = Button::create("item/button_normal.png");
    left->setPosition(300, 270);
    right->setPosition(660, 270);
    scene->addChild(left);
    scene->addChild(right);
    runFrames(1);
    const Rect box = right->getBoundingBox();
    // Half way across the ring's padding, above the middle of the right button; and the same
    // place above the left one.
    const float above = box.getMaxY() + FocusNavigator::kRingPadding / 2;
    const Color4B before = pixelAtDesign(draw(), box.getMidX(), above);

    EventDispatcher* input = director()->getEventDispatcher();
    input->keyPressed("right");  // shows the ring on the first control
    input->keyPressed("right");  // and moves it on
    runFrames(1);
    Frame frame = draw();
    EXPECT_TRUE(colorNear(pixelAtDesign(frame, box.getMidX(), above), Color4B(255, 214, 102, 255), 12));
    EXPECT_TRUE(colorNear(pixelAtDesign(frame, left->getBoundingBox().getMidX(), above), before))
        << "only the focused control wears it";

    input->touchBegan(Vec2(900, 500));
    input->touchEnded(Vec2(900, 500));
    runFrames(1);
    EXPECT_TRUE(colorNear(pixelAtDesign(draw(), box.getMidX(), above), before)) << "a touch hides it";
}

}  // namespace
