#pragma once
// The flight preview of the football game: a line along the path the ball will take if it is
// kicked with the force being aimed, stepped with the ball's own mass and drag and the
// physics' gravity and step (football::PredictFlight). One per game, reachable as instance().
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/LineRenderer.h"

namespace sc {

class Rigidbody;

class DrawTrajectory : public Behaviour {
  SC_OBJECT(DrawTrajectory, Behaviour)

  Ref<LineRenderer> _lineRenderer;
  // The longest flight drawn, in physics steps.
  int maxSteps = 120;
  // The line stops this far below the launch point (the ball's radius: it is on the ground).
  float floorDrop = 0.12f;
  // Optional: the line ends where it crosses this plane (the back of the net), through the
  // object's position, across its forward axis.
  Ref<Transform> backstop;

  static void Reflect(Reflector<DrawTrajectory>& r) {
    r.Field("_lineRenderer", &DrawTrajectory::_lineRenderer)
        .Field("maxSteps", &DrawTrajectory::maxSteps)
        .Field("floorDrop", &DrawTrajectory::floorDrop)
        .Field("backstop", &DrawTrajectory::backstop);
  }

  // The preview of the running game, or null.
  static DrawTrajectory* instance();

  // `force` in world space, applied for one physics step to `body` resting at `start`.
  void UpdateTrajectory(const Vector3& force, const Rigidbody& body, const Vector3& start);
  void HideLine();
  const std::vector<Vector3>& points() const { return _linePoints; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Vector3> _linePoints;
};

}  // namespace sc
