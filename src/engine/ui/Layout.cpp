// The sized container and its clipping.
#include "engine/ui/Layout.h"

#include "engine/render/DrawContext.h"

namespace engine {

// Adds an optional background and clipping to a plain widget. With clipping on, a visible layout
// pushes its content rectangle as a clip, lets the base class visit, then pops it, so pushes and
// pops stay paired.
bool Layout::setUp() {
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::setBackGroundColor(const Color3B& color, uint8_t opacity) {
    backgroundColor_ = color;
    backgroundOpacity_ = opacity;
}

void Layout::visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(context, parentTransform, parentOpacity);
        return;
    }
    const Size& size = getContentSize();
    // The rectangle is in the layout's own coordinates, so its own transform is applied here; the
    // base visit still gets the parent's.
    context.pushClip(parentTransform * getNodeToParentTransform(), Rect(0, 0, size.width, size.height));
    Widget::visit(context, parentTransform, parentOpacity);
    context.popClip();
}

void Layout::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    if (backgroundOpacity_ == 0) return;
    const Size& size = getContentSize();
    // Scales one opacity by the other: 128 under 128 gives 64.
    const uint8_t alpha = uint8_t(unsigned(backgroundOpacity_) * unsigned(opacity) / 255u);
    context.drawQuad(nullptr, transform, Rect(0, 0, size.width, size.height), Rect(0, 0, 1, 1),
                     Color4B(backgroundColor_.r, backgroundColor_.g, backgroundColor_.b, alpha));
}

}  // namespace engine
