// The drawing backend: textures, fonts and screen-space textured triangles. Nodes project
// their geometry on the CPU (DrawContext) and hand triangles in frame pixels to the renderer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class Font;
class Texture;

/// A vertex in frame pixels (x right, y down), texture coordinates 0..1, colour premultiplied
/// by nothing: plain RGBA. `q` is 1 / depth (the clip-space w) for renderers that interpolate
/// texture coordinates in perspective (drawsPerspective); 1 for flat geometry.
struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
    float q = 1;
};

/// The smallest upright rectangle holding the positions of `count` vertices.
inline Rect boundsOf(const Vertex* vertices, size_t count) {
    if (count == 0) return Rect();
    float x0 = vertices[0].x, y0 = vertices[0].y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].x);
        y0 = std::min(y0, vertices[i].y);
        x1 = std::max(x1, vertices[i].x);
        y1 = std::max(y1, vertices[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Cached by full path; null (reported once) when the file cannot be read. A picture may
    /// still be loading on another thread (its size is known); it is in before it is first drawn.
    virtual Texture* getTexture(const std::string& fullPath) = 0;
    /// A new texture from RGBA8 pixels, returned autoreleased.
    virtual Texture* createTexture(const uint8_t* rgba, int width, int height) = 0;
    /// Cached by full path and pixel size; null (reported once) when the face cannot be read.
    virtual Font* getFont(const std::string& fullPath, int pixelSize) = 0;
    virtual void purgeCaches() = 0;
    /// Once a frame, before it is drawn: pictures read on other threads since the last frame
    /// become textures, so that drawing them later need not wait.
    virtual void takeFinishedPictures() {}
    /// Another scene is shown: textures used by neither it nor the scene before may be released.
    virtual void sceneShown() {}

    /// The size of the drawing target in pixels (the frame).
    virtual Size getOutputSize() const = 0;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    /// `texture` null draws untextured triangles.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    /// Clipping rectangle in frame pixels (x right, y down); null clears it.
    virtual void setClipRect(const Rect* framePixels) = 0;
    virtual void endFrame() = 0;
    /// Writes the last drawn frame as a PNG.
    virtual bool saveScreenshot(const std::string& path) = 0;

    /// While set, frames are walked and projected as usual but no pixel is filled: headless runs
    /// that only want the game's state skip the cost of rasterising. A frame whose pixels are
    /// wanted is drawn again with it cleared (captureFrame).
    virtual void setDiscardPixels(bool /*discard*/) {}
    /// Whether triangles whose corners have different `q` are drawn perspective-correct; the
    /// others get quads turned in 3D cut into pieces fine enough to look right.
    virtual bool drawsPerspective() const { return false; }
    virtual bool isDiscardingPixels() const { return false; }

    /// Whether the last frame drawn is still on the target, so that the next one may redraw only
    /// the part that changed (setDamage). Targets that redraw everything say false.
    virtual bool keepsLastFrame() const { return false; }
    /// Limits the next frame (its clear, its triangles and its showing) to the `count` rectangles
    /// at `parts` (frame pixels, not overlapping), which the caller knows to hold every change;
    /// null for the whole frame.
    virtual void setDamage(const Rect* /*parts*/, int /*count*/) {}
};

}  // namespace engine
