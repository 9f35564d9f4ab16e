#pragma once
// The on-screen driving controls of the player's vehicle: a gas and a brake pedal. While
// enabled, the set is the one the active player vehicle reads (steering comes from the
// "Horizontal" axis, which the touch kit writes).
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/packages/vehicles/PedalButton.h"

namespace sc {

class MobileButtons : public Behaviour {
  SC_OBJECT(MobileButtons, Behaviour)

  Ref<PedalButton> gas;
  Ref<PedalButton> brake;

  static void Reflect(Reflector<MobileButtons>& r) {
    r.Field("gas", &MobileButtons::gas).Field("brake", &MobileButtons::brake);
  }

  float gasInput() const { return gas ? gas->value() : 0.f; }
  float brakeInput() const { return brake ? brake->value() : 0.f; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sc
