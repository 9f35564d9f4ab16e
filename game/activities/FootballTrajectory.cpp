/*
 * Turns the force being aimed into a drawn line: the kicked body's mass, drag and gravity go into
 * a flight prediction, the points are cut at the backstop plane if there is one, and the result
 * goes to the line renderer. The latest component to wake is the one instance() returns.
 */
#include "game/activities/FootballTrajectory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/activities/FootballFlight.h"

namespace sc {
namespace {
Ref<DrawTrajectory> g_instance;
}

DrawTrajectory* DrawTrajectory::instance() { return g_instance.get(); }

void DrawTrajectory::Awake() {
  Behaviour::Awake();
  g_instance = Ref<DrawTrajectory>(this);
  if (!_lineRenderer) _lineRenderer = Ref<LineRenderer>(GetComponent<LineRenderer>());
}

void DrawTrajectory::OnDestroy() {
  // Clears the entry just when it still points here, so a later preview that has registered itself
  // stays reachable.
  if (g_instance.get() == this) g_instance = Ref<DrawTrajectory>();
  Behaviour::OnDestroy();
}

void DrawTrajectory::UpdateTrajectory(const Vector3& force, const Rigidbody& body,
                                      const Vector3& start) {
  football::FlightSettings s;
  s.mass = body.mass();
  s.drag = body.drag();
  s.gravity = body.useGravity() ? Physics::gravity() : Vector3::zero();
  s.step = Time::fixedDeltaTime();
  _linePoints = football::PredictFlight(start, force, s, maxSteps, start.y - floorDrop);
  if (backstop) {
    Vector3 crossing;
    int step = 0;
    if (football::CrossingPoint(_linePoints, start, backstop->position(), backstop->forward(),
                                crossing, step)) {
      // Keeps the first `step` points and ends on the crossing itself. With step 3 the line
      // becomes start, points 0 to 2, crossing: five points once the start is put in front.
      _linePoints.resize(static_cast<size_t>(step));
      _linePoints.push_back(crossing);
    }
  }
  _linePoints.insert(_linePoints.begin(), start);
  if (_lineRenderer) _lineRenderer->SetPositions(_linePoints);
}

void DrawTrajectory::HideLine() {
  _linePoints.clear();
  if (_lineRenderer) _lineRenderer->positionCount(0);
}

}  // namespace sc
