// A clipped window onto a larger inner container that a drag scrolls. Children added to the
// scroll view go into the inner container. A touch becomes a drag once it has moved more than
// kDragThreshold along a scrolling axis, whether it began on the view or on a widget inside it
// (that widget's touch is then cancelled, so a drag never presses a button). With bounce the
// content can be pulled past its ends and springs back on release; a released drag glides on
// and slows down.
#pragma once

#include "engine/ui/Layout.h"

namespace engine {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    /// Design points a touch must travel before it counts as a drag.
    static constexpr float kDragThreshold = 8.0f;

    ENGINE_CREATE_FUNC(ScrollView)
    ~ScrollView() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    /// The size asked for. The container itself is never laid out smaller than the view (nor,
    /// in a list view, than its items), but this keeps the value given, zero included.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return innerSize_; }
    Layout* getInnerContainer() const { return inner_; }
    /// The inner container's bottom left corner in the view's coordinates (0 or below when
    /// scrolled).
    Vec2 getInnerContainerPosition() const;
    /// Moves the content, kept within its ends.
    void setInnerContainerPosition(const Vec2& position);
    /// Scrolls (at once, within the ends) so that `descendant`, a node inside the content, is in
    /// view with `margin` points to spare where the view allows.
    void scrollToShow(const Node* descendant, float margin = 0);
    /// True while a drag is moving the content or it is still gliding or springing back.
    bool isScrolling() const { return dragging_ || autoScrolling_; }
    /// True when the current (or last) touch turned into a drag.
    bool isDragged() const { return dragged_; }

    using Node::addChild;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void stepFrame(float dt) override;
    void visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) override;

protected:
    ScrollView() = default;
    bool setUp() override;
    std::string controlKind() const override { return "scroll_view"; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    /// The size the content needs beyond the inner size asked for (list views: their items).
    virtual Size contentExtent() const { return Size(); }
    /// Re-sizes the inner container from the size asked for, the view and the content.
    void updateInnerContainer();

    /// Touch handling shared by touches on the view and touches of widgets inside it.
    void scrollBegan(Touch* touch);
    void scrollMoved(Touch* touch, Widget* sender);
    void scrollEnded();

private:
    bool scrollsX() const { return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH; }
    bool scrollsY() const { return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH; }
    /// The range of the inner container's position on each axis.
    void limits(Vec2* lowest, Vec2* highest) const;
    Vec2 clamped(const Vec2& position) const;
    Vec2 localPoint(const Vec2& worldPoint) const;
    void drawScrollBar(DrawContext& context, const Mat4& transform, uint8_t opacity);

    Layout* inner_ = nullptr;  // a child, the parent of everything added
    Size innerSize_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool scrollBar_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    bool dragged_ = false;
    bool autoScrolling_ = false;
    Vec2 touchStart_;
    Vec2 lastPoint_;
    Vec2 pendingMove_;  // drag distance since the last frame
    Vec2 velocity_;     // points per second, smoothed over the last frames
};

}  // namespace engine
