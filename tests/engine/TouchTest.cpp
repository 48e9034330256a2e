// Touch routing: scene-graph priority from the draw order, swallowing, fixed priorities,
// listeners paused off the scene, and listeners changed during a dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Each test builds a small node tree under a running scene, feeds touches straight into the
// Director's dispatcher and compares the journal, so one comparison checks both who heard a touch
// and in what order. The listeners write to the journal through the fixture, and their answer to a
// touch's start decides whether they hear the rest of it. The journal grows until a test clears
// it, so a test that sends a second touch clears it first or expects both. The keyboard test uses
// the same scene but keeps a list of its own.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // The Director is a single instance shared by the tests, so the scene set up here must not
    // stay with it.
    void TearDown() override { Director::getInstance()->reset(); }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A listener that writes what it hears into the journal.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Captures by value, since the name is a reference that may be gone when a touch arrives;
        // the journal is still reached through the fixture.
        l->onTouchBegan = [=](Touch*, Event*) {
            journal.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [=](Touch*, Event*) { journal.push_back(name + " moved"); };
        l->onTouchEnded = [=](Touch* t, Event*) {
            // The cast to int makes the text "10" rather than "10.000000".
            journal.push_back(name + " ended at " + std::to_string(int(t->getLocation().x)));
        };
        l->onTouchCancelled = [=](Touch*, Event*) { journal.push_back(name + " cancelled"); };
        // With a null node the listener is returned unregistered, for the caller to add with a
        // fixed priority.
        if (node) {
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    void tap(float x = 10) {
        dispatcher()->touchBegan(Vec2(x, 10));
        dispatcher()->touchEnded(Vec2(x, 10));
    }
    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

// Drawing runs world (-1), the scene itself, ui (2), then ui's child button; asking runs backwards
// through that. Nobody swallows, so all four claim, and the end reaches them in the same order.
TEST_F(TouchTest, NodeDrawnOnTopIsAskedFirst) {
    Node* world = Node::create();
    Node* ui = Node::create();
    Node* button = Node::create();
    scene->addChild(world, -1);
    scene->addChild(ui, 2);
    ui->addChild(button);
    listen(world, "world", true, false);
    listen(scene, "scene", true, false);
    listen(ui, "ui", true, false);
    listen(button, "button", true, false);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"button began", "ui began", "scene began", "world began",
                                                 "button ended at 10", "ui ended at 10", "scene ended at 10",
                                                 "world ended at 10"}))
        << "the scene's own listener sits between its negative-z children and the others";

    // Lowering the interface under the scene reorders at once.
    journal.clear();
    // At -2 ui falls below world at -1 and takes button with it, yet button is still drawn over
    // its parent and so is asked before it.
    ui->setLocalZOrder(-2);
    dispatcher()->touchBegan(Vec2(0, 0));
    dispatcher()->touchCancelled();
    EXPECT_EQ(journal, (std::vector<std::string>{"scene began", "world began", "button began", "ui began",
                                                 "scene cancelled", "world cancelled", "button cancelled",
                                                 "ui cancelled"}));
}

// Swallowing counts only together with a claim: a listener that declines lets the touch through
// whatever its swallow flag says, and gets no end.
TEST_F(TouchTest, SwallowingClaimerStopsTheTouchOthersPassItOn) {
    struct Case {
        const char* what;
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"claimed and swallowed", true, true, {"top began", "top ended at 10"}},
        {"claimed, not swallowed",
         true,
         false,
         {"top began", "bottom began", "top ended at 10", "bottom ended at 10"}},
        {"declined though swallowing", false, true, {"top began", "bottom began", "bottom ended at 10"}},
    };
    for (const Case& c : cases) {
        Node* bottom = Node::create();
        Node* top = Node::create();
        scene->addChild(bottom, 1);
        // Both nodes have order 1, so the one added later lies on top.
        scene->addChild(top, 1);
        listen(bottom, "bottom", true, false);
        listen(top, "top", c.topClaims, c.topSwallows);
        journal.clear();
        tap();
        EXPECT_EQ(journal, c.expected) << c.what;
        // The cases share one scene; nodes left from one case would write into the journal of the
        // next.
        scene->removeAllChildren();
    }
}

