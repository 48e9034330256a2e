// Filled rectangles and lines, drawn as untextured quads.
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"

namespace engine {

namespace {
// Stores shapes as they are given and turns each into one quad at draw time, so tint, opacity and
// line width apply to shapes added earlier as well. Shapes are drawn in the order they were added
// and stay until clear().
uint8_t toByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

DrawNode* DrawNode::create(float lineWidth) {
    auto* node = new DrawNode();
    if (!node->setUp()) {
        delete node;
        return nullptr;
    }
    node->lineWidth_ = lineWidth;
    node->autorelease();
    return node;
}

void DrawNode::drawSolidRect(const Vec2& corner, const Vec2& oppositeCorner, const Color4F& color) {
    shapes_.push_back(Shape{corner, oppositeCorner, color, true});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    shapes_.push_back(Shape{from, to, color, false});
}

void DrawNode::clear() {
    shapes_.clear();
}

void DrawNode::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    if (opacity == 0) return;
    const Color3B& tint = getColor();
    for (const Shape& s : shapes_) {
        // Integer division rounds down: a channel of 0.5 becomes 128, and a tint of 128 makes it
        // 128 * 128 / 255 = 64.
        Color4B c(uint8_t(toByte(s.color.r) * tint.r / 255), uint8_t(toByte(s.color.g) * tint.g / 255),
                  uint8_t(toByte(s.color.b) * tint.b / 255), uint8_t(toByte(s.color.a) * opacity / 255));
        if (c.a == 0) continue;
        if (s.filled) {
            float x0 = std::min(s.a.x, s.b.x), y0 = std::min(s.a.y, s.b.y);
            Rect r(x0, y0, std::fabs(s.b.x - s.a.x), std::fabs(s.b.y - s.a.y));
            context.drawQuad(nullptr, transform, r, Rect(0, 0, 1, 1), c);
        } else {
            // The quad lies along the x axis, centred on it, then is turned and moved to the start
            // point. From (0, 0) to (3, 4) with width 2 it spans x 0 to 5 and y -1 to 1, turned by
            // about 53 degrees.
            Vec2 d = s.b - s.a;
            float length = d.length();
            if (length <= 0) continue;
            float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
            Mat4 model = transform * Mat4::translation(Vec3(s.a.x, s.a.y, 0)) * Mat4::rotationZ(degrees);
            context.drawQuad(nullptr, model, Rect(0, -lineWidth_ / 2, length, lineWidth_), Rect(0, 0, 1, 1),
                             c);
        }
    }
}

}  // namespace engine
