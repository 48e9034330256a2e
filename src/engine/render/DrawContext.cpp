// CPU projection of node geometry into frame-pixel triangles, and the clip stack.
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Affine texturing of a quad turned in 3D bends straight lines of the picture (a floor's board
// joints zig-zag at the triangles' diagonals). Cut into pieces, each piece's error is about its
// size on screen times the depth change across it, over four; the grid is refined until that
// stays under half a pixel, within a cap.
constexpr int kMaxGridSegments = 64;
constexpr float kMaxErrorPixels = 0.5f;
constexpr float kMinW = 1e-4f;

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool hasArea(const Rect& r) {
    return r.size.width > 0 && r.size.height > 0;
}

float relativeChange(float a, float b) {
    return std::fabs(a - b) / std::min(a, b);
}
}  // namespace

void DrawContext::chooseGrid(const Vec4* corners, int* segX, int* segY) const {
    *segX = *segY = 1;
    float minW = corners[0].w;
    for (int i = 1; i < 4; ++i) minW = std::min(minW, corners[i].w);
    if (minW <= kMinW) {
        // Reaches behind the eye: a fine grid, whose cells there are dropped.
        *segX = *segY = kMaxGridSegments / 2;
        return;
    }
    // Depth change along each direction (corners: lower-left, lower-right, upper-right, upper-left).
    float depthX =
        std::max(relativeChange(corners[0].w, corners[1].w), relativeChange(corners[3].w, corners[2].w));
    float depthY =
        std::max(relativeChange(corners[0].w, corners[3].w), relativeChange(corners[1].w, corners[2].w));
    if (depthX < 1e-4f && depthY < 1e-4f) return;  // square to the line of sight: affine is exact
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i].x = (corners[i].x / corners[i].w + 1) / 2 * viewport.size.width;
        p[i].y = (1 - corners[i].y / corners[i].w) / 2 * viewport.size.height;
    }
    float sizeX = std::max(p[0].distance(p[1]), p[3].distance(p[2]));
    float sizeY = std::max(p[0].distance(p[3]), p[1].distance(p[2]));
    auto error = [&](int nx, int ny) {
        return std::max(sizeX / nx, sizeY / ny) * (depthX / nx + depthY / ny) / 4;
    };
    int nx = 1, ny = 1;
    while (error(nx, ny) > kMaxErrorPixels) {
        bool canX = nx < kMaxGridSegments, canY = ny < kMaxGridSegments;
        if (!canX && !canY) break;
        if (canX && (!canY || error(nx * 2, ny) < error(nx, ny * 2))) {
            nx *= 2;
        } else {
            ny *= 2;
        }
    }
    *segX = nx;
    *segY = ny;
}

bool DrawContext::project(const Mat4& model, const Vec3& local, Vec2* framePixel) const {
    Mat4 mvp = viewProjection * model;
    Vec4 clip = mvp.transformVec4(Vec4{local.x, local.y, local.z, 1});
    if (clip.w <= kMinW) return false;
    if (framePixel) {
        float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
        framePixel->x = viewport.getMinX() + (ndcX + 1) / 2 * viewport.size.width;
        framePixel->y = viewport.getMinY() + (1 - ndcY) / 2 * viewport.size.height;
    }
    return true;
}

