// A sized container widget: its content size is set, not taken from its children, and it can
// clip what its children draw (and where they take touches) to its own area. Its anchor is the
// bottom left corner, so its position is where that corner stands.
#pragma once

#include "engine/ui/Widget.h"

namespace engine {

class Layout : public Widget {
public:
    ENGINE_CREATE_FUNC(Layout)

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    /// A filled background over the whole area; opacity 0 (the default) draws none.
    void setBackGroundColor(const Color3B& color, uint8_t opacity = 255);
    uint8_t getBackGroundOpacity() const { return backgroundOpacity_; }

    void visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) override;
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

protected:
    Layout() = default;
    bool setUp() override;
    std::string controlKind() const override { return "layout"; }

private:
    bool clipping_ = false;
    Color3B backgroundColor_;
    uint8_t backgroundOpacity_ = 0;
};

}  // namespace engine
