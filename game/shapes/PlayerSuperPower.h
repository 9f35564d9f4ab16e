#pragma once
// One super-power button of a pad. In the Career mode a power that is earned from a boss is
// offered only once it has been unlocked: the button of a locked one removes itself before its
// first frame (that is, the first time its pad is shown).
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Button.h"
#include "game/combat/Power.h"

namespace sc {

class PlayerSuperPower : public Behaviour {
  SC_OBJECT(PlayerSuperPower, Behaviour)

  Ref<Button> btn;
  Power::Type power = Power::Type::Kick;
  // Earned from a boss in the Career mode (saved under "Power_Unlocked_<power>").
  bool earnable = false;

  static void Reflect(Reflector<PlayerSuperPower>& r) {
    r.Field("btn", &PlayerSuperPower::btn)
        .Field("power", &PlayerSuperPower::power)
        .Field("earnable", &PlayerSuperPower::earnable)
        .Method("Perform", &PlayerSuperPower::Perform);
  }

  // The body in use performs the power.
  void Perform();

  void Awake() override;
  void Start() override;
};

}  // namespace sc
