// Keyboard and controller focus: which controls it takes and in what order, how the arrows and
// Tab move it, what Return does to each kind of control, where it goes when its control goes
// away, the roles screens give their nodes, and the keys it leaves to the screens.
#include <map>

#include "UiFixture.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace uitest {
namespace {

class FocusTest : public UiFixture {
protected:
    FocusNavigator* focus() { return Director::getInstance()->getFocus(); }

    /// A button of w x h centred at (x, y), named, counting its ended touches in `pressed`.
    Button* button(Node* parent, const std::string& name, float x, float y, float w = 100, float h = 40) {
        Button* b = Button::create();
        b->setContentSize(Size(w, h));
        b->setPosition(x, y);
        b->setName(name);
        b->addTouchEventListener([this, name](Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) ++pressed[name];
        });
        parent->addChild(b);
        return b;
    }
    /// A horizontal list 300 wide at (100, 100) of `count` entries "entry0"... `width` wide.
    ListView* makeList(int count, float width) {
        ListView* list = ListView::create();
        list->setDirection(ScrollView::Direction::HORIZONTAL);
        list->setContentSize(Size(300, 60));
        list->setPosition(100, 100);
        for (int i = 0; i < count; ++i) {
            Layout* entry = Layout::create();
            entry->setContentSize(Size(width, 60));
            entry->setName("entry" + std::to_string(i));
            list->pushBackCustomItem(entry);
        }
        scene->addChild(list);
        return list;
    }
    void press(const std::string& key) {
        input()->keyPressed(key);
        input()->keyReleased(key);
    }
    std::string focused() { return focus()->getFocused() ? focus()->getFocused()->getName() : "(none)"; }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (Node* n : focus()->targets()) names.push_back(n->getName());
        return names;
    }

    std::map<std::string, int> pressed;
};

// The title menu's layout: a column of three small buttons left of a tall one, a fourth small
// button below the tall one.
class TitleLayoutFocusTest : public FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        button(scene, "setting", 167, 291, 190, 76);
        button(scene, "start", 361, 248, 160, 162);
        button(scene, "manual", 167, 205, 190, 76);
        button(scene, "credit", 167, 119, 190, 76);
        button(scene, "exit", 361, 119, 190, 76);
        frame();
    }
};

TEST_F(TitleLayoutFocusTest, ControlsAreInReadingOrderAndTabWrapsBothWays) {
    // Rows from the top, each from the left: manual is level with the tall start button.
    EXPECT_EQ(order(), (std::vector<std::string>{"setting", "manual", "start", "credit", "exit"}));
    EXPECT_EQ(focused(), "setting") << "the first control until a screen prefers another";
    press("tab");  // the first key after no key only shows the ring
    EXPECT_EQ(focused(), "setting");
    EXPECT_TRUE(focus()->isRingShown());
    press("tab");
    EXPECT_EQ(focused(), "manual");
    for (int i = 0; i < 3; ++i) press("tab");
    EXPECT_EQ(focused(), "exit");
    press("tab");
    EXPECT_EQ(focused(), "setting") << "Tab wraps";
    input()->keyPressed("lshift");
    press("tab");
    input()->keyReleased("lshift");
    EXPECT_EQ(focused(), "exit") << "Shift+Tab goes back, wrapping";
}

