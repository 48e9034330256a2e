// The scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Shared by every node so that a re-sort after a z change puts the changed node last among equals.
unsigned int nextOrderOfArrival = 1;
}  // namespace

// Compares z-order first and order of arrival second. A node with z -1 and arrival 9 comes before
// one with z 0 and arrival 5; at equal z the lower arrival number comes first.
bool Node::drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    // The dispatcher and the scheduler file their entries under this node's address, so these must
    // go before the address becomes invalid.
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child that someone else still holds outlives this node, so its parent pointer is
        // cleared before the reference is given up.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// --- Transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_.x = p.x;
    position_.y = p.y;
    onTransformChanged();
}

void Node::setPositionX(float x) {
    position_.x = x;
    onTransformChanged();
}

void Node::setPositionY(float y) {
    position_.y = y;
    onTransformChanged();
}

void Node::setPositionZ(float z) {
    position_.z = z;
    onTransformChanged();
}

void Node::setPosition3D(const Vec3& p) {
    position_ = p;
    onTransformChanged();
}

void Node::setRotation3D(const Vec3& degrees) {
    rotation_ = degrees;
    onTransformChanged();
}

void Node::setRotation(float degreesClockwise) {
    // The stored angle is right-handed, which is counter-clockwise on screen, hence the sign:
    // setRotation(90) stores -90 and getRotation() negates it back to 90.
    rotation_.z = -degreesClockwise;
    onTransformChanged();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    onTransformChanged();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    onTransformChanged();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    onTransformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    onTransformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    onTransformChanged();
}

Mat4 Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec3 place = position_;
    // Nodes that ignore their anchor are placed by their lower-left corner but still turn
    // and scale about the anchor.
    if (ignoreAnchor_) {
        // Cancels the anchor shift at the end of the chain. With size 100 x 50, anchor (0.5, 0.5)
        // and position (10, 10), place becomes (60, 35); the final shift by (-50, -25) puts the
        // unrotated, unscaled lower-left corner back at (10, 10).
        place.x += anchor.x;
        place.y += anchor.y;
    }
    Mat4 m = Mat4::translation(place);
    // The rightmost factor acts on a point first: anchor shift, scale, x, y and z rotation, then
    // position. Changing the order would turn or scale the node about another point. Factors that
    // would change nothing are left out.
    if (rotation_.z != 0) m = m * Mat4::rotationZ(rotation_.z);
    if (rotation_.y != 0) m = m * Mat4::rotationY(rotation_.y);
    if (rotation_.x != 0) m = m * Mat4::rotationX(rotation_.x);
    if (scaleX_ != 1 || scaleY_ != 1) m = m * Mat4::scaling(Vec3(scaleX_, scaleY_, 1));
    if (anchor.x != 0 || anchor.y != 0) m = m * Mat4::translation(Vec3(-anchor.x, -anchor.y, 0));
    return m;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform acts first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Vec3 p = getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0));
    return {p.x, p.y};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Vec3 p = getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0));
    return {p.x, p.y};
}

Rect Node::getBoundingBox() const {
    // A rotated rectangle gives the box around its turned corners, so the result can be larger
    // than the scaled content size.
    return getNodeToParentTransform().transformRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Look ------------------------------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    color_ = color;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned int o = opacity_;
    // Worked out in unsigned int, because the product does not fit in eight bits. Opacity 128
    // under a parent of 128 gives 16384 / 255 = 64; the division rounds down.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    cameraMask_ = mask;
    if (applyChildren) {
        for (Node* child : children_) child->setCameraMask(mask, true);
    }
}

