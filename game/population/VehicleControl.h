#pragma once
// Hands a traffic car's driving outputs to its vehicle physics: each physics step it writes
// AIAccel, AISteer and AIBrake into the vehicle controller's inputs and reports the car's speed
// back as vehicleSpeed = |velocity| x 2.7. A negative AIAccel backs the car up (the vehicle
// controller reverses on brake at a standstill), even while AIBrake is set; otherwise AIBrake
// holds the car without ever turning into reverse. The driver has no notion of corners, so the car
// itself eases off while it steers hard: above cornerSpeed with the wheel past half lock it lifts
// and brakes, which keeps its turning circle inside a road node's reach; and it comes into a
// junction at no more than junctionSpeed.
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
  // km/h: the most the car carries through a hard turn.
  float cornerSpeed = 22.f;
  // km/h within junctionReach metres of a junction it drives at: a car that reaches a
  // junction faster cannot make the turn to its exit and runs up the kerb into the corner.
  float junctionSpeed = 20.f;
  float junctionReach = 22.f;

  static void Reflect(Reflector<VehicleControl>& r);

  VehicleControl() { UseHooks(kFixedUpdate); }

  // Editor wiring: the AIVehicle and the vehicle controller on the same object.
  void Wire();
  void FixedUpdate() override;

 private:
  bool NearJunction(const AIVehicle& ai) const;
};

}  // namespace sc