TEST_F(TitleLayoutFocusTest, ArrowsAndWasdMoveToTheNearestControlThatWay) {
    press("down");  // shows the ring
    const struct {
        const char* from;
        const char* key;
        const char* to;
    } cases[] = {
        {"setting", "right", "start"},  // level with it, nearer than exit
        {"start", "left", "setting"},   // setting and manual both level: the first in reading order
        {"setting", "down", "manual"},  // the column below, not the tall button beside it
        {"manual", "down", "credit"},  {"credit", "right", "exit"}, {"exit", "up", "start"},
        {"start", "down", "exit"},     {"exit", "d", "exit"},  // nothing further right: it stays
        {"exit", "a", "credit"},       {"credit", "w", "manual"},   {"manual", "s", "credit"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(focused(), c.from) << "before " << c.key;
        press(c.key);
        EXPECT_EQ(focused(), c.to) << c.from << " + " << c.key;
    }
}

TEST_F(FocusTest, ReturnActsOnEveryKindOfControlAsATapWould) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Button* b = button(layer, "b", 100, 480);
    std::string events;
    recordTouches(b, &events);

    CheckBox* box = CheckBox::create();
    box->setContentSize(Size(40, 40));
    box->setPosition(300, 480);
    box->setName("box");
    std::vector<CheckBoxEventType> boxEvents;
    box->addEventListener([&](Ref*, CheckBoxEventType type) { boxEvents.push_back(type); });
    layer->addChild(box);

    Menu* menu = Menu::create();
    Node* label = Node::create();
    label->setContentSize(Size(80, 30));
    Node* label2 = Node::create();
    label2->setContentSize(Size(80, 30));
    int toggled = 0;
    MenuItemToggle* toggle = MenuItemToggle::create(
        [&](Ref*) { ++toggled; }, {MenuItemLabel::create(label), MenuItemLabel::create(label2)});
    toggle->setName("toggle");
    menu->addChild(toggle);
    menu->setPosition(500, 480);
    scene->addChild(menu);

    ListView* list = makeList(2, 60);
    std::vector<std::pair<int, int>> selections;  // (event type, index)
    list->addEventListener([&](Ref*, ListViewEventType type) {
        selections.emplace_back(int(type), list->getCurSelectedIndex());
    });
    frame();

    EXPECT_EQ(order(), (std::vector<std::string>{"b", "box", "toggle", "entry0", "entry1"}));
    press("return");
    EXPECT_EQ(events, "BE") << "began, then ended: the handlers of a release on it";
    press("tab");
    press("return");
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(boxEvents, std::vector<CheckBoxEventType>{CheckBoxEventType::SELECTED});
    press("tab");
    press("enter");  // the keypad's Enter chooses too
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(toggle->getSelectedIndex(), 1) << "a toggle moves on before its handler, as when tapped";
    press("tab");
    press("tab");
    press("return");
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}})) << "the list selects the entry";

    // A control that cannot act now leaves the focus: disabled, hidden, touch turned off.
    b->setEnabled(false);
    box->setVisible(false);
    menu->setEnabled(false);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"entry0", "entry1"}));
}

TEST_F(FocusTest, OnlyControlsWhollyOnTheScreenAndAtRestAreTaken) {
    Layer* panel = Layer::create();
    scene->addChild(panel);
    button(panel, "inside", 480, 300);
    button(panel, "half off", 940, 300);
    button(scene, "still", 480, 100);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"inside", "still"}));
    EXPECT_EQ(focused(), "inside");

    // Return chooses once: the panel it opened is still sliding when the second press comes.
    Button* inside = panel->getChildByName<Button>("inside");
    inside->addTouchEventListener([panel](Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) panel->runAction(MoveBy::create(0.4f, Vec2(0, 540)));
    });
    press("tab");  // shows the ring
    ASSERT_EQ(focused(), "inside");
    press("return");
    frame();
    press("return");
    frame(30);
    EXPECT_NEAR(panel->getPositionY(), 540, 0.5f) << "one slide, not two";
    EXPECT_EQ(order(), std::vector<std::string>{"still"}) << "gone off the top";
    EXPECT_EQ(focused(), "still");
}

TEST_F(FocusTest, RolesKeepControlsOutHoldTheFocusInADialogAndSayWhereToStart) {
    Layer* hud = Layer::create();
    hud->setFocusRole(FocusRole::SKIP);
    scene->addChild(hud);
    button(hud, "hud", 100, 500);
    button(scene, "a", 100, 300);
    Button* b = button(scene, "b", 300, 300);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(focused(), "a");

    Layer* dialog = Layer::create();
    dialog->setFocusRole(FocusRole::SCOPE);
    button(dialog, "yes", 400, 200);
    button(dialog, "no", 600, 200)->setFocusRole(FocusRole::PREFERRED);
    scene->addChild(dialog);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"yes", "no"})) << "the dialog holds the focus";
    EXPECT_EQ(focused(), "no") << "where the dialog starts";
    dialog->removeFromParent();
    frame();
    EXPECT_EQ(focused(), "a") << "back where it was before the dialog";

    // The place the player left comes back first when the control that took over goes.
    press("right");
    press("right");
    ASSERT_EQ(focused(), "b");
    b->setVisible(false);
    frame();
    EXPECT_EQ(focused(), "a");
    b->setVisible(true);
    frame();
    EXPECT_EQ(focused(), "b") << "back where the player had it";
}

