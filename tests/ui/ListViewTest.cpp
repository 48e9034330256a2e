// List views: selection events as taps and drags produce them, entries laid out and removed,
// clipping, bounce and the inner container size.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace uitest {
namespace {

// A horizontal strip 300 x 100 with its bottom left corner at (100, 100), holding entries that
// are 80 x 80 layouts with a 60 x 60 button in the middle, 4 points apart: entry i spans
// x 100 + 84 i .. 180 + 84 i, its button x 110 + 84 i .. 170 + 84 i, y 120..180 (button 130..170).
class ListViewTest : public UiFixture {
protected:
    // The base SetUp runs first because it creates the scene the list is added to. Six entries
    // take 6 x 84 - 4 = 500 points in a strip of 300, so the content can scroll between x 0 and
    // -200.
    void SetUp() override {
        UiFixture::SetUp();
        list = ListView::create();
        list->setDirection(ScrollView::Direction::HORIZONTAL);
        list->setContentSize(Size(300, 100));
        list->setPosition(100, 100);
        list->setItemsMargin(4);
        list->setScrollBarEnabled(false);
        list->setClippingEnabled(true);
        // Each selection event is kept as type@index, with the index read while the event is
        // delivered: pressing and releasing on entry 2 leaves "0@2" and then "1@2".
        list->addEventListener([this](Ref* sender, ListViewEventType type) {
            EXPECT_EQ(sender, list);
            events.push_back(std::to_string(int(type)) + "@" + std::to_string(list->getCurSelectedIndex()));
        });
        scene->addChild(list);
        for (int i = 0; i < 6; ++i) list->pushBackCustomItem(entry("e" + std::to_string(i)));
    }

    Layout* entry(const std::string& name) {
        Layout* layout = Layout::create();
        layout->setContentSize(Size(80, 80));
        layout->setName(name);
        Button* button = Button::create();
        button->setContentSize(Size(60, 60));
        button->setPosition(40, 40);
        layout->addChild(button);
        return layout;
    }
    // Holds only while the inner container is at x 0; after a scroll the caller has to correct for
    // the offset, as the clipping test does with 168.
    Vec2 buttonCentre(int i) const { return Vec2(140 + 84 * float(i), 150); }
    Button* buttonOf(int i) const { return static_cast<Button*>(list->getItem(i)->getChildren().front()); }
    std::string joined() const {
        std::string s;
        for (const std::string& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }

    ListView* list = nullptr;
    std::vector<std::string> events;
};

TEST_F(ListViewTest, EntriesAreLaidOutFromTheLeftWithTheMargin) {
    ASSERT_EQ(list->getItems().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Rect box = list->getItem(i)->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMinX(), 84 * float(i)) << i;
        EXPECT_FLOAT_EQ(box.getMinY(), 10) << "centred across the strip";
    }
    EXPECT_EQ(list->getItemByName("e3"), list->getItem(3));
    EXPECT_EQ(list->getIndex(list->getItem(4)), 4);
}

TEST_F(ListViewTest, SelectionEventsFromTapsAndDrags) {
    struct Case {
        const char* name;
        Vec2 from, to;
        const char* events;
    };
    // A 0 is noted when an entry is pressed; a 1 follows when the finger lifts on that entry, but
    // not after a scroll or a release elsewhere. x 187 is 3 points into entry 1, whose button
    // begins at 194; x 182 falls in the gap from 180 to 184, where no entry is pressed.
    const Case cases[] = {
        {"tap on an entry's button", buttonCentre(2), buttonCentre(2), "0@2 1@2"},
        {"tap on the entry beside its button", Vec2(100 + 84 + 3, 150), Vec2(100 + 84 + 3, 150), "0@1 1@1"},
        {"drag along the list from a button", buttonCentre(1), buttonCentre(1) - Vec2(60, 0), "0@1"},
        {"release off the entry without scrolling", buttonCentre(1), buttonCentre(1) + Vec2(0, 100), "0@1"},
        {"tap between two entries", Vec2(182, 150), Vec2(182, 150), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        list->setInnerContainerPosition(Vec2(0, 0));
        drag(c.from, c.to, 6);
        EXPECT_EQ(joined(), c.events);
        // The rows share one list. Two seconds of frames let a glide left by the release run out,
        // so that it can't move the content under the next row.
        frame(120);
    }
}

TEST_F(ListViewTest, ADragCancelsTheButtonItStartedOnAndScrolls) {
    std::string buttonEvents;
    recordTouches(buttonOf(1), &buttonEvents);
    int clicks = 0;
    buttonOf(1)->addClickEventListener([&](Ref*) { ++clicks; });
    drag(buttonCentre(1), buttonCentre(1) - Vec2(60, 0), 6);
    EXPECT_EQ(buttonEvents.substr(0, 1), "B");
    EXPECT_EQ(buttonEvents.back(), 'C');
    EXPECT_EQ(buttonEvents.find('E'), std::string::npos);
    EXPECT_EQ(clicks, 0);
    // No frame runs after the release inside drag(), so this is the finger's travel alone, before
    // a glide can add to it. All 60 points count, including those covered before the touch became
    // a scroll.
    EXPECT_NEAR(list->getInnerContainerPosition().x, -60, 0.01f) << "the content follows the finger";
}

TEST_F(ListViewTest, EntriesOutsideTheClippedAreaTakeNoTouches) {
    // Entry 4's button spans x 446..506, right of the strip's end at 400.
    listenBelow();
    tap(buttonCentre(4));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(fellThrough, 1);

    // Scrolled into view, it does.
    list->setInnerContainerPosition(Vec2(-168, 0));
    // The offset of 168 is twice the 84 from one entry to the next; it brings the button's centre
    // from x 476 to 308, inside the strip's 100..400.
    tap(buttonCentre(4) - Vec2(168, 0));
    EXPECT_EQ(joined(), "0@4 1@4");
}

TEST_F(ListViewTest, RemovalKeepsTheSelectionOnItsEntry) {
    tap(buttonCentre(3));
    ASSERT_EQ(list->getCurSelectedIndex(), 3);
    // Taking out an entry in front of the selected one has to shift the stored index too: e3 moves
    // from 3 to 2.
    list->removeItem(1);
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    EXPECT_EQ(list->getItem(2)->getName(), "e3");
    EXPECT_FLOAT_EQ(list->getItem(1)->getBoundingBox().getMinX(), 84) << "later entries close up";

    list->removeItem(2);
    EXPECT_EQ(list->getCurSelectedIndex(), -1) << "the selected entry is gone";
    // Indexes outside the list are ignored: six entries less the two removed above leave four.
    list->removeItem(99);
    list->removeItem(-1);
    EXPECT_EQ(list->getItems().size(), 4u);

    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    tap(Vec2(140, 150));
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

TEST_F(ListViewTest, InnerContainerSizeKeepsWhatWasSet) {
    list->removeAllItems();
    list->setInnerContainerSize(Size(0, 100));
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 0);
    drag(Vec2(300, 150), Vec2(150, 150));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0) << "nothing to scroll";

    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(entry("n" + std::to_string(i)));
    // Three entries need only 3 x 84 - 4 = 248 points, yet the container keeps the 600 it is
    // given. The furthest offset is then 300 - 600 = -300, which is where the request for -1000
    // ends up.
    list->setInnerContainerSize(Size(600, 100));
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 600);
    list->setInnerContainerPosition(Vec2(-1000, 0));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -300) << "scrolls to the set width's end";
}

