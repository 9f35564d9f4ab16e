#include "engine/packages/vehicles/AIDriver.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"

namespace sc {
namespace {

constexpr float kMsToKmh = 3.6f;
// How many waypoints ahead the driver looks for corners.
constexpr int kLookAhead = 4;
constexpr float kArrivalSpeed = 15.f;  // km/h at the last waypoint of an open route
constexpr float kStuckTime = 2.f;      // s of full gas without moving that count as stuck
constexpr float kBackOffTime = 1.5f;   // s of reversing to get free

Vector3 Flat(const Vector3& v) { return {v.x, 0.f, v.z}; }

}  // namespace

void AIDriver::Awake() {
  car_ = GetComponent<VehicleController>();
  if (car_) car_->driver_ = this;
}

VehicleController* AIDriver::car() const {
  return car_ ? car_.get() : GetComponent<VehicleController>();
}

void AIDriver::SetRoute(WaypointContainer* route) {
  waypoints = route;
  current_ = 0;
  completed_ = false;
  stuckFor_ = backingOff_ = 0.f;
}

float AIDriver::CornerSpeed(float angle, float maximumSpeed, float minimumCornerSpeed) {
  const float t = Mathf::Clamp01(angle / 90.f);
  return Mathf::Min(maximumSpeed, Mathf::Lerp(maximumSpeed, minimumCornerSpeed, t));
}

void AIDriver::Stop(VehicleController& car) {
  car.gasInput = 0.f;
  car.steerInput = 0.f;
  // Brake while rolling; at a standstill the handbrake holds (a held brake would reverse).
  const bool rolling = car.forwardSpeed() > 1.f;
  car.brakeInput = rolling ? 1.f : 0.f;
  car.handbrakeInput = rolling ? 0.f : 1.f;
  targetSpeed_ = 0.f;
}

void AIDriver::Drive(VehicleController& car) {
  WaypointContainer* route = waypoints.get();
  if (!route || completed_) {
    Stop(car);
    return;
  }
  route->GetPoints(points_);
  const std::vector<Vector3>& points = points_;
  const int n = static_cast<int>(points.size());
  if (n == 0) {
    Stop(car);
    return;
  }
  if (current_ >= n) current_ = 0;
  Transform* t = car.transform();
  const Vector3 pos = t->position();

  // Reached, or missed narrowly: the car is close and already beyond it along the way in.
  for (int guard = 0; guard < n; ++guard) {
    const Vector3 wp = points[static_cast<size_t>(current_)];
    const Vector3 toWp = Flat(wp - pos);
    bool reached = toWp.magnitude() < waypointRadius;
    if (!reached && current_ > 0) {
      const Vector3 in = Flat(wp - points[static_cast<size_t>(current_ - 1)]);
      reached = toWp.magnitude() < waypointRadius * 3.f && Vector3::Dot(toWp, in) < 0.f;
    }
    if (!reached) break;
    if (++current_ >= n) {
      if (loop) {
        current_ = 0;
        onComplete.Invoke();
      } else {
        completed_ = true;
        current_ = n - 1;
        Stop(car);
        onComplete.Invoke();
        return;
      }
    }
  }

  const Vector3 target = points[static_cast<size_t>(current_)];
  const Vector3 local = t->InverseTransformPoint(target);
  const float heading = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  const float steer = Mathf::Clamp(heading / Mathf::Max(car.maxSteerAngle, 1.f), -1.f, 1.f);

  // Pushing against something without moving: back off for a moment, steering the other way
  // (a held brake at a standstill reverses), then try again.
  const float dt = Time::deltaTime();
  if (backingOff_ > 0.f) {
    backingOff_ -= dt;
    car.gasInput = 0.f;
    car.brakeInput = 1.f;
    car.handbrakeInput = 0.f;
    car.steerInput = -steer;
    return;
  }
  stuckFor_ = car.gasInput > 0.5f && car.speed() < 2.f ? stuckFor_ + dt : 0.f;
  if (stuckFor_ > kStuckTime) {
    stuckFor_ = 0.f;
    backingOff_ = kBackOffTime;
  }
  car.steerInput = steer;

  // The slowest speed any corner ahead allows from here, given how far it is; the last
  // waypoint of an open route is taken at arrival speed.
  float desired = maximumSpeed;
  float distance = 0.f;
  Vector3 prev = pos;
  for (int k = 0; k < kLookAhead; ++k) {
    const int j = current_ + k;
    if (!loop && j >= n) break;
    const Vector3 here = points[static_cast<size_t>(j % n)];
    distance += Flat(here - prev).magnitude();
    const bool last = !loop && j == n - 1;
    float corner = kArrivalSpeed;
    if (!last) {
      const Vector3 next = points[static_cast<size_t>((j + 1) % n)];
      corner = CornerSpeed(Vector3::Angle(Flat(here - prev), Flat(next - here)), maximumSpeed,
                           minimumCornerSpeed);
    }
    // The car turns for the next waypoint once within waypointRadius: be slow by then.
    const float cornerMs = corner / kMsToKmh;
    const float room = Mathf::Max(distance - waypointRadius, 0.f);
    desired = Mathf::Min(
        desired, std::sqrt(cornerMs * cornerMs + 2.f * brakingDeceleration * room) * kMsToKmh);
    if (last) break;
    prev = here;
  }
  // Sharp steering needs a slower car whatever the plan says.
  desired *= Mathf::Lerp(1.f, 0.6f, Mathf::Abs(car.steerInput));
  targetSpeed_ = desired;

  const float kmh = car.forwardSpeed() * kMsToKmh;
  const float error = desired - kmh;
  car.handbrakeInput = 0.f;
  if (error > 0.f) {
    car.gasInput = Mathf::Clamp01(error / 10.f);
    car.brakeInput = 0.f;
  } else if (error < -4.f && kmh > 4.f) {
    car.gasInput = 0.f;
    car.brakeInput = Mathf::Clamp01(-error / 20.f);
  } else {
    car.gasInput = 0.f;
    car.brakeInput = 0.f;
  }
}

}  // namespace sc
