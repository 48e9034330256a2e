// Menus: where they stand, how items stack, which touches make an item act, toggles switching
// before their handler, and handlers that take the menu away.
#include "UiFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"

namespace uitest {
namespace {

// A stand-in label: any node can be an item's label.
Node* box(float w, float h, const std::string& name = "") {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    n->setName(name);
    return n;
}

// Items are addressed in two ways: at() and the items vector count from 0, while the activated
// list holds tags, which count from 1. A tap at(1) is therefore expected to record 2.
class MenuTest : public UiFixture {
protected:
    // Three items 200 wide, 20, 30 and 40 high, stacked at the screen centre:
    // heights 20 + 5 + 30 + 5 + 40 = 100, so centres at y 270 + 40, 270 + 10, 270 - 30.
    void SetUp() override {
        UiFixture::SetUp();
        menu = Menu::create();
        const float heights[] = {20, 30, 40};
        for (int i = 0; i < 3; ++i) {
            // The tag is read when the item acts, not when the handler is made, so setting it
            // after create() is early enough.
            MenuItemLabel* item = MenuItemLabel::create(box(200, heights[i]), [this](Ref* sender) {
                activated.push_back(static_cast<Node*>(sender)->getTag());
            });
            item->setTag(i + 1);
            items.push_back(item);
            menu->addChild(item);
        }
        // Stacking works on the items the menu holds at the time, so it comes after the last
        // addChild().
        menu->alignItemsVertically();
        scene->addChild(menu);
    }
    // Adds the item's current height in the menu to the menu's place on the screen. The item is
    // read on each call, so it must still exist.
    Vec2 at(int i) const { return Vec2(480, 270 + items[size_t(i)]->getPositionY()); }

    Menu* menu = nullptr;
    std::vector<MenuItemLabel*> items;
    std::vector<int> activated;
};

TEST_F(MenuTest, StandsAtTheScreenCentreWithItemsStackedInOrder) {
    EXPECT_EQ(menu->getPosition(), Vec2(480, 270));
    // Counted down from the top edge of the stack at +50: 50 - 10 = 40, then 50 - 20 - 5 - 15 =
    // 10, then 50 - 20 - 5 - 30 - 5 - 20 = -30.
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 40);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), 10);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), -30);
    for (MenuItemLabel* item : items) EXPECT_FLOAT_EQ(item->getPositionX(), 0);
    EXPECT_EQ(Menu::kDefaultPadding, 5.0f);
}

TEST_F(MenuTest, ItemsActWhenTheTouchBeganAndEndedOnThem) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        std::vector<int> expected;
    };
    // Item 0 spans y 300..320 and item 1 y 265..295, so 297.5 lies in the padding between them.
    // Items reach from x 380 to 580: 90 points right of the centre is still on the item, x 700 is
    // not.
    const Case cases[] = {
        {"tap", {at(1), at(1)}, {2}},
        {"began on one, ended on another", {at(0), at(2), at(2)}, {}},
        {"off and back on", {at(0), Vec2(10, 10), at(0) + Vec2(90, 0), at(0) + Vec2(90, 0)}, {1}},
        {"ended beside the menu", {at(1), Vec2(700, 280), Vec2(700, 280)}, {}},
        {"began in the padding", {Vec2(480, 297.5f), at(0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activated.clear();
        input()->touchBegan(c.path.front());
        // The first point is the press and the last the release; only those between are sent as
        // moves. Rows that must move onto their final point before lifting therefore list it
        // twice.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) input()->touchMoved(c.path[i]);
        input()->touchEnded(c.path.back());
        EXPECT_EQ(activated, c.expected);
        // Holds for every row, whether an item acted, the touch ended elsewhere or no item was
        // pressed at all.
        EXPECT_EQ(menu->getPressedItem(), nullptr);
    }
}

TEST_F(MenuTest, PressedLookFollowsTheTouch) {
    input()->touchBegan(at(0));
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_FLOAT_EQ(items[0]->getLabel()->getScale(), MenuItemLabel::kPressedZoom);
    input()->touchMoved(Vec2(10, 10));
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_FLOAT_EQ(items[0]->getLabel()->getScale(), 1.0f);
    input()->touchEnded(Vec2(10, 10));
}

TEST_F(MenuTest, HiddenDisabledAndSwallowing) {
    Button* under = Button::create();
    under->setContentSize(Size(300, 300));
    under->setPosition(480, 270);
    // Order -1 puts the button beneath the menu. It covers x 330..630 and y 120..420, so it lies
    // under every item and the padding between them and can count each touch the menu lets
    // through.
    scene->addChild(under, -1);
    int buttonClicks = 0;
    under->addClickEventListener([&](Ref*) { ++buttonClicks; });

    tap(at(1));
    EXPECT_EQ(activated, std::vector<int>{2});
    EXPECT_EQ(buttonClicks, 0) << "the menu swallows the touches it takes";

    tap(Vec2(480, 297.5f));
    EXPECT_EQ(buttonClicks, 1) << "a touch on no item goes on to what lies below";

    menu->setVisible(false);
    tap(at(1));
    menu->setVisible(true);
    menu->setEnabled(false);
    tap(at(1));
    menu->setEnabled(true);
    // The menu is switched on again first, so that the item's own flag is the only thing turning
    // the touch away. All three refused taps reach the button, taking its count from 1 to 4.
    items[1]->setEnabled(false);
    tap(at(1));
    EXPECT_EQ(activated, std::vector<int>{2});
    EXPECT_EQ(buttonClicks, 4);
}

TEST_F(MenuTest, ToggleSwitchesToItsNextLabelBeforeItsHandler) {
    Node* on = box(100, 30, "on");
    Node* off = box(120, 30, "off");
    std::vector<std::string> seen;
    MenuItemToggle* toggle = MenuItemToggle::create(
        [&](Ref* sender) {
            auto* t = static_cast<MenuItemToggle*>(sender);
            seen.push_back(static_cast<MenuItemLabel*>(t->getSelectedItem())->getLabel()->getName());
            // The tag goes from 7 to 1, 0 and 1 over the three taps; the order of labels must not
            // depend on it.
            t->setTag(t->getSelectedIndex());  // handlers rewrite the tag
        },
        {MenuItemLabel::create(on), MenuItemLabel::create(off)});
    toggle->setTag(7);
    // The items vector still points at the removed items, so the taps below use the menu's centre,
    // where a single item is placed, rather than at().
    menu->removeAllChildren();
    menu->addChild(toggle);
    menu->alignItemsVertically();
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    EXPECT_TRUE(toggle->getSubItems()[0]->isVisible());
    EXPECT_FALSE(toggle->getSubItems()[1]->isVisible());
    EXPECT_FLOAT_EQ(toggle->getContentSize().width, 100);

    tap(Vec2(480, 270));
    tap(Vec2(480, 270));
    tap(Vec2(480, 270));
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "on", "off"})) << "wraps after the last";
    EXPECT_EQ(toggle->getTag(), 1);
    EXPECT_FLOAT_EQ(toggle->getContentSize().width, 120) << "takes the shown label's size";

    toggle->setSelectedIndex(0);
    EXPECT_EQ(seen.size(), 3u) << "setting the index from code runs nothing";
    EXPECT_TRUE(toggle->getSubItems()[0]->isVisible());
}

