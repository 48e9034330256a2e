// The scene-graph node: transform (2D and 3D), colour and cascading opacity, visibility, names,
// tags, z-order, camera masks, children, actions and scheduled callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
struct DrawContext;

/// What automation (dumps, tap-text) sees of a touchable control.
struct ControlInfo {
    std::string kind;   // "button", "checkbox", "menu_item", "list_item", ...
    std::string title;  // the shown text, "" when none
    bool enabled = true;
    Rect rect;  // in world (design) coordinates
};

/// How a node takes part in keyboard and controller focus (FocusNavigator).
enum class FocusRole : uint8_t {
    ORDINARY,   // its controls join the focus of the screen they are on
    SKIP,       // neither it nor anything inside it takes the focus (controls with keys of their own)
    SCOPE,      // while a control inside it can take the focus, nothing outside it can (a dialog)
    PREFERRED,  // the focus goes here first when it has to find a control anew
};

/// Camera flags: a node is drawn by every camera whose flag is in the node's camera mask.
enum class CameraFlag : unsigned short { DEFAULT = 1, USER1 = 2, USER2 = 4, USER3 = 8 };

class Node : public Ref {
public:
    ENGINE_CREATE_FUNC(Node)
    ~Node() override;

    /// Second-phase set-up run by create(); false makes create() yield null.
    virtual bool setUp() { return true; }
    /// Per-frame step, called every frame after scheduleUpdate() while the node is running.
    virtual void stepFrame(float /*dt*/) {}

    // --- Transform -------------------------------------------------------------------------
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x);
    void setPositionY(float y);
    void setPositionZ(float z);
    void setPosition3D(const Vec3& p);
    Vec2 getPosition() const { return {position_.x, position_.y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    float getPositionZ() const { return position_.z; }
    Vec3 getPosition3D() const { return position_; }

    /// Rotation about the x, y and z axes in degrees, right-handed (+z towards the viewer).
    void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return rotation_; }
    /// Rotation in the screen plane, degrees clockwise (the z part of the 3D rotation, negated).
    void setRotation(float degreesClockwise);
    float getRotation() const { return -rotation_.z; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    /// The x scale (the two are only equal for uniform scales).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Normalised anchor (0..1 of the content size); (0.5, 0.5) by default.
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    /// When set, the anchor is not used for placing the node (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Local transform: translate(position) * rotate * scale * translate(-anchor in points).
    Mat4 getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    /// Points between this node's space and the world (the scene's) space, in the z = 0 plane.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The content rectangle under the own transform, axis-aligned, in the parent's space
    /// (no z, no children).
    virtual Rect getBoundingBox() const;

    // --- Look ------------------------------------------------------------------------------
    /// Multiplies the RGB of what the node draws; alpha is kept.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    /// 0..255; cascades: a node draws with its own opacity times its ancestors'.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// The opacity after cascading from the ancestors.
    uint8_t getDisplayedOpacity() const;
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    /// With applyChildren, the mask is also set on the current children (and theirs); later
    /// children keep their own mask (default 1).
    void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return cameraMask_; }

    // --- Identity --------------------------------------------------------------------------
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- Children --------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removing with clean-up stops the child's (and its subtree's) actions and callbacks.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// The first direct child with that name or tag, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// Children in order of adding (not sorted by z).
    const std::vector<Node*>& getChildren() const { return children_; }
    /// Children sorted for drawing: ascending z-order, ties in order of adding.
    std::vector<Node*> getSortedChildren() const;
    /// The drawing order of two siblings (a strict order: no two siblings tie).
    static bool drawsBefore(const Node* a, const Node* b);
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    /// Changes the z-order; drawing and touch order follow at once.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    unsigned int getOrderOfArrival() const { return orderOfArrival_; }

    // --- Life in the running scene ---------------------------------------------------------
    /// Called when the node (or an ancestor) enters the running scene; resumes its listeners,
    /// actions and callbacks.
    virtual void onEnter();
    /// Called when it leaves; pauses them.
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// Stops the actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();

    // --- Actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    size_t getNumberOfRunningActions() const;

    // --- Scheduling ------------------------------------------------------------------------
    /// Asks for stepFrame(dt) every frame; node steps run in the order of asking.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// A keyed callback every frame (interval 0) or every interval seconds; scheduling a key
    /// that is already scheduled restarts it with the new interval instead of adding a copy.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    /// Stops the keyed callbacks and the per-frame step of this node (not of its children).
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- Drawing ---------------------------------------------------------------------------
    /// Draws the subtree for one camera pass: negative-z children, the node itself (when its
    /// camera mask has the pass's flag), then the others. Hidden subtrees are skipped.
    virtual void visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity);
    /// Draws the node itself with its world transform and displayed opacity.
    virtual void draw(DrawContext& context, const Mat4& transform, uint8_t opacity);

    /// Touchable controls describe themselves for automation; plain nodes return false.
    virtual bool describeControl(ControlInfo& /*info*/) const { return false; }
    /// A control that keyboard and controller focus can land on (when it describes itself as
    /// a control now); containers such as scroll views are not.
    virtual bool isFocusTarget() const { return false; }
    /// Acts as a tap on the control would; false when it cannot act now.
    virtual bool activateControl() { return false; }
    void setFocusRole(FocusRole role) { focusRole_ = role; }
    FocusRole getFocusRole() const { return focusRole_; }

    /// Every node of the subtree in draw order (the order `visit` meets them), hidden ones too.
    void collectInDrawOrder(std::vector<Node*>& out);

protected:
    Node();
    /// Called after the transform, content size or anchor changed (labels, widgets relayout).
    virtual void onTransformChanged() {}

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    Vec3 position_;
    Vec3 rotation_;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 anchor_{0.5f, 0.5f};
    bool ignoreAnchor_ = false;
    Size contentSize_;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    unsigned short cameraMask_ = 1;
    std::string name_;
    int tag_ = -1;
    int localZOrder_ = 0;
    unsigned int orderOfArrival_ = 0;
    bool running_ = false;
    FocusRole focusRole_ = FocusRole::ORDINARY;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

}  // namespace engine
