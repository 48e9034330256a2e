// The letter-box arithmetic shared by every view backend.
#include "engine/window/View.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps the surface attributes shared by all views, and maps frame pixels to design points. A
// change of either size goes through updateScale(); the viewport and the touch conversion are then
// computed from the stored scale.
SurfaceAttributes gSurfaceAttributes;
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    gSurfaceAttributes = attributes;
}

SurfaceAttributes View::getSurfaceAttributes() {
    return gSurfaceAttributes;
}

void View::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    // SHOW_ALL is the only policy: the whole design area stays visible.
    if (width > 0 && height > 0) designSize_ = Size(width, height);
    updateScale();
}

void View::updateScale() {
    // An empty size gives scale 1, which keeps frameToDesign() from dividing by zero.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        scale_ = 1;
        return;
    }
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

Rect View::getViewportRect() const {
    float w = designSize_.width * scale_;
    float h = designSize_.height * scale_;
    // A 1920 x 1200 frame with a 960 x 540 design has scale 2 and a 1920 x 1080 area, leaving bars
    // of 60 above and below.
    return Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Vec2 View::frameToDesign(const Vec2& framePixel) const {
    Rect vp = getViewportRect();
    float x = (framePixel.x - vp.origin.x) / scale_;
    float yDown = (framePixel.y - vp.origin.y) / scale_;
    return Vec2(x, designSize_.height - yDown);
}

}  // namespace engine