TEST_F(MenuTest, AHandlerMayRemoveItsMenuOrRelabelItsItem) {
    // Replaces the fixture's recording handler, as does the one set on item 1, which is why
    // nothing is recorded by the end. The item swaps its own label while its handler is still
    // running.
    items[0]->setCallback(
        [this](Ref* sender) { static_cast<MenuItemLabel*>(sender)->setLabel(box(300, 20, "new")); });
    tap(at(0));
    EXPECT_FLOAT_EQ(items[0]->getContentSize().width, 300);
    EXPECT_EQ(items[0]->getLabel()->getName(), "new");
    EXPECT_EQ(items[0]->getChildrenCount(), 1u) << "the old label is gone";

    items[1]->setCallback([this](Ref*) { menu->removeFromParent(); });
    // The point is worked out beforehand because at() reads the item, and the item goes away with
    // its menu.
    const Vec2 second = at(1);
    tap(second);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frame();  // the menu and its items are freed here
    tap(second);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, AMenuTakenOffAndPutBackTakesTouchesAgain) {
    menu->retain();  // as a scene keeps its question menu between questions
    menu->removeFromParent();
    // Without the extra reference this frame would free the menu, and it could not be added again.
    frame();
    tap(at(1));
    EXPECT_TRUE(activated.empty());
    scene->addChild(menu, 3);
    tap(at(1));
    EXPECT_EQ(activated, std::vector<int>{2});
    // Gives back the reference taken above; from here the scene's own keeps the menu alive.
    menu->release();
}

TEST_F(MenuTest, RemovingItems) {
    menu->removeChild(items[1]);
    EXPECT_EQ(menu->getItems().size(), 2u);
    tap(at(1));  // nothing stands there any more
    EXPECT_TRUE(activated.empty());
    menu->removeAllChildren();
    EXPECT_TRUE(menu->getItems().empty());
}

TEST_F(MenuTest, ItemsDescribeThemselvesButAToggleSubItemDoesNot) {
    ControlInfo info;
    ASSERT_TRUE(items[2]->describeControl(info));
    EXPECT_EQ(info.kind, "menu_item");
    EXPECT_FLOAT_EQ(info.rect.getMidY(), 240);
    EXPECT_FLOAT_EQ(info.rect.size.width, 200);
    // A disabled menu doesn't hide its items from the description; they are still reported, but as
    // not enabled.
    menu->setEnabled(false);
    ASSERT_TRUE(items[2]->describeControl(info));
    EXPECT_FALSE(info.enabled);

    MenuItemLabel* sub = MenuItemLabel::create(box(10, 10));
    // A toggle can be made with no handler. Its sub-item is left out of the descriptions because
    // the toggle already stands for it.
    MenuItemToggle* toggle = MenuItemToggle::create(nullptr, {sub});
    menu->addChild(toggle);
    EXPECT_TRUE(toggle->describeControl(info));
    EXPECT_EQ(info.kind, "toggle");
    EXPECT_FALSE(sub->describeControl(info));
}

}  // namespace
}  // namespace uitest
