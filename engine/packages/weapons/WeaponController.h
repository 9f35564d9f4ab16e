#pragma once
// The weapons of one character or vehicle: an ordered list of launchers and the one in hand.
// Launchers are addressed by index, as the pads' fire buttons do ("Fire1" fires launchers 1
// and 2 of a car). An empty list is filled at Awake with the launchers below this object.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/packages/weapons/WeaponLauncher.h"

namespace sc {

class WeaponController : public Behaviour {
  SC_OBJECT(WeaponController, Behaviour)

  std::vector<Ref<WeaponLauncher>> launchers;
  int currentWeapon = 0;

  static void Reflect(Reflector<WeaponController>& r) {
    r.Field("launchers", &WeaponController::launchers)
        .Field("currentWeapon", &WeaponController::currentWeapon)
        .Method("LaunchWeapon", &WeaponController::LaunchWeapon)
        .Method("LaunchCurrent", &WeaponController::LaunchCurrent)
        .Method("SwitchWeapon", &WeaponController::SwitchWeapon);
  }

  void Awake() override;

  // Fires launcher `index` (subject to its fire rate). An index outside the list is logged as
  // an error and fires nothing; a destroyed launcher fires nothing. True when a shot left.
  bool LaunchWeapon(int index);
  bool LaunchCurrent() { return LaunchWeapon(currentWeapon); }
  // Makes `index` the current weapon; an index outside the list is refused with an error line.
  void SwitchWeapon(int index);
  WeaponLauncher* current() const;
  int launcherCount() const { return static_cast<int>(launchers.size()); }
};

}  // namespace sc
