/*
 * Converts points between world, viewport and screen space for a camera, and builds its matrices
 * and picking rays. Screen conversions are layered on the viewport ones through pixelRect, and
 * viewport conversions go through camera space using the half extents from Scale. Matrices and
 * point conversions share aspect(), so an explicit aspect changes both together. Enabling and
 * disabling a camera adds it to and removes it from RenderRegistry, which main() and allCameras()
 * read.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

namespace sc {

// The aspect override is not registered, so code working through reflection doesn't see it.
void Camera::Reflect(Reflector<Camera>& r) {
  r.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() { RenderRegistry::Add(*this); }
void Camera::OnDisable() { RenderRegistry::Remove(*this); }

Camera* Camera::main() {
  const auto& cams = RenderRegistry::cameras();
  for (Camera* c : cams)
    if (c->CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::allCameras() { return RenderRegistry::cameras(); }

// Scales the normalized rect by the current screen size on every call: rect (0.5, 0, 0.5, 1) on a
// 1920 x 1080 screen gives (960, 0, 960, 1080).
Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // Zero or a negative value means no override, which is how ResetAspect returns to the measured
  // ratio.
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  Rect p = pixelRect();
  // A rect without height falls back to a square view, avoiding a division by zero.
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize;
    // orthographicSize is half the height, so size 5 at aspect 2 spans -10..10 across and -5..5
    // up.
    const float w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  // The flip applies first, then the pose: view-space (0, 0, -5) becomes 5 units ahead along
  // forward.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) *
         Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The exact reverse of cameraToWorldMatrix: the pose is undone first, then Z is flipped. The
  // flip is its own inverse. Both must change together.
  return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
         Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

// The half extents of the view at distance 1 (perspective) or at any distance (orthographic).
namespace {
struct ViewScale {
  float x, y;
};
ViewScale Scale(const Camera& c) {
  const float a = c.aspect();
  if (c.orthographic) return {c.orthographicSize * a, c.orthographicSize};
  // A 60 degree field of view gives tan(30) = 0.577 for y, and 1.155 for x at aspect 2.
  const float t = std::tan(0.5f * c.fieldOfView * Mathf::Deg2Rad);
  return {t * a, t};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform* t = transform();
  const Vector3 c = Quaternion::Inverse(t->rotation()) * (world - t->position());
  const ViewScale s = Scale(*this);
  // Perspective extents grow with distance: at 60 degrees and z = 10 the half height is 5.77, so y
  // = 2.89 maps to 0.75. Behind the camera z is negative, which mirrors x and y; callers can tell
  // by the returned z.
  const float depthScale = orthographic ? 1.0f : c.z;
  return Vector3(0.5f + 0.5f * c.x / (s.x * depthScale), 0.5f + 0.5f * c.y / (s.y * depthScale),
                 c.z);
}

// Undoes the scaling in WorldToViewportPoint, so the two must stay in step. In perspective a z of
// 0 collapses every viewport point onto the camera position.
Vector3 Camera::ViewportToCamera(const Vector3& v) const {
  const ViewScale s = Scale(*this);
  const float depthScale = orthographic ? 1.0f : v.z;
  return Vector3((v.x * 2.0f - 1.0f) * s.x * depthScale, (v.y * 2.0f - 1.0f) * s.y * depthScale,
                 v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Rect p = pixelRect();
  return Vector3(p.x + v.x * p.width, p.y + v.y * p.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect p = pixelRect();
  // An empty rect yields 0 on that axis instead of dividing by zero.
  return Vector3(p.width != 0.0f ? (s.x - p.x) / p.width : 0.0f,
                 p.height != 0.0f ? (s.y - p.y) / p.height : 0.0f, s.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Transform* t = transform();
  // The near distance replaces the argument's z, so the perspective point stays off the camera
  // position and the subtraction below has a direction.
  const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
  // Orthographic rays are parallel; only their origins differ.
  if (orthographic) return Ray(onNear, t->forward());
  return Ray(onNear, onNear - t->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace sc