TEST_F(ListViewTest, BounceLetsTheEndsBePulledAndSpringsBack) {
    list->setBounceEnabled(true);
    // The touches are sent by hand because drag() would lift the finger, and the pull has to be
    // read while it is still down.
    input()->touchBegan(buttonCentre(0));
    for (int i = 1; i <= 5; ++i) {
        input()->touchMoved(buttonCentre(0) + Vec2(20.0f * float(i), 0));
        frame();
    }
    const float pulled = list->getInnerContainerPosition().x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 100) << "pulled past the end it moves slower than the finger";
    input()->touchEnded(buttonCentre(0) + Vec2(100, 0));
    frame(120);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0);
    // The pull counts as a scroll, so the press on entry 0 gets no matching end event.
    EXPECT_TRUE(events.size() == 1u && events[0] == "0@0") << joined();

    list->setBounceEnabled(false);
    drag(buttonCentre(0), buttonCentre(0) + Vec2(100, 0));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0) << "without bounce the end holds";
}

TEST_F(ListViewTest, AFlickGlidesOnAndStopsWithinTheEnds) {
    drag(Vec2(380, 150), Vec2(300, 150), 4);  // 20 points a frame
    const float released = list->getInnerContainerPosition().x;
    // Five seconds give the glide time to end. Further along is a smaller x, so gliding on means
    // settling below the released value, though no lower than 300 - 500 = -200.
    frame(300);
    const float settled = list->getInnerContainerPosition().x;
    EXPECT_LT(settled, released) << "glides on after the release";
    EXPECT_GE(settled, -(6 * 84 - 4 - 300)) << "and stops at the far end";
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ListViewTest, VerticalListsRunFromTheTop) {
    // No direction is set here, so the test relies on a list being vertical by default.
    ListView* column = ListView::create();
    column->setContentSize(Size(100, 200));
    column->setItemsMargin(10);
    scene->addChild(column);
    column->pushBackCustomItem(entry("a"));
    column->pushBackCustomItem(entry("b"));
    column->pushBackCustomItem(entry("c"));
    // 3 x 80 + 2 x 10 = 260 > 200: the container grows and its top stays in view.
    EXPECT_FLOAT_EQ(column->getInnerContainer()->getContentSize().height, 260);
    // y grows upwards, so an offset of 200 - 260 = -60 puts the container's top edge on the
    // view's. Inside it "a" spans 180..260, "b" 90..170 and "c" 0..80.
    EXPECT_FLOAT_EQ(column->getInnerContainerPosition().y, -60);
    EXPECT_FLOAT_EQ(column->getItem(0)->getBoundingBox().getMaxY(), 260);
    EXPECT_FLOAT_EQ(column->getItem(2)->getBoundingBox().getMinY(), 0);
}

TEST_F(ListViewTest, EntriesDescribeThemselvesByName) {
    ControlInfo info;
    ASSERT_TRUE(list->getItem(1)->describeControl(info));
    EXPECT_EQ(info.kind, "list_item");
    EXPECT_EQ(info.title, "e1");
    EXPECT_FLOAT_EQ(info.rect.getMinX(), 184);
    // Built by the same helper and named as well, but in no list: being a list's entry is what
    // makes a layout a control.
    Layout* loose = entry("loose");
    EXPECT_FALSE(loose->describeControl(info)) << "a plain layout is no control";
}

}  // namespace
}  // namespace uitest
