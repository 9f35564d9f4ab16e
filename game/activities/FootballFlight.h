#pragma once
// The flight of a kicked ball, stepped exactly as the physics steps a free body: each fixed
// step the velocity is first divided by (1 + drag x dt), then gravity (and, on the first step,
// the kick's force) adds its change, then the position moves by the new velocity x dt. The
// preview line and the goalkeeper both read the flight from here, so what the player sees
// drawn is where the ball goes until it touches something.
#include <vector>

#include "engine/math/Math.h"

namespace sc::football {

struct FlightSettings {
  float mass = 1.f;
  float drag = 0.f;
  Vector3 gravity{0, -9.81f, 0};
  float step = 0.02f;
};

// The velocity change of a force applied for one fixed step to a body at rest.
Vector3 KickVelocity(const Vector3& force, const FlightSettings& s);

// Positions after each fixed step of a body at `start`, at rest, given `force` (world space)
// for its first step: at most `maxSteps` points, ending with the first point below `floorY`
// (that point included, so the line reaches the ground).
std::vector<Vector3> PredictFlight(const Vector3& start, const Vector3& force,
                                   const FlightSettings& s, int maxSteps, float floorY);

// Where the flight from PredictFlight first crosses the plane through `planePoint` with normal
// `planeNormal` (heading along it), interpolated between steps; false when it never does.
bool CrossingPoint(const std::vector<Vector3>& flight, const Vector3& start,
                   const Vector3& planePoint, const Vector3& planeNormal, Vector3& crossing,
                   int& stepIndex);

}  // namespace sc::football
