// Ray and plane maths for touches on nodes seen through the default camera.
#include "engine/ui/TouchGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace TouchGeometry {

namespace {

// The default camera's eye in world coordinates; false when no eye distance is known,
// in which case touches fall straight down the z axis.
bool eyePosition(Vec3* eye) {
    Director* director = Director::getInstance();
    float zEye = director->getZEye();
    if (!(zEye > 0)) return false;
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    *eye = Vec3(origin.x + visible.width / 2, origin.y + visible.height / 2, zEye);
    return true;
}

float det3(const Vec3& a, const Vec3& b, const Vec3& c) {
    return a.dot(b.cross(c));
}

}  // namespace

bool pointOnNodePlane(const Node* node, const Vec2& worldPoint, Vec2* local) {
    const Mat4 m = node->getNodeToWorldTransform();
    const Vec3 a(m.m[0], m.m[1], m.m[2]);     // image of local +x
    const Vec3 b(m.m[4], m.m[5], m.m[6]);     // image of local +y
    const Vec3 t(m.m[12], m.m[13], m.m[14]);  // image of the local origin
    Vec3 eye;
    Vec3 dir(0, 0, -1);
    Vec3 start(worldPoint.x, worldPoint.y, 0);
    const bool perspective = eyePosition(&eye);
    if (perspective) {
        start = eye;
        dir = Vec3(worldPoint.x, worldPoint.y, 0) - eye;
    }
    // Solve t + u a + v b = start + s dir for (u, v, s).
    const Vec3 negDir = dir * -1.0f;
    const Vec3 rhs = start - t;
    const float d = det3(a, b, negDir);
    if (std::fabs(d) < 1e-9f) return false;
    const float u = det3(rhs, b, negDir) / d;
    const float v = det3(a, rhs, negDir) / d;
    const float s = det3(a, b, rhs) / d;
    if (perspective && s <= 0) return false;
    *local = Vec2(u, v);
    return true;
}

bool containsWorldPoint(const Node* node, const Vec2& worldPoint) {
    Vec2 local;
    if (!pointOnNodePlane(node, worldPoint, &local)) return false;
    const Size& size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

Rect worldRect(const Node* node) {
    const Size& size = node->getContentSize();
    return worldRect(node, Rect(0, 0, size.width, size.height));
}

Rect worldRect(const Node* node, const Rect& local) {
    const Mat4 m = node->getNodeToWorldTransform();
    const Vec3 corners[4] = {
        Vec3(local.getMinX(), local.getMinY(), 0), Vec3(local.getMaxX(), local.getMinY(), 0),
        Vec3(local.getMinX(), local.getMaxY(), 0), Vec3(local.getMaxX(), local.getMaxY(), 0)};
    Vec3 eye;
    const bool perspective = eyePosition(&eye);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const Vec3& corner : corners) {
        Vec3 q = m.transformPoint(corner);
        Vec2 p(q.x, q.y);
        if (perspective) {
            const float depth = eye.z - q.z;
            if (depth <= 0) continue;
            const float s = eye.z / depth;
            p = Vec2(eye.x + (q.x - eye.x) * s, eye.y + (q.y - eye.y) * s);
        }
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace TouchGeometry
}  // namespace engine