void DrawContext::drawQuad(Texture* texture, const Mat4& model, const Rect& localRect, const Rect& uvRect,
                           const Color4B& color, bool flipX, bool flipY) {
    if (!renderer || color.a == 0) return;
    if (localRect.size.width == 0 || localRect.size.height == 0) return;
    // An empty clip means nothing shows; backends disagree on what an empty clip rectangle does.
    if (!clipStack_.empty() && !hasArea(clipStack_.back())) return;
    const Mat4 mvp = viewProjection * model;

    // Texture v grows downwards while local y grows upwards: the top edge takes the smaller v.
    float u0 = uvRect.getMinX(), u1 = uvRect.getMaxX();
    float vTop = uvRect.getMinY(), vBottom = uvRect.getMaxY();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);

    auto clipOf = [&](float x, float y) { return mvp.transformVec4(Vec4{x, y, 0, 1}); };
    const float x0 = localRect.getMinX(), x1 = localRect.getMaxX();
    const float y0 = localRect.getMinY(), y1 = localRect.getMaxY();
    const Vec4 corners[4] = {clipOf(x0, y0), clipOf(x1, y0), clipOf(x1, y1), clipOf(x0, y1)};

    // Whole quad outside the near or the far plane: nothing to draw.
    bool allNear = true, allFar = true;
    float maxW = corners[0].w;
    for (const Vec4& c : corners) {
        allNear = allNear && c.z < -c.w;
        allFar = allFar && c.z > c.w;
        maxW = std::max(maxW, c.w);
    }
    if (allNear || allFar || maxW <= kMinW) return;

    int segX = 1, segY = 1;
    chooseGrid(corners, &segX, &segY);
    if ((segX > 1 || segY > 1) && renderer->drawsPerspective() &&
        drawInPerspective(texture, corners, u0, u1, vTop, vBottom, color))
        return;
    const int side = segX + 1;
    const int rows = segY + 1;
    // Every label's glyph and every sprite comes here each frame: the grid's buffers are reused.
    thread_local std::vector<Vertex> vertices;
    thread_local std::vector<bool> usable;
    thread_local std::vector<float> depth;
    thread_local std::vector<int> indices;
    vertices.resize(size_t(side) * rows);
    usable.resize(vertices.size());
    depth.resize(vertices.size());
    for (int j = 0; j < rows; ++j) {
        float fy = float(j) / segY;
        for (int i = 0; i < side; ++i) {
            float fx = float(i) / segX;
            // A single cell's points are the corners already projected.
            const bool corner = segX == 1 && segY == 1;
            Vec4 c = corner ? corners[j == 0 ? i : 3 - i] : clipOf(x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy);
            size_t k = size_t(j) * side + i;
            usable[k] = c.w > kMinW;
            depth[k] = c.w > kMinW ? c.z / c.w : 0;
            Vertex& v = vertices[k];
            float w = usable[k] ? c.w : 1;
            v.x = viewport.getMinX() + (c.x / w + 1) / 2 * viewport.size.width;
            v.y = viewport.getMinY() + (1 - c.y / w) / 2 * viewport.size.height;
            v.u = u0 + (u1 - u0) * fx;
            v.v = vBottom + (vTop - vBottom) * fy;
            v.r = color.r;
            v.g = color.g;
            v.b = color.b;
            v.a = color.a;
        }
    }
    indices.clear();
    for (int j = 0; j < segY; ++j) {
        for (int i = 0; i < segX; ++i) {
            int a = j * side + i, b = a + 1, c = a + side + 1, d = a + side;
            if (!usable[a] || !usable[b] || !usable[c] || !usable[d]) continue;
            // Cells wholly past the far plane or in front of the near plane are left out.
            bool far = depth[a] > 1 && depth[b] > 1 && depth[c] > 1 && depth[d] > 1;
            bool near = depth[a] < -1 && depth[b] < -1 && depth[c] < -1 && depth[d] < -1;
            if (far || near) continue;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    if (indices.empty()) return;
    renderer->drawTriangles(texture, vertices.data(), int(vertices.size()), indices.data(),
                            int(indices.size()));
}

bool DrawContext::drawInPerspective(Texture* texture, const Vec4* corners, float u0, float u1, float vTop,
                                    float vBottom, const Color4B& color) {
    // All of it in front of the eye and between the near and far planes: nothing to cut away.
    for (int i = 0; i < 4; ++i)
        if (corners[i].w <= kMinW || std::fabs(corners[i].z) > corners[i].w) return false;
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {vBottom, vBottom, vTop, vTop};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vec4& c = corners[i];
        Vertex& v = quad[i];
        v.x = viewport.getMinX() + (c.x / c.w + 1) / 2 * viewport.size.width;
        v.y = viewport.getMinY() + (1 - c.y / c.w) / 2 * viewport.size.height;
        v.u = us[i];
        v.v = vs[i];
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
        v.q = 1 / c.w;
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->drawTriangles(texture, quad, 4, indices, 6);
    return true;
}

void DrawContext::pushClip(const Mat4& model, const Rect& localRect) {
    const Vec3 corners[4] = {
        Vec3(localRect.getMinX(), localRect.getMinY(), 0), Vec3(localRect.getMaxX(), localRect.getMinY(), 0),
        Vec3(localRect.getMaxX(), localRect.getMaxY(), 0), Vec3(localRect.getMinX(), localRect.getMaxY(), 0)};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const Vec3& corner : corners) {
        Vec2 p;
        if (!project(model, corner, &p)) continue;
        minX = any ? std::min(minX, p.x) : p.x;
        maxX = any ? std::max(maxX, p.x) : p.x;
        minY = any ? std::min(minY, p.y) : p.y;
        maxY = any ? std::max(maxY, p.y) : p.y;
        any = true;
    }
    Rect clip = any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
    if (!clipStack_.empty()) {
        clip = intersect(clip, clipStack_.back());
    } else if (hasArea(viewport)) {
        clip = intersect(clip, viewport);
    }
    clipStack_.push_back(clip);
    if (renderer) renderer->setClipRect(&clipStack_.back());
}

void DrawContext::popClip() {
    if (clipStack_.empty()) return;
    clipStack_.pop_back();
    if (!renderer) return;
    if (!clipStack_.empty()) {
        renderer->setClipRect(&clipStack_.back());
    } else if (hasArea(viewport)) {
        renderer->setClipRect(&viewport);
    } else {
        renderer->setClipRect(nullptr);
    }
}

}  // namespace engine
