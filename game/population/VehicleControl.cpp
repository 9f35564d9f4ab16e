/*
 * Translates the driver's wishes into pedal inputs through a chain of cases where the first match
 * wins: backing off, braking, hard corner, junction, then plain driving. Each case writes gas,
 * brake and handbrake together, so nothing lingers from the step before. The measured speed then
 * goes back to the driver.
 */
#include "game/population/VehicleControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIVehicle.h"
#include "game/population/Node.h"

namespace sc {

void VehicleControl::Reflect(Reflector<VehicleControl>& r) {
  r.Field("AIVScript", &VehicleControl::AIVScript)
      .Field("car", &VehicleControl::car)
      .Field("reverseScale", &VehicleControl::reverseScale)
      .Field("cornerSpeed", &VehicleControl::cornerSpeed)
      .Field("junctionSpeed", &VehicleControl::junctionSpeed)
      .Field("junctionReach", &VehicleControl::junctionReach);
}

void VehicleControl::Wire() {
  if (!AIVScript) AIVScript = GetComponent<AIVehicle>();
  if (!car) car = GetComponent<VehicleController>();
}

bool VehicleControl::NearJunction(const AIVehicle& ai) const {
  const Transform* next = ai.nextNode.get();
  // A car chasing a target is not slowed for junctions, nor is one whose next node carries no
  // WaysControl.
  if (!next || ai.target || !next->GetComponent<WaysControl>()) return false;
  return (next->position() - transform()->position()).sqrMagnitude() <
         junctionReach * junctionReach;
}

void VehicleControl::FixedUpdate() {
  AIVehicle* ai = AIVScript.get();
  VehicleController* vc = car.get();
  if (!ai || !vc) return;
  vc->steerInput = ai->AISteer;
  if (ai->AIAccel < 0.f) {
    // Backing off wins over a brake: two cars that each brake for the other would otherwise
    // hold each other still for good.
    vc->gasInput = 0.f;
    // With reverseScale 2 an AIAccel of -0.3 brakes at 0.6, and -0.5 or lower gives the full 1.
    vc->brakeInput = Mathf::Clamp01(-ai->AIAccel * reverseScale);
    vc->handbrakeInput = 0.f;
  } else if (ai->AIBrake) {
    vc->gasInput = 0.f;
    // The controller takes a brake at a standstill as reverse: brake only while rolling on.
    vc->brakeInput = vc->forwardSpeed() > 0.5f ? 1.f : 0.f;
    vc->handbrakeInput = 1.f;
  } else if (std::fabs(ai->AISteer) > 0.5f && vc->speed() > cornerSpeed) {
    vc->gasInput = 0.f;
    // The brake grows with the excess: at cornerSpeed 22, a speed of 33 gives 0.5 and 44 or more
    // gives 1. The junction case below works the same way, so neither speed may be zero.
    vc->brakeInput = Mathf::Clamp01((vc->speed() - cornerSpeed) / cornerSpeed);
    vc->handbrakeInput = 0.f;
  } else if (vc->speed() > junctionSpeed && NearJunction(*ai)) {
    vc->gasInput = 0.f;
    vc->brakeInput = Mathf::Clamp01((vc->speed() - junctionSpeed) / junctionSpeed);
    vc->handbrakeInput = 0.f;
  } else {
    vc->gasInput = ai->AIAccel;
    vc->brakeInput = 0.f;
    vc->handbrakeInput = 0.f;
  }
  Rigidbody* body = vc->rigidbody();
  ai->vehicleSpeed = body ? body->velocity().magnitude() * 2.7f : 0.f;
  // Set after vehicleSpeed is written, so the flag goes up only once a speed has been reported.
  ai->speedReported_ = true;
}

}  // namespace sc
