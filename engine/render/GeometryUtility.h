#pragma once
// View-frustum tests for culling: six planes whose normals point into the frustum, in the
// order left, right, bottom, top, near, far.
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace sc {

class Camera;

using FrustumPlanes = std::array<Plane, 6>;

class GeometryUtility {
 public:
  static FrustumPlanes CalculateFrustumPlanes(const Camera& camera);
  // From a world-to-clip matrix (projection * view) with OpenGL clip space.
  static FrustumPlanes CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
  // True when the box is inside or crosses the frustum. Conservative: a box near a corner,
  // outside but not behind any single plane, also counts as visible.
  static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
};

}  // namespace sc
