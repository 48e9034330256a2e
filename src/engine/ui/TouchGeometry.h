// Where a touch lands on a node. Touches are points of the z = 0 plane in design coordinates;
// the default camera looks at that plane in perspective, so a node turned in 3D (a leaning map
// tag) is hit where it is seen: the ray from the eye through the touch is met with the node's
// own plane. Flat nodes at z = 0 get the plain inverse of their transform.
#pragma once

#include "engine/base/Math.h"

namespace engine {

class Node;

namespace TouchGeometry {

/// The point of the node's own plane (local z = 0), in its local coordinates, that is seen at
/// `worldPoint`; false when the plane is edge-on to the eye or behind it.
bool pointOnNodePlane(const Node* node, const Vec2& worldPoint, Vec2* local);

/// True when `worldPoint` falls on the node's content rectangle (edges count as inside).
bool containsWorldPoint(const Node* node, const Vec2& worldPoint);

/// The node's content rectangle as the default camera shows it, axis-aligned, in world
/// coordinates (what automation reports and taps at).
Rect worldRect(const Node* node);
/// The same for a rectangle of the node's own space (a skeleton's bounds, a check area).
Rect worldRect(const Node* node, const Rect& local);

}  // namespace TouchGeometry
}  // namespace engine
