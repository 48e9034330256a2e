// Scroll views: dragging along the allowed axis only, touches on or off, a drag from a widget
// inside, and children going into the inner container.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

namespace uitest {
namespace {

class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setContentSize(Size(960, 540));
        // Twice the view's width, so the content's x can run from 0 down to 960 - 1920 = -960. The
        // heights are equal, which leaves nothing to scroll vertically.
        view->setInnerContainerSize(Size(1920, 540));
        view->setScrollBarEnabled(false);
        scene->addChild(view);
    }
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, DragsMoveTheContentAlongItsAxisWithinTheEnds) {
    struct Case {
        const char* name;
        ScrollView::Direction direction;
        Vec2 drag;
        Vec2 expected;
    };
    // A move of exactly kDragThreshold doesn't scroll yet; the distance has to exceed it. Once it
    // does, the content follows the whole move, as -300 giving -300 shows, and -1500 stops at the
    // far end, -960.
    const Case cases[] = {
        {"horizontal drag", ScrollView::Direction::HORIZONTAL, Vec2(-300, 0), Vec2(-300, 0)},
        {"vertical part ignored", ScrollView::Direction::HORIZONTAL, Vec2(-200, 150), Vec2(-200, 0)},
        {"past the end", ScrollView::Direction::HORIZONTAL, Vec2(-800, 0), Vec2(-800, 0)},
        {"too far", ScrollView::Direction::HORIZONTAL, Vec2(-1500, 0), Vec2(-960, 0)},
        {"the wrong way", ScrollView::Direction::HORIZONTAL, Vec2(200, 0), Vec2(0, 0)},
        {"within the threshold", ScrollView::Direction::HORIZONTAL, Vec2(-ScrollView::kDragThreshold, 0),
         Vec2(0, 0)},
        {"vertical view", ScrollView::Direction::VERTICAL, Vec2(-300, 0), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setDirection(c.direction);
        view->setInnerContainerPosition(Vec2(0, 0));
        input()->touchBegan(Vec2(1000, 270) - Vec2(100, 0));
        // One move covers the whole drag from the press at (900, 270), and the position is read
        // with the finger still down, so no glide or spring back is mixed in.
        input()->touchMoved(Vec2(900, 270) + c.drag);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.expected.y);
        // The touch is cancelled and four seconds pass, so that neither it nor any leftover
        // movement reaches the next row, which uses the same view.
        input()->touchCancelled();
        frame(240);
    }
}

TEST_F(ScrollViewTest, TouchesOffLeaveTheContentAlone) {
    Button* button = Button::create();
    button->setContentSize(Size(100, 100));
    button->setPosition(500, 270);
    view->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    view->setTouchEnabled(false);
    drag(Vec2(800, 270), Vec2(300, 270));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
    // The button spans x 450..550, so both ends of this drag lie on it and the release counts as a
    // click. With touches on, such a drag would scroll the view and cancel the button.
    drag(Vec2(520, 270), Vec2(470, 270), 5);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0) << "not even dragged from a child";
    EXPECT_EQ(clicks, 1) << "the child keeps its touch";
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainerAndScrollWithIt) {
    ImageView* map = ImageView::create();
    map->setContentSize(Size(1920, 540));
    map->setPosition(960, 270);
    view->addChild(map);
    EXPECT_EQ(map->getParent(), view->getInnerContainer());

    // A tag on the map at (1500, 300): tapping where it is seen after a scroll presses it; a
    // drag that starts on it scrolls instead and cancels it.
    Button* tag = Button::create();
    tag->setContentSize(Size(80, 60));
    tag->setPosition(1500, 300);
    map->addChild(tag);
    std::string events;
    recordTouches(tag, &events);

    drag(Vec2(900, 100), Vec2(300, 100));
    // The points below are worked out from this offset, so the test stops here if it is wrong: the
    // tag at 1500 is now seen at 1500 - 600 = 900.
    ASSERT_FLOAT_EQ(view->getInnerContainerPosition().x, -600);
    tap(Vec2(900, 300));
    EXPECT_EQ(events, "BE");

    events.clear();
    drag(Vec2(900, 300), Vec2(850, 300), 5);
    EXPECT_EQ(events.front(), 'B');
    EXPECT_EQ(events.back(), 'C');
    EXPECT_EQ(events.find('E'), std::string::npos);
    // Only the 50 points of this drag are added to -600. No frame runs between the first drag's
    // release and the next press, so the first drag has no chance to glide.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -650);

    // Removal goes through the view just as adding did, though the map's parent is the inner
    // container.
    view->removeChild(map);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace uitest
