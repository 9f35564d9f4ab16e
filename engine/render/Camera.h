#pragma once
// A view of the scene: a perspective (or orthographic) camera looking down +Z of its
// transform. Viewport coordinates run 0..1 across the camera's rect; screen coordinates are
// pixels from the bottom-left corner of the Screen; the z of both is the distance in front
// of the camera along its forward axis. The transform's scale is ignored.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sc {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::pair<CameraClearFlags, const char*> values[] = {
      {CameraClearFlags::Skybox, "Skybox"},
      {CameraClearFlags::SolidColor, "SolidColor"},
      {CameraClearFlags::Depth, "Depth"},
      {CameraClearFlags::Nothing, "Nothing"}};
};

class Camera : public Behaviour {
  SC_OBJECT(Camera, Behaviour)

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  // Part of the screen drawn into, in 0..1 of its width and height.
  Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
  // Cameras draw in ascending depth; later ones on top.
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);
  uint32_t cullingMask = 0xFFFFFFFFu;

  static void Reflect(Reflector<Camera>& r);

  // The enabled camera tagged "MainCamera" (the earliest enabled if several), else the first
  // enabled camera, else null.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // Width over height of pixelRect, unless set explicitly.
  float aspect() const;
  void aspect(float value) { aspectOverride_ = value; }
  void ResetAspect() { aspectOverride_ = 0.0f; }

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // OpenGL conventions (see Matrix4x4::Perspective): the view matrix flips Z so that the
  // camera looks down -Z in view space.
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point; the z of the argument is ignored.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const {
    return ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space point (x right, y up, z forward) from a viewport point.
  Vector3 ViewportToCamera(const Vector3& viewport) const;

  float aspectOverride_ = 0.0f;
};

}  // namespace sc
