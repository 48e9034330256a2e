// What a node needs to draw itself in one camera pass: the camera's view-projection, the pass's
// camera flag, the viewport of the design area in frame pixels, and helpers that project local
// geometry on the CPU into the renderer's screen-space triangles.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Renderer;
class Texture;

struct DrawContext {
    Renderer* renderer = nullptr;
    Mat4 viewProjection;
    unsigned short cameraFlag = 1;
    /// The design area (letter-boxed) in frame pixels, x right, y down.
    Rect viewport;

    /// A textured (or, with texture null, plain) quad covering `localRect` in the node's space.
    /// `uvRect` is normalised texture space. Quads turned in 3D are subdivided so the affine
    /// texturing of each piece looks perspective-correct.
    void drawQuad(Texture* texture, const Mat4& model, const Rect& localRect, const Rect& uvRect,
                  const Color4B& color, bool flipX = false, bool flipY = false);
    /// Projects a point of the node's space to frame pixels; false when behind the eye.
    bool project(const Mat4& model, const Vec3& local, Vec2* framePixel) const;
    /// Clips what follows to a rectangle of the node's space (intersected with any current clip).
    void pushClip(const Mat4& model, const Rect& localRect);
    void popClip();

private:
    /// Grid pieces along x and y for a quad with these clip-space corners (lower-left,
    /// lower-right, upper-right, upper-left).
    void chooseGrid(const Vec4* corners, int* segX, int* segY) const;
    /// The quad as two triangles with their corners' depths, for renderers that interpolate in
    /// perspective; false when part of it lies behind the eye or past a clipping plane.
    bool drawInPerspective(Texture* texture, const Vec4* corners, float u0, float u1, float vTop,
                           float vBottom, const Color4B& color);
    std::vector<Rect> clipStack_;
};

}  // namespace engine
