#pragma once
// A car on Bullet's ray-cast vehicle: a Rigidbody chassis (with its colliders) and four
// WheelColliders as wheel data (position, radius, suspension, grip). Engine torque goes through
// the current gear to the driven wheels, brakes act on all four, the front wheels steer, a
// limiter holds the top speed and down force presses the car onto the road with speed.
//
// Inputs are 0..1 (steer -1..1) and are written, each physics step, by whoever drives: the
// car's AIDriver when it has an enabled one, else the player's axes and pedals when this is the
// vehicle system's active player vehicle, else code (traffic, cutscenes). Values out of range
// are clamped when used (a brake input of 100 is a full brake). Without control (canControl
// false) nobody drives: there is no gas and the handbrake holds the car, while a brake set from
// code still acts. A killed engine gives no torque; brakes and steering keep working.
//
// The wheels' positions and suspension, grip and size are read when the car's body enters the
// physics world (and whenever the body is rebuilt); the other settings apply every step.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

class AIDriver;
class Rigidbody;

namespace detail {
struct VehiclePhysics;
}

// One gear: its torque multiplier and the speed (km/h) up to which it is used.
struct Gear {
  float ratio = 1.f;
  float maxSpeed = 60.f;
  static void Reflect(Reflector<Gear>& r) {
    r.Field("ratio", &Gear::ratio).Field("maxSpeed", &Gear::maxSpeed);
  }
};

class VehicleController : public Behaviour {
  SC_OBJECT(VehicleController, Behaviour)

  enum class DriveType { FWD, RWD, AWD };

  Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  // Optional visible wheels, placed on the simulated wheels each step (FL, FR, RL, RR).
  std::vector<Ref<Transform>> wheelModels;

  DriveType driveType = DriveType::RWD;
  float maxEngineTorque = 1200.f;    // N m at the wheels in a gear of ratio 1, all driven wheels
  float brakeTorque = 1500.f;        // N m per wheel at full brake
  float engineBrakeTorque = 150.f;   // N m per driven wheel when coasting
  float maxSteerAngle = 35.f;        // degrees, at low speed
  float highSpeedSteerAngle = 12.f;  // degrees, at top speed
  float topSpeed = 180.f;            // km/h
  float reverseTopSpeed = 30.f;      // km/h
  float downForce = 25.f;            // N per m/s of forward speed
  float rollInfluence = 0.1f;        // 0: no body roll from tyre forces, 1: full
  std::vector<Gear> gears;           // empty: five gears spread up to topSpeed at Awake
  bool canControl = true;

  float gasInput = 0.f;
  float brakeInput = 0.f;
  float steerInput = 0.f;
  float handbrakeInput = 0.f;

  VehicleController();
  ~VehicleController() override;

  static void Reflect(Reflector<VehicleController>& r);

  bool engineRunning() const { return engineRunning_; }
  void StartEngine() { engineRunning_ = true; }
  void KillEngine() { engineRunning_ = false; }
  void SetCanControl(bool value) { canControl = value; }

  // Speed in km/h (always >= 0) in the car's plane as of the last physics step (bouncing on the
  // suspension does not count). Setting it overrides the value
  // read until the next step recomputes it.
  float speed() const { return speed_; }
  void speed(float kmh) { speed_ = kmh; }
  // Signed speed along the car's forward axis, m/s.
  float forwardSpeed() const { return forwardSpeed_; }
  int currentGear() const { return currentGear_; }
  float steerAngle() const { return steerAngle_; }
  // Wheels touching the ground after the last step.
  int groundedWheels() const { return groundedWheels_; }
  // False (with an error logged once) when the car lacks a Rigidbody or four wheels.
  bool isValid() const { return valid_; }

  Rigidbody* rigidbody() const { return body_.get(); }
  AIDriver* driver() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  friend class AIDriver;
  void ReadPlayerInput();
  void Apply(float dt);
  void FillDefaultGears();

  Ref<Rigidbody> body_;
  Ref<AIDriver> driver_;
  std::unique_ptr<detail::VehiclePhysics> physics_;
  bool engineRunning_ = true;
  bool valid_ = false;
  float speed_ = 0.f;
  float forwardSpeed_ = 0.f;
  float steerAngle_ = 0.f;
  int currentGear_ = 0;
  int groundedWheels_ = 0;
};

template <>
struct EnumNames<VehicleController::DriveType> {
  static constexpr std::pair<VehicleController::DriveType, const char*> values[] = {
      {VehicleController::DriveType::FWD, "FWD"},
      {VehicleController::DriveType::RWD, "RWD"},
      {VehicleController::DriveType::AWD, "AWD"}};
};

}  // namespace sc
