#pragma once
// Removes a short-lived effect object `time` seconds of game time after it is created.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class DestroyTrail : public Behaviour {
  SC_OBJECT(DestroyTrail, Behaviour)

  float time = 2.f;

  static void Reflect(Reflector<DestroyTrail>& r) { r.Field("time", &DestroyTrail::time); }

  void Start() override;
};

}  // namespace sc
