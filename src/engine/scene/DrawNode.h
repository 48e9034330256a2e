// Filled rectangles (and lines) in float RGBA. The node's opacity scales the fill; draw nodes
// never take touches.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create(float lineWidth = 2.0f);

    /// A filled rectangle between two corners given in any order.
    void drawSolidRect(const Vec2& corner, const Vec2& oppositeCorner, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void clear();
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }

    struct Shape {
        Vec2 a, b;
        Color4F color;
        bool filled;
    };
    const std::vector<Shape>& getShapes() const { return shapes_; }

    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

protected:
    DrawNode() = default;

private:
    float lineWidth_ = 2.0f;
    std::vector<Shape> shapes_;
};

}  // namespace engine
