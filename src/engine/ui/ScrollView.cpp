// Dragging, gliding and springing back of a scroll view.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

namespace {

// Turns touches into movement of the inner container. Touches on the view itself and touches
// offered up by widgets inside it meet in scrollBegan, scrollMoved and scrollEnded. During a drag
// scrollMoved places the container and adds the distance to pendingMove_, which stepFrame turns
// into velocity_ once a frame. After the release stepFrame moves the container itself for as long
// as autoScrolling_ is set. The drag, the glide and direct positioning all take their ends from
// limits(), which reads the current sizes of the view and the container.
constexpr float kMaxSpeed = 4000;       // points per second
constexpr float kGlideDecay = 4;        // per second, exponential
constexpr float kStopSpeed = 10;        // below this a glide ends
constexpr float kSpringRate = 12;       // per second, share of the way back
constexpr float kMaxOvershoot = 0.35f;  // of the view's size, while pulled past an end
constexpr float kBarThickness = 4;

float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

}  // namespace

ScrollView::~ScrollView() = default;

bool ScrollView::setUp() {
    if (!Layout::setUp()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    // Goes to Node directly, because this class's own addChild would put the container inside
    // itself.
    Node::addChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

// Nodes added through addChild hang under inner_, so they are removed there. Anything else, the
// container included, is left to the base class.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child != inner_ && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

// Empties the container but keeps it, since the other methods use inner_ without a null check.
void ScrollView::removeAllChildren(bool cleanup) {
    inner_->removeAllChildren(cleanup);
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // inner_ is null until setUp has created it.
    if (inner_) updateInnerContainer();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    innerSize_ = size;
    updateInnerContainer();
}

void ScrollView::updateInnerContainer() {
    const Size& view = getContentSize();
    const Size extent = contentExtent();
    const Size old = inner_->getContentSize();
    const Size size(std::max({innerSize_.width, view.width, extent.width}),
                    std::max({innerSize_.height, view.height, extent.height}));
    if (size == old) return;
    // Keep the top edge where it was, so growing content extends downwards.
    Vec2 position = inner_->getPosition();
    // Positions are bottom left corners with y upwards, so a taller container has to move down by
    // the growth. Growing from 400 to 1000 at y = 0 gives y = -600, and the top edge stays at 400.
    position.y += old.height - size.height;
    // The new size has to be set before clamped() runs, because limits() reads it from the
    // container.
    inner_->setContentSize(size);
    inner_->setPosition(clamped(position));
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(clamped(position));
    autoScrolling_ = false;
}

// Works on the node's rectangle in the view's own space and moves the container by the smallest
// shift that brings it in. The ends still apply, so a node close to one may get less than the
// margin.
void ScrollView::scrollToShow(const Node* descendant, float margin) {
    if (!descendant) return;
    const Rect world = TouchGeometry::worldRect(descendant);
    const Vec2 a = convertToNodeSpace(Vec2(world.getMinX(), world.getMinY()));
    const Vec2 b = convertToNodeSpace(Vec2(world.getMaxX(), world.getMaxY()));
    const Size& view = getContentSize();
    // How far the content must move along one axis for [low, high] to stand inside the view.
    auto shift = [margin](float low, float high, float length) {
        // The margin shrinks when the node nearly fills the view. With a length of 400, a margin
        // of 10 and a node at 380 to 440, spare is 10 and the shift is 390 - 440 = -50. A node
        // longer than the view gets spare 0, and its low edge is tested first.
        const float spare = std::min(margin, std::max(0.0f, (length - (high - low)) / 2));
        if (low < spare) return spare - low;
        if (high > length - spare) return length - spare - high;
        return 0.0f;
    };
    Vec2 move;
    // A turned or mirrored view can swap the corners, so low and high are sorted again on each
    // axis.
    if (scrollsX()) move.x = shift(std::min(a.x, b.x), std::max(a.x, b.x), view.width);
    if (scrollsY()) move.y = shift(std::min(a.y, b.y), std::max(a.y, b.y), view.height);
    if (move.x != 0 || move.y != 0) setInnerContainerPosition(inner_->getPosition() + move);
    velocity_ = Vec2();
}

// The highest position is 0, with the container's lower left corner on the view's. A view 400 high
// over content 1000 high gives a lowest y of -600. Content no larger than the view gives 0 for
// both, which pins it in place.
void ScrollView::limits(Vec2* lowest, Vec2* highest) const {
    const Size& view = getContentSize();
    const Size& size = inner_->getContentSize();
    *lowest = Vec2(std::min(0.0f, view.width - size.width), std::min(0.0f, view.height - size.height));
    *highest = Vec2(0, 0);
}

Vec2 ScrollView::clamped(const Vec2& position) const {
    Vec2 lo, hi;
    limits(&lo, &hi);
    return Vec2(clampf(position.x, lo.x, hi.x), clampf(position.y, lo.y, hi.y));
}

// Measures in the view's space rather than the container's, which moves during the drag. When the
// touch can't be projected the last point is returned, so a running drag sees no movement.
Vec2 ScrollView::localPoint(const Vec2& worldPoint) const {
    Vec2 local;
    if (!TouchGeometry::pointOnNodePlane(this, worldPoint, &local)) return lastPoint_;
    return local;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Layout::onTouchBegan(touch)) return false;
    scrollBegan(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    if (touching_) scrollMoved(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch) {
    // The base class goes first, so isScrolling() still reports the drag while it runs.
    Layout::onTouchEnded(touch);
    scrollEnded();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Layout::onTouchCancelled(touch);
    scrollEnded();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A view that takes no touches does not scroll under its children either.
    if (!isTouchEnabled() || !isEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            scrollBegan(touch);
            break;
        case TouchEventType::MOVED:
            // A view that did not see the touch begin has no start point to measure from, so it
            // ignores the moves.
            if (touching_) scrollMoved(touch, sender);
            break;
        case TouchEventType::ENDED:
        // A widget whose touch was taken over by a drag passes its release on as CANCELED, so both
        // types must let the content glide.
        case TouchEventType::CANCELED:
            scrollEnded();
            break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

void ScrollView::scrollBegan(Touch* touch) {
    touching_ = true;
    dragging_ = false;
    // Cleared only here and not at the release, so isDragged() still answers for the last touch
    // afterwards.
    dragged_ = false;
    autoScrolling_ = false;
    velocity_ = Vec2();
    pendingMove_ = Vec2();
    touchStart_ = localPoint(touch->getLocation());
    lastPoint_ = touchStart_;
}

void ScrollView::scrollMoved(Touch* touch, Widget* sender) {
    const Vec2 point = localPoint(touch->getLocation());
    if (!dragging_) {
        const Vec2 d = point - touchStart_;
        const float along = std::max(scrollsX() ? std::fabs(d.x) : 0.0f, scrollsY() ? std::fabs(d.y) : 0.0f);
        // lastPoint_ stays at the start while the touch waits, so the first step of the drag
        // covers the whole way. A touch that moves 5 and then 12 points does nothing at 5 and
        // shifts the content by 12 at 12. Travel across a non-scrolling axis doesn't count.
        if (along <= kDragThreshold) return;
        dragging_ = true;
        dragged_ = true;
        // The cancelled widget goes on passing its moves up, so the drag continues through it.
        if (sender && sender != this) sender->cancelTouch();
    }
    Vec2 delta = point - lastPoint_;
    lastPoint_ = point;
    if (!scrollsX()) delta.x = 0;
    if (!scrollsY()) delta.y = 0;

    Vec2 lo, hi;
    limits(&lo, &hi);
    const Size& view = getContentSize();
    const Vec2 from = inner_->getPosition();
    Vec2 to = from + delta;
    if (bounce_) {
        // Past an end the content follows at half speed, up to a limit.
        auto resist = [](float f, float t, float low, float high, float span) {
            // Only steps leading further out are halved; the way back runs at full speed. With
            // high at 0, a step from 20 to 40 ends at 30, and a view 400 high stops the pull at
            // 140.
            if (t > high && t > f) t = f + (t - f) * 0.5f;
            if (t < low && t < f) t = f + (t - f) * 0.5f;
            return clampf(t, low - span, high + span);
        };
        to.x = resist(from.x, to.x, lo.x, hi.x, view.width * kMaxOvershoot);
        to.y = resist(from.y, to.y, lo.y, hi.y, view.height * kMaxOvershoot);
    } else {
        to = clamped(to);
    }
    inner_->setPosition(to);
    // Adds the distance the content really moved, not the finger's, so resistance and the ends
    // also slow the speed. Several moves can arrive within one frame.
    pendingMove_ += to - from;
}

void ScrollView::scrollEnded() {
    if (!touching_) return;
    touching_ = false;
    if (dragging_) {
        dragging_ = false;
        autoScrolling_ = true;
    } else {
        velocity_ = Vec2();
        // A tap may have caught the content while it was past an end; the spring must then resume.
        autoScrolling_ = inner_->getPosition() != clamped(inner_->getPosition());
    }
}

void ScrollView::stepFrame(float dt) {
    if (dt <= 0) return;
    if (touching_) {
        // Smoothed drag speed; a finger held still lets it die away.
        const Vec2 now = pendingMove_ / dt;
        // A drag of 10 points in 0.02 s is 500 points per second, so from rest velocity_ becomes
        // 300. Held still, it falls to 120 and then 48.
        velocity_ = velocity_ * 0.4f + now * 0.6f;
        velocity_.x = clampf(velocity_.x, -kMaxSpeed, kMaxSpeed);
        velocity_.y = clampf(velocity_.y, -kMaxSpeed, kMaxSpeed);
        pendingMove_ = Vec2();
        return;
    }
    if (!autoScrolling_) return;
    Vec2 position = inner_->getPosition();
    const Vec2 target = clamped(position);
    // The pointers let one loop handle both axes and write straight into position and velocity_.
    float* axes[2] = {&position.x, &position.y};
    const float targets[2] = {target.x, target.y};
    float* speeds[2] = {&velocity_.x, &velocity_.y};
    bool moving = false;
    for (int i = 0; i < 2; ++i) {
        float& p = *axes[i];
        float& v = *speeds[i];
        if (p != targets[i]) {
            // Past an end: brake hard, then spring back.
            if ((p > targets[i] && v > 0) || (p < targets[i] && v < 0)) {
                // Six times the glide's decay, so the content doesn't run far past the end before
                // it turns.
                v *= std::exp(-kGlideDecay * 6 * dt);
                p += v * dt;
                if (std::fabs(v) < kStopSpeed) v = 0;
            } else {
                v = 0;
                // At 60 frames per second the share is 0.2, so 50 points past the end become 40,
                // then 32. The cap at 1 keeps a long frame from jumping beyond the target.
                p += (targets[i] - p) * std::min(1.0f, kSpringRate * dt);
                // The approach never quite arrives by itself, so the last half point is snapped.
                if (std::fabs(targets[i] - p) < 0.5f) p = targets[i];
            }
            moving = true;
        } else if (v != 0) {
            p += v * dt;
            v *= std::exp(-kGlideDecay * dt);
            if (std::fabs(v) < kStopSpeed) v = 0;
            moving = true;
        }
    }
    if (!bounce_) {
        const Vec2 inside = clamped(position);
        // Without bounce an axis that reaches its end loses its speed, while the other keeps
        // gliding.
        if (inside.x != position.x) velocity_.x = 0;
        if (inside.y != position.y) velocity_.y = 0;
        position = inside;
    }
    inner_->setPosition(position);
    autoScrolling_ = moving;
}

void ScrollView::visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) {
    Layout::visit(context, parentTransform, parentOpacity);
    // Drawn after the content so that the bars lie on top.
    if (scrollBar_ && isVisible() && (touching_ || autoScrolling_)) {
        drawScrollBar(context, parentTransform * getNodeToParentTransform(),
                      uint8_t(unsigned(parentOpacity) * unsigned(getOpacity()) / 255u));
    }
}

void ScrollView::drawScrollBar(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    const Size& view = getContentSize();
    const Size& size = inner_->getContentSize();
    const Vec2 position = inner_->getPosition();
    const Color4B color(128, 128, 128, uint8_t(160u * opacity / 255u));
    // The size test also keeps the division by size minus view away from zero.
    if (scrollsX() && size.width > view.width) {
        const float length = view.width * view.width / size.width;
        const float t = clampf(-position.x / (size.width - view.width), 0, 1);
        context.drawQuad(nullptr, transform, Rect(t * (view.width - length), 1, length, kBarThickness),
                         Rect(0, 0, 1, 1), color);
    }
    if (scrollsY() && size.height > view.height) {
        // The bar's share of the view equals the view's share of the content: 400 over 1000 gives
        // a length of 160. At y = -150, t is 0.25 and the bar starts at 60. Clamping t keeps it
        // inside the view during an overshoot.
        const float length = view.height * view.height / size.height;
        const float t = clampf(-position.y / (size.height - view.height), 0, 1);
        context.drawQuad(
            nullptr, transform,
            Rect(view.width - kBarThickness - 1, t * (view.height - length), kBarThickness, length),
            Rect(0, 0, 1, 1), color);
    }
}

}  // namespace engine