// Lower numbers are asked first, negative ones before the scene graph and positive ones after it:
// -7, -1, graph, 5. They are registered in another order, so the numbers alone must decide.
TEST_F(TouchTest, FixedPrioritiesFrameTheSceneGraph) {
    Node* node = Node::create();
    scene->addChild(node);
    listen(node, "graph", true, false);
    auto* late = listen(nullptr, "late", true, false);
    auto* early = listen(nullptr, "early", true, false);
    auto* earliest = listen(nullptr, "earliest", true, false);
    dispatcher()->addEventListenerWithFixedPriority(late, 5);
    dispatcher()->addEventListenerWithFixedPriority(early, -1);
    dispatcher()->addEventListenerWithFixedPriority(earliest, -7);
    dispatcher()->touchBegan(Vec2(0, 0));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"earliest began", "early began", "graph began", "late began"}));
    dispatcher()->touchCancelled();
}

TEST_F(TouchTest, OnlyClaimersHearMovesAndTheEnd) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    listen(a, "a", true, false);
    listen(b, "b", false, false);
    dispatcher()->touchBegan(Vec2(1, 1));
    dispatcher()->touchMoved(Vec2(30, 1));
    dispatcher()->touchEnded(Vec2(40, 1));
    // b, added last, is asked first but declines, so only a hears more. The 40 is where the touch
    // ended, not where it began.
    EXPECT_EQ(journal, (std::vector<std::string>{"b began", "a began", "a moved", "a ended at 40"}));
    EXPECT_FALSE(dispatcher()->isTouchDown());
}

TEST_F(TouchTest, ListenersPauseOffTheSceneAndResumeWhenReAdded) {
    Node* cancelButton = Node::create();
    // Removal drops the parent's reference, so the test needs its own to add the node again; the
    // release at the end balances it.
    cancelButton->retain();
    scene->addChild(cancelButton, 3);
    listen(cancelButton, "cancel", true, true);
    cancelButton->removeFromParent();  // with clean-up, kept alive by our reference
    tap();
    EXPECT_TRUE(journal.empty());
    // The listener is not registered a second time; coming back to the scene is enough for it to
    // hear touches again.
    scene->addChild(cancelButton, 3);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"cancel began", "cancel ended at 10"}));
    cancelButton->release();
}

TEST_F(TouchTest, ChangesDuringADispatchApplyFromTheNextTouch) {
    Node* menu = Node::create();
    Node* under = Node::create();
    scene->addChild(under, 1);
    scene->addChild(menu, 2);
    Node* fresh = Node::create();
    scene->addChild(fresh, 5);
    auto* l = listen(menu, "menu", true, false);
    listen(under, "under", true, false);
    // The menu's handler removes the menu (and its listener) and adds a listener on top.
    l->onTouchEnded = [&](Touch*, Event*) {
        journal.push_back("menu ended");
        menu->removeFromParent();
        // fresh lies above both others but gets its listener while the first touch is ending, so
        // it hears nothing of that one. It swallows the second, which keeps under silent.
        listen(fresh, "fresh", true, true);
    };
    tap();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"menu began", "under began", "menu ended", "under ended at 10"}));
    journal.clear();
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"fresh began", "fresh ended at 10"}));
}

TEST_F(TouchTest, DisabledDispatcherDropsTouches) {
    Node* n = Node::create();
    scene->addChild(n);
    listen(n, "n", true, false);
    dispatcher()->setEnabled(false);
    tap();
    EXPECT_TRUE(journal.empty());
    dispatcher()->setEnabled(true);
    tap();
    EXPECT_EQ(journal.size(), 2u);

    // A touch held when a scene change disables input is cancelled, not left hanging.
    journal.clear();
    dispatcher()->touchBegan(Vec2(5, 5));
    dispatcher()->setEnabled(false);
    dispatcher()->touchEnded(Vec2(5, 5));
    // The end sent after disabling adds no "ended" entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"n began", "n cancelled"}));
    EXPECT_FALSE(dispatcher()->isTouchDown());
    dispatcher()->setEnabled(true);
}

// Key handlers return nothing, so there is no claiming here. They hold a reference to the local
// list, so keys may be sent only while the test body runs.
TEST_F(TouchTest, KeyboardListenersHearEveryKey) {
    std::vector<std::string> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](const std::string& key, Event*) { keys.push_back("+" + key); };
    k->onKeyReleased = [&](const std::string& key, Event*) { keys.push_back("-" + key); };
    dispatcher()->addEventListenerWithSceneGraphPriority(k, scene);
    dispatcher()->keyPressed("a");
    dispatcher()->keyReleased("a");
    dispatcher()->keyPressed("space");
    EXPECT_EQ(keys, (std::vector<std::string>{"+a", "-a", "+space"}));
}

}  // namespace