// A panel's return button shows at once, its list a moment later: until the player moves the
// focus, it follows to where the screen prefers, and it never swings back.
TEST_F(FocusTest, TheFocusFollowsThePreferredControlUntilThePlayerMovesIt) {
    button(scene, "back", 880, 480);
    frame();
    EXPECT_EQ(focused(), "back");
    button(scene, "entry", 200, 100)->setFocusRole(FocusRole::PREFERRED);
    frame(3);
    EXPECT_EQ(focused(), "entry");
    press("up");  // shows the ring
    press("right");
    EXPECT_EQ(focused(), "back");
    button(scene, "later", 600, 100)->setFocusRole(FocusRole::PREFERRED);
    frame();
    EXPECT_EQ(focused(), "back") << "the player's own move stands";
}

TEST_F(FocusTest, KeysGoToTheScreenWhenThereIsNothingToFocus) {
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&heard](const std::string& key, Event*) { heard.push_back(key); };
    input()->addEventListenerWithSceneGraphPriority(keys, scene);
    input()->keyPressed("right");
    input()->keyPressed("return");
    EXPECT_EQ(heard, (std::vector<std::string>{"right", "return"})) << "the arrows still walk the hero";

    button(scene, "only", 480, 270);
    frame();
    heard.clear();
    input()->keyPressed("right");
    input()->keyPressed("return");
    input()->keyPressed("escape");
    input()->keyPressed("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"escape", "e"})) << "moving and choosing are the focus's";
    EXPECT_EQ(pressed["only"], 1);
}

TEST_F(FocusTest, ATouchHidesTheRingAndTheFirstMoveAfterItOnlyShowsIt) {
    button(scene, "a", 100, 300);
    button(scene, "b", 300, 300);
    frame();
    EXPECT_FALSE(focus()->isRingShown()) << "no ring before any key";
    press("right");
    EXPECT_EQ(focused(), "a");
    press("right");
    EXPECT_EQ(focused(), "b");
    tap(Vec2(900, 500));
    EXPECT_FALSE(focus()->isRingShown());
    press("left");
    EXPECT_EQ(focused(), "b") << "shown where it was, not moved";
    EXPECT_TRUE(focus()->isRingShown());
    tap(Vec2(900, 500));
    press("return");
    EXPECT_EQ(pressed["b"], 0) << "after a touch, Return too only shows the focus";
    press("return");
    EXPECT_EQ(pressed["b"], 1);
}

TEST_F(FocusTest, AnEntryScrolledAwayIsScrolledBackWhenFocusedByKeys) {
    ListView* list = makeList(8, 90);
    frame();
    EXPECT_EQ(order().size(), 8u) << "entries out of the view can take the focus";
    EXPECT_EQ(list->getInnerContainerPosition().x, 0) << "a touch player's list does not move by itself";
    press("right");
    for (int i = 0; i < 5; ++i) press("right");
    ASSERT_EQ(focused(), "entry5");
    const Rect view(100, 100, 300, 60);
    Layout* entry = static_cast<Layout*>(list->getItem(5));
    const Vec2 left = entry->convertToWorldSpace(Vec2(0, 0));
    const Vec2 right = entry->convertToWorldSpace(Vec2(90, 0));
    EXPECT_GE(left.x, view.getMinX());
    EXPECT_LE(right.x, view.getMaxX()) << "scrolled so the focused entry is in the view";
}

TEST_F(FocusTest, TheObserverHearsEveryLandingOnce) {
    std::vector<std::string> heard;
    focus()->setObserver([&heard](Node* node, const ControlInfo& info) {
        heard.push_back(node ? node->getName() + ":" + info.kind : "(none)");
    });
    button(scene, "a", 100, 300);
    button(scene, "b", 300, 300);
    frame(3);
    press("right");
    press("right");
    press("right");  // nothing further: no landing
    scene->removeAllChildren();
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a:button", "b:button", "(none)"}));
    focus()->setObserver(nullptr);
}

}  // namespace
}  // namespace uitest
