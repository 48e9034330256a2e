// A picture that a widget draws as itself (not as a child), stretched over the widget's size:
// the looks of buttons, check boxes and image views.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class DrawContext;
class Sprite;

class WidgetImage {
public:
    WidgetImage();
    ~WidgetImage();
    WidgetImage(const WidgetImage&) = delete;
    WidgetImage& operator=(const WidgetImage&) = delete;

    /// Replaces the picture; an empty file name leaves none. A missing file leaves a picture
    /// without a texture (reported by the sprite), which has no size and draws nothing.
    void load(const std::string& file);
    /// True when there is a texture to draw.
    bool isDrawable() const;
    /// The picture's own size in pixels (zero without one).
    Size getSize() const;
    /// Draws the picture scaled to fill `size` from the widget's origin.
    void draw(DrawContext& context, const Mat4& transform, const Size& size, const Color3B& tint,
              uint8_t opacity, bool flippedX = false);

private:
    RefPtr<Sprite> sprite_;
};

}  // namespace engine