// --- Children --------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps a z-order set before adding. The null test only lets a null child get as far as the
    // assert in the overload below.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild(null)");
    // Asserts do nothing in builds with NDEBUG, so callers must take the child out of its old
    // parent themselves.
    assert(child->parent_ == nullptr && "addChild: the node already has a parent");
    assert(child != this && "addChild: a node cannot be its own child");
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild(null)");
    child->tag_ = tag;
    // The tag is set first so that the child's onEnter() can already read it. The call is virtual,
    // so a subclass overriding the two-argument form also sees children added with a tag or a
    // name.
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    assert(child && "addChild(null)");
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // The parent owns one reference to each child, given back in detachChild() or in the
    // destructor.
    child->retain();
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    child->parent_ = this;
    children_.push_back(child);
    // Comes last, once the child is fully linked, because onEnter() may run code that looks at the
    // parent or the siblings. Under a parent that is not running, the child enters later, through
    // the parent's own onEnter().
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    // Null and nodes of another parent are ignored, which lets the removals by name and by tag
    // pass on a failed search as it is.
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child leaves the scene and is cleaned up while parent_ is still set, so code run by
    // either can still reach the tree.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have run code that moved the child already.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // May destroy the child, so it has to stay the last use of it.
    child->release();
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

// Takes children from the back and looks at the list afresh each time, since leaving children may
// change it. It calls detachChild() directly, so a subclass that reacts in removeChild() must
// override this method as well, as Menu does.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // Goes through the parent's virtual removeChild(), so a container's override also runs when
    // the child removes itself. This node may be gone on return.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

std::vector<Node*> Node::getSortedChildren() const {
    std::vector<Node*> sorted = children_;
    // Sorts a copy; children_ keeps the order of adding, which getChildren() promises.
    std::stable_sort(sorted.begin(), sorted.end(), drawsBefore);
    return sorted;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // A fresh number is taken even when z stays the same: of A and B, both at z 0,
    // A.setLocalZOrder(0) moves A to be drawn after B. No list needs reordering, as sorting
    // happens on each request.
    orderOfArrival_ = nextOrderOfArrival++;
}

// --- Life in the running scene ---------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added meanwhile enters at once through
    // insertChild(); the running_ test in the loop then keeps any child from entering twice.
    running_ = true;
    // Copy: an entering child may add or remove siblings.
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added by code that runs during the exit is not entered into a
    // scene being left.
    running_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    // Acts on the whole subtree whether or not it is running; removal with cleanup false skips
    // this and leaves actions and callbacks registered.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* child : children) child->cleanup();
}

// --- Actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction(null)");
    // The action is registered with this node as its target, which is how stopAllActions() and the
    // count of running actions find it.
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    // Interval 0 means every frame.
    schedule(callback, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Filed under the key like a repeating callback, so unschedule() and isScheduled() take the
    // same key for it.
    Director::getInstance()->getScheduler()->schedule(callback, this, 0, key, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

// --- Drawing ---------------------------------------------------------------------------------

void Node::visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // Widened before multiplying: 200 under a parent opacity of 128 is 25600 / 255 = 100. The
    // children receive this product, so opacity builds up on the way down.
    uint8_t opacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    // A sorted copy, so code that changes children_ during the drawing does not disturb the two
    // loops.
    std::vector<Node*> sorted = getSortedChildren();
    size_t i = 0;
    // Stops at the first child with z 0 or more, and the second loop goes on from the same i. With
    // z-orders -2, 0 and 3, one child is drawn behind this node and two in front.
    for (; i < sorted.size() && sorted[i]->localZOrder_ < 0; ++i)
        sorted[i]->visit(context, transform, opacity);
    // The mask decides only about this node's own drawing; children are visited regardless and
    // test their own masks. Mask 1 under a camera with flag 2 gives 0, so nothing is drawn here.
    if (cameraMask_ & context.cameraFlag) draw(context, transform, opacity);
    for (; i < sorted.size(); ++i) sorted[i]->visit(context, transform, opacity);
}

// Plain nodes draw nothing and serve to group, move and fade their children.
void Node::draw(DrawContext&, const Mat4&, uint8_t) {}

// Repeats the split at z 0 from visit(), but without the visibility and camera tests. A change to
// the drawing order has to be made in both, or this list no longer matches what is on screen.
void Node::collectInDrawOrder(std::vector<Node*>& out) {
    std::vector<Node*> sorted = getSortedChildren();
    size_t i = 0;
    for (; i < sorted.size() && sorted[i]->localZOrder_ < 0; ++i) sorted[i]->collectInDrawOrder(out);
    out.push_back(this);
    for (; i < sorted.size(); ++i) sorted[i]->collectInDrawOrder(out);
}

}  // namespace engine
