#pragma once
// Hands a traffic car's driving outputs to its vehicle physics: each physics step it writes
// AIAccel, AISteer and AIBrake into the vehicle controller's inputs and reports the car's speed
// back as vehicleSpeed = |velocity| x 2.7. A negative AIAccel backs the car up (the vehicle
// controller reverses on brake at a standstill); AIBrake holds the car without ever turning
// into reverse.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class AIVehicle;
class VehicleController;

class VehicleControl : public Behaviour {
  SC_OBJECT(VehicleControl, Behaviour)

  Ref<AIVehicle> AIVScript;
  Ref<VehicleController> car;
  // Multiplies a negative AIAccel into the controller's reverse (brake-at-standstill) input.
  float reverseScale = 2.f;

  static void Reflect(Reflector<VehicleControl>& r);

  VehicleControl() { UseHooks(kFixedUpdate); }

  // Editor wiring: the AIVehicle and the vehicle controller on the same object.
  void Wire();
  void FixedUpdate() override;
};

}  // namespace sc
