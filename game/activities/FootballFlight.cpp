/*
 * Steps a kicked ball's flight into a list of points and finds where such a list crosses a plane.
 * CrossingPoint needs the same start that PredictFlight was given, because the list begins after
 * the first step.
 */
#include "game/activities/FootballFlight.h"

#include <algorithm>

namespace sc::football {

// A force of 405 on mass 1 over a 0.02 s step gives 8.1 units per second. A mass of zero or less
// counts as 1.
Vector3 KickVelocity(const Vector3& force, const FlightSettings& s) {
  const float mass = s.mass > 0 ? s.mass : 1.f;
  return force * (s.step / mass);
}

std::vector<Vector3> PredictFlight(const Vector3& start, const Vector3& force,
                                   const FlightSettings& s, int maxSteps, float floorY) {
  std::vector<Vector3> points;
  if (maxSteps <= 0 || s.step <= 0) return points;
  points.reserve(static_cast<size_t>(maxSteps));
  const float keep = 1.f / (1.f + std::max(0.f, s.drag) * s.step);
  Vector3 v = Vector3::zero();
  Vector3 x = start;
  for (int i = 0; i < maxSteps; ++i) {
    v = v * keep + s.gravity * s.step;
    if (i == 0) v += KickVelocity(force, s);
    x += v * s.step;
    points.push_back(x);
    if (x.y < floorY) break;
  }
  return points;
}

bool CrossingPoint(const std::vector<Vector3>& flight, const Vector3& start,
                   const Vector3& planePoint, const Vector3& planeNormal, Vector3& crossing,
                   int& stepIndex) {
  Vector3 prev = start;
  float prevSide = Vector3::Dot(prev - planePoint, planeNormal);
  for (size_t i = 0; i < flight.size(); ++i) {
    const float side = Vector3::Dot(flight[i] - planePoint, planeNormal);
    // Only a pass from the negative side counts, which also keeps the divisor from being zero.
    // Sides of -1 and 3 give t = 0.25.
    if (prevSide < 0 && side >= 0) {
      const float t = prevSide / (prevSide - side);
      crossing = prev + (flight[i] - prev) * t;
      stepIndex = static_cast<int>(i);
      return true;
    }
    prev = flight[i];
    prevSide = side;
  }
  return false;
}

}  // namespace sc::football
