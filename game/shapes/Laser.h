#pragma once
// The robot's shoulder laser: a beam fed by a charge that drains while firing and must refill
// completely once it has run out.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/render/LineRenderer.h"

namespace sc {

class Laser : public Behaviour {
  SC_OBJECT(Laser, Behaviour)

  // Applied per firing pass to what the beam hits.
  float damage = 0.25f;
  float energy_max = 2.f;
  float energy_current = 0.f;
  float rechargespeed = 0.5f;
  // The visible beam; enabled only while firing.
  Ref<LineRenderer> laser;

  Laser() { UseHooks(kFixedUpdate); }

  static void Reflect(Reflector<Laser>& r) {
    r.Field("damage", &Laser::damage)
        .Field("energy_max", &Laser::energy_max)
        .Field("energy_current", &Laser::energy_current)
        .Field("rechargespeed", &Laser::rechargespeed)
        .Field("laser", &Laser::laser);
  }

  // Once per animation pass of the robot.
  void Shoot(bool shoot, Vector3 target);
  bool empty() const { return empty_; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  Vector3 target_;
  Ref<ThirdPersonController> cont_;
  bool empty_ = true;
};

}  // namespace sc
