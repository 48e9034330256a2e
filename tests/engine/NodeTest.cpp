// Scene-graph behaviours the game leans on: draw order, cascading opacity, lifetimes,
// transforms and bounding boxes.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Nodes here are built without a running scene; resetting the Director afterwards keeps its shared
// state from leaking between tests.
class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }
};

// Counts destructions so lifetimes can be observed.
class TrackedNode : public Node {
public:
    // The node keeps the pointer and writes through it when destroyed, so the counter has to
    // outlive the node.
    static TrackedNode* create(int* deaths) {
        auto* n = createObject<TrackedNode>();
        n->deaths_ = deaths;
        return n;
    }
    ~TrackedNode() override {
        // The pointer is null until create() fills it in, so a node destroyed before that is
        // simply not counted.
        if (deaths_) ++*deaths_;
    }
    int* deaths_ = nullptr;
};

// Refuses its own set-up, to reach the failure path of createObject.
class FailingNode : public Node {
public:
    bool setUp() override { return false; }
};

// Turns node lists into names, so that a failed order check prints something readable. The nodes
// must still be alive.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->getName());
    return out;
}

// Covers the sorted child list and the flattened draw list, which also places the parent among its
// children: negative z first, then the node itself, then z 0 and up.
TEST_F(NodeTest, DrawOrderIsAscendingZWithTiesInOrderOfAdding) {
    Node* root = Node::create();
    root->setName("root");
    root->addChild(Node::create(), 1, "b1");
    root->addChild(Node::create(), -1, "neg");
    root->addChild(Node::create(), 1, "b2");
    root->addChild(Node::create(), 0, "zero");
    root->addChild(Node::create(), 1, "b3");
    EXPECT_EQ(names(root->getSortedChildren()), (std::vector<std::string>{"neg", "zero", "b1", "b2", "b3"}));

    std::vector<Node*> drawn;
    root->collectInDrawOrder(drawn);
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"neg", "root", "zero", "b1", "b2", "b3"}))
        << "negative z draws before its parent";

    // A z change at run time re-sorts at once; equal z then puts the changed node last.
    root->getChildByName("b1")->setLocalZOrder(-2);
    // Joins b2 and b3 at z 1 and lands behind them, although it was added before b3; b1, now at
    // -2, moves ahead of neg at -1.
    root->getChildByName("zero")->setLocalZOrder(1);
    EXPECT_EQ(names(root->getSortedChildren()), (std::vector<std::string>{"b1", "neg", "b2", "b3", "zero"}));
}

TEST_F(NodeTest, OpacityCascadesThroughAncestors) {
    Node* button = Node::create();
    Node* title = Node::create();
    Node* glyph = Node::create();
    button->addChild(title);
    title->addChild(glyph);
    button->setOpacity(100);
    EXPECT_EQ(title->getDisplayedOpacity(), 100);
    EXPECT_EQ(glyph->getDisplayedOpacity(), 100);
    title->setOpacity(128);
    // Integer arithmetic that rounds down: 100 * 128 / 255 = 50. The glyph's own opacity is still
    // full, so it shows its parent's product unchanged.
    EXPECT_EQ(glyph->getDisplayedOpacity(), 100 * 128 / 255);
    EXPECT_EQ(title->getOpacity(), 128) << "the own opacity is kept apart from the cascade";
    // A zero anywhere up the chain hides everything below it, whatever the nodes' own values are.
    button->setOpacity(0);
    EXPECT_EQ(glyph->getDisplayedOpacity(), 0);
}

// Three nodes start out held only by the autorelease pool and then part ways: one gains a parent,
// one gains a parent and a retain, and one gains nothing.
TEST_F(NodeTest, LifetimesFollowReferences) {
    int deaths = 0;
    Node* parent = Node::create();
    // The parent has no parent of its own, so without this the drain would free it together with
    // its children.
    parent->retain();
    TrackedNode* kept = TrackedNode::create(&deaths);
    TrackedNode* dropped = TrackedNode::create(&deaths);
    TrackedNode* orphan = TrackedNode::create(&deaths);
    parent->addChild(kept);
    parent->addChild(dropped);
    // A second reference besides the parent's, which is what keeps this node alive through its
    // removal below.
    kept->retain();
    AutoreleasePool::getInstance().drain();
    // From here on orphan is a dangling pointer and must not be dereferenced.
    EXPECT_EQ(deaths, 1) << "only the orphan goes at the drain";

    parent->removeChild(kept);
    parent->removeChild(dropped);
    EXPECT_EQ(deaths, 2) << "a removed child nobody holds goes at once";
    EXPECT_EQ(kept->getParent(), nullptr);
    parent->addChild(kept);  // re-added after removal, as the cancel button is
    // Gives up the test's own reference; the parent is now the sole owner, so its end must also be
    // the child's.
    kept->release();
    parent->release();
    EXPECT_EQ(deaths, 3) << "releasing the parent frees its children";
    (void)orphan;
}

