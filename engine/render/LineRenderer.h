#pragma once
// A polyline the app draws as a camera-facing strip, width and colour interpolated from the
// first point to the last.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace sc {

class LineRenderer : public Renderer {
  SC_OBJECT(LineRenderer, Renderer)

  std::vector<Vector3> positions;
  // Points in world space; otherwise in the object's space.
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  static void Reflect(Reflector<LineRenderer>& r);

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin.
  void positionCount(int count);
  // Indices outside the list are an error and change nothing.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  // A point in world space whatever useWorldSpace says.
  Vector3 GetWorldPosition(int index) const;

  Bounds bounds() const override;
  Bounds localBounds() const override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int lineIndex_ = -1;
};

}  // namespace sc
