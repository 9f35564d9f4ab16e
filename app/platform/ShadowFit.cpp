#include "app/platform/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace sc::app {

std::array<float, kMaxShadowCascades> CascadeSplits(const FrameCamera& camera,
                                                    const ShadowSettings& settings) {
  std::array<float, kMaxShadowCascades> splits{};
  const int count = std::clamp(settings.cascades, 0, kMaxShadowCascades);
  const float n = std::max(camera.nearClip, 0.01f);
  const float f = std::max(std::min(settings.distance, camera.farClip), n + 0.01f);
  const float blend = std::clamp(settings.splitBlend, 0.f, 1.f);
  for (int i = 1; i <= count; ++i) {
    const float t = static_cast<float>(i) / count;
    const float ratio = n * std::pow(f / n, t);
    const float even = n + (f - n) * t;
    splits[i - 1] = blend * ratio + (1 - blend) * even;
  }
  if (count > 0) splits[count - 1] = f;
  return splits;
}

namespace {

// Half the width and height of the view at view depth `d`.
Vector2 HalfSize(const FrameCamera& c, float d) {
  const float sx = 1.f / c.projection(0, 0), sy = 1.f / c.projection(1, 1);
  return c.orthographic ? Vector2(sx, sy) : Vector2(sx * d, sy * d);
}

}  // namespace

std::array<Vector3, 8> FrustumSliceCorners(const FrameCamera& c, float nearDepth, float farDepth) {
  std::array<Vector3, 8> corners;
  const float depths[2] = {nearDepth, farDepth};
  for (int k = 0; k < 2; ++k) {
    const Vector2 h = HalfSize(c, depths[k]);
    const Vector3 middle = c.position + c.forward * depths[k];
    const Vector3 r = c.right * h.x, u = c.up * h.y;
    corners[k * 4 + 0] = middle - r - u;
    corners[k * 4 + 1] = middle + r - u;
    corners[k * 4 + 2] = middle + r + u;
    corners[k * 4 + 3] = middle - r + u;
  }
  return corners;
}

Matrix4x4 LightView(Vector3 direction) {
  Vector3 f = direction.normalized();
  if (f.sqrMagnitude() < 0.5f) f = Vector3::down();
  // Any up works for a sun; the world's forward stands in when the light falls straight down.
  const Vector3 up = std::fabs(f.y) > 0.99f ? Vector3::forward() : Vector3::up();
  const Vector3 r = Vector3::Cross(up, f).normalized();
  const Vector3 u = Vector3::Cross(f, r);
  Matrix4x4 m = Matrix4x4::identity();
  const Vector3 rows[3] = {r, u, f};
  for (int row = 0; row < 3; ++row) {
    m(row, 0) = rows[row].x;
    m(row, 1) = rows[row].y;
    m(row, 2) = rows[row].z;
  }
  return m;
}

void SetCascadeDepth(ShadowCascade& c, float zNear, float zFar, int index, int count) {
  c.zNear = zNear;
  c.zFar = std::max(zFar, zNear + 0.01f);
  const float inv = 1.f / c.radius;
  Matrix4x4 p;
  p(0, 0) = inv;
  p(0, 3) = -c.centre.x * inv;
  p(1, 1) = inv;
  p(1, 3) = -c.centre.y * inv;
  p(2, 2) = 2.f / (c.zFar - c.zNear);
  p(2, 3) = -(c.zFar + c.zNear) / (c.zFar - c.zNear);
  p(3, 3) = 1;
  c.viewProjection = p * c.lightView;
  // Clip space -1..1 to this cascade's square of the map, and depth to 0..1.
  Matrix4x4 tile;
  const float across = 1.f / std::max(count, 1);
  tile(0, 0) = 0.5f * across;
  tile(0, 3) = (index + 0.5f) * across;
  tile(1, 1) = 0.5f;
  tile(1, 3) = 0.5f;
  tile(2, 2) = 0.5f;
  tile(2, 3) = 0.5f;
  tile(3, 3) = 1;
  c.sampling = tile * c.viewProjection;
}

ShadowCascade FitCascade(const FrameCamera& camera, Vector3 lightDirection, float nearDepth,
                         float farDepth, int mapSize, int index, int count) {
  ShadowCascade c;
  c.splitNear = nearDepth;
  c.splitFar = std::max(farDepth, nearDepth + 0.01f);
  // The smallest sphere around the slice has its middle on the view axis, where it is as far
  // from the near corners as from the far ones (or at an end of the slice). It depends only on
  // the slice's shape, so it moves rigidly with the camera.
  const float n = c.splitNear, f = c.splitFar;
  const float a2 = HalfSize(camera, n).sqrMagnitude(), b2 = HalfSize(camera, f).sqrMagnitude();
  const float z = std::clamp((f * f + b2 - n * n - a2) / (2 * (f - n)), n, f);
  const float radius = std::sqrt(std::max((z - n) * (z - n) + a2, (f - z) * (f - z) + b2)) * 1.001f;
  const Vector3 middle = camera.position + camera.forward * z;

  c.lightView = LightView(lightDirection);
  // A texel to spare on each side: snapping moves the box by up to half a texel.
  const int texels = std::max(mapSize, 16);
  c.texelSize = 2.f * radius / (texels - 2);
  c.radius = c.texelSize * texels * 0.5f;
  const Vector3 m = c.lightView.MultiplyPoint3x4(middle);
  c.centre = Vector2(std::round(m.x / c.texelSize) * c.texelSize,
                     std::round(m.y / c.texelSize) * c.texelSize);
  SetCascadeDepth(c, m.z - radius, m.z + radius, index, count);
  return c;
}

}  // namespace sc::app