// A failed setUp() must come back as null, not as a half-built node, so callers can test the
// result.
TEST_F(NodeTest, FailedSetUpYieldsNull) {
    EXPECT_EQ(createObject<FailingNode>(), nullptr);
}

// Two children share a name, and the tag 88 sits on a grandchild as well as on a direct child, so
// a recursive search or a last-match search would give a different answer.
TEST_F(NodeTest, LookupByNameAndTagFindsFirstDirectChild) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    root->addChild(a, 0, "demo");
    root->addChild(b, 0, "demo");
    // The grandchild hangs under a, the first child, so a depth-first search would meet it before
    // b.
    a->addChild(deep, 0, 88);
    b->setTag(88);
    EXPECT_EQ(root->getChildByName("demo"), a);
    EXPECT_EQ(root->getChildByTag(88), b) << "only direct children are searched";
    EXPECT_EQ(root->getChildByName("bg"), nullptr);
    // Removes just the first match, after which the second child of the same name becomes the one
    // found.
    root->removeChildByName("demo");
    EXPECT_EQ(root->getChildByName("demo"), b);
    AutoreleasePool::getInstance().drain();
}

// The box of a 40 x 20 node after anchor, scale and rotation. The centre anchor gives a corner at
// (100 - 20, 50 - 10) = (80, 40). The mirrored case spans x 60 to 140, with its width still
// positive. The quarter turn is clockwise: the 40-wide side points down, hence y from -40 to 0 and
// a 20 x 40 box.
TEST_F(NodeTest, BoundingBoxInParentSpace) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    const Case cases[] = {
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {"corner anchor", {100, 50}, {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {"scaled half vertically", {100, 50}, {0.5f, 0}, 1, 0.5f, 0, {80, 50, 40, 10}},
        {"mirrored keeps a positive size", {100, 50}, {0.5f, 0}, -2, 1, 0, {60, 50, 80, 20}},
        {"quarter turn", {0, 0}, {0, 0}, 1, 1, 90, {0, -40, 20, 40}},
    };
    for (const Case& c : cases) {
        // A new node for each case, so no transform carries over; having no parent, it needs
        // nothing but its own properties for the box.
        Node* n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3) << c.what;
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3) << c.what;
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
    }
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, RotationAboutXTiltsLocalUpAwayFromTheViewer) {
    // The floor is turned (300, 0, 0): local +y goes up the screen and into it.
    Node* floor = Node::create();
    floor->setAnchorPoint(Vec2(0, 0));
    floor->setRotation3D(Vec3(300, 0, 0));
    // The point 100 up the node becomes y = 100 * cos 300 = 50 and z = 100 * sin 300 = -86.6;
    // negative z lies farther from the viewer.
    Vec3 p = floor->getNodeToParentTransform().transformPoint(Vec3(0, 100, 0));
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NEAR(p.z, -86.6025f, 1e-3);
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, WorldConversionsRoundTrip) {
    Node* layer = Node::create();
    layer->setAnchorPoint(Vec2(0, 0));
    layer->setPosition(-300, 0);
    Node* item = Node::create();
    item->setContentSize(Size(10, 10));
    item->setScale(2);
    item->setPosition(400, 100);
    layer->addChild(item);
    // (5, 5) is the middle of the item and also its default anchor point, so the scale of 2 does
    // not move it. It lands on the item's position, shifted by the layer: 400 - 300 = 100.
    Vec2 world = item->convertToWorldSpace(Vec2(5, 5));
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 100, 1e-3);
    // The way back has to undo both the layer's offset and the item's scale.
    Vec2 back = item->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
    AutoreleasePool::getInstance().drain();
}

// The mask is copied down when it is set and is not inherited later, so nodes added afterwards
// need it set again.
TEST_F(NodeTest, CameraMaskReachesOnlyCurrentChildren) {
    Node* world = Node::create();
    Node* early = Node::create();
    world->addChild(early);
    world->setCameraMask(2);
    Node* late = Node::create();
    world->addChild(late);
    EXPECT_EQ(early->getCameraMask(), 2);
    EXPECT_EQ(late->getCameraMask(), 1) << "a later child keeps the default mask";
    Node* alone = Node::create();
    alone->addChild(Node::create(), 0, "kid");
    // Passing false confines the change to the node itself, so even a child already present keeps
    // mask 1.
    alone->setCameraMask(4, false);
    EXPECT_EQ(alone->getChildByName("kid")->getCameraMask(), 1);
    AutoreleasePool::getInstance().drain();
}

}  // namespace
