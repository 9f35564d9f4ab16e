#pragma once
// A ribbon behind a moving object: after LateUpdate each frame, the object's position is
// recorded when it has moved at least minVertexDistance since the last recorded point;
// points older than `time` seconds of game time are dropped. The app draws the points from
// oldest to newest, then to the object's current position.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace sc {

struct TrailPoint {
  Vector3 position;
  float time = 0.0f;  // Time::time() when recorded
};

class TrailRenderer : public Renderer {
  SC_OBJECT(TrailRenderer, Renderer)

  float time = 5.0f;
  float minVertexDistance = 0.1f;
  float startWidth = 1.0f;  // at the object
  float endWidth = 0.0f;    // at the oldest point
  Color startColor = Color::white();
  Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
  // While false no new points are recorded (old ones still expire).
  bool emitting = true;

  static void Reflect(Reflector<TrailRenderer>& r);

  // Oldest first.
  const std::vector<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  void Clear() { points_.clear(); }

  Bounds bounds() const override;

  void OnEnable() override;
  void OnDisable() override;

  // Records and expires points for the current frame (the render pass calls it).
  void Record(float now);

 private:
  friend class RenderRegistry;
  std::vector<TrailPoint> points_;
  int trailIndex_ = -1;
};

}  // namespace sc
