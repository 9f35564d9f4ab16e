#pragma once
// Drives its car (the VehicleController on the same object) along a waypoint route: steers at
// the current waypoint, keeps to maximumSpeed, and brakes ahead of corners so as to take each at
// a speed that falls with the corner's angle. At the last waypoint it runs onComplete once and
// brings the car to a stop (or, with loop, runs onComplete at the end of every lap and goes
// round again). A car stuck against an obstacle backs off and tries again. It drives only while
// its car has control; the car calls Drive each physics step.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflector.h"
#include "engine/packages/vehicles/WaypointContainer.h"

namespace sc {

class VehicleController;

class AIDriver : public Behaviour {
  SC_OBJECT(AIDriver, Behaviour)

  Ref<WaypointContainer> waypoints;
  float maximumSpeed = 100.f;       // km/h
  float minimumCornerSpeed = 30.f;  // km/h, for a right-angle corner or sharper
  float brakingDeceleration = 6.f;  // m/s^2 the driver plans its braking with
  float waypointRadius = 6.f;       // m: a waypoint counts as reached this close
  bool loop = false;
  Event<> onComplete;

  static void Reflect(Reflector<AIDriver>& r) {
    r.Field("waypoints", &AIDriver::waypoints)
        .Field("maximumSpeed", &AIDriver::maximumSpeed)
        .Field("minimumCornerSpeed", &AIDriver::minimumCornerSpeed)
        .Field("brakingDeceleration", &AIDriver::brakingDeceleration)
        .Field("waypointRadius", &AIDriver::waypointRadius)
        .Field("loop", &AIDriver::loop)
        .Field("onComplete", &AIDriver::onComplete)
        .Method("SetRoute", &AIDriver::SetRoute);
  }

  // Follows `route` from its first waypoint (a finished route starts again).
  void SetRoute(WaypointContainer* route);
  int currentWaypoint() const { return current_; }
  bool completed() const { return completed_; }
  // The speed (km/h) the driver aimed for in its last step.
  float targetSpeed() const { return targetSpeed_; }
  VehicleController* car() const;

  void Awake() override;
  // Writes the car's inputs for this physics step.
  void Drive(VehicleController& car);

  // The speed (km/h) a driver with the given limits may take a corner turning `angle` degrees.
  static float CornerSpeed(float angle, float maximumSpeed, float minimumCornerSpeed);

 private:
  void Stop(VehicleController& car);

  Ref<VehicleController> car_;
  std::vector<Vector3> points_;  // the route's points, refreshed each step (waypoints may move)
  int current_ = 0;
  bool completed_ = false;
  float targetSpeed_ = 0.f;
  float stuckFor_ = 0.f;    // s of gas without getting anywhere
  float backingOff_ = 0.f;  // s left of reversing out
};

}  // namespace sc
