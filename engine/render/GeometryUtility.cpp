/*
 * Turns a camera or world-to-clip matrix into six normalised planes, then tests world-space boxes
 * against them. Compute the planes once per view and reuse them for every box.
 */
#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace sc {

FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

// Each clip-space bound -w <= x, y, z <= w is a plane row3 +/- rowN in world space.
FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  FrustumPlanes planes;
  for (int i = 0; i < 6; ++i) {
    Vector3 n(raw[i].x, raw[i].y, raw[i].z);
    const float len = n.magnitude();
    Plane p;
    p.normal = len > 0.0f ? n / len : Vector3::up();
    // Dividing w by the same length as the normal makes the plane's distances true world units,
    // which the box test needs.
    p.distance = len > 0.0f ? raw[i].w / len : raw[i].w;
    planes[static_cast<size_t>(i)] = p;
  }
  return planes;
}

bool GeometryUtility::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // Half the box's width along the normal. With normal (1,0,0) and extents (2,1,1) reach is 2,
    // so a centre at distance -1.5 stays and one at -3 is rejected.
    const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                        std::fabs(p.normal.z) * b.extents.z;
    if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace sc
