/*
 * Maps weapon indices to launchers and passes fire requests on to them. The launcher itself
 * decides whether a shot leaves, so a valid index can still return false.
 */
#include "engine/packages/weapons/WeaponController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sc {

void WeaponController::Awake() {
  // A list filled beforehand is kept, along with its order.
  if (!launchers.empty()) return;
  for (WeaponLauncher* l : GetComponentsInChildren<WeaponLauncher>(true)) launchers.emplace_back(l);
}

bool WeaponController::LaunchWeapon(int index) {
  if (index < 0 || index >= launcherCount()) {
    Log::Error("WeaponController on '" + name() + "': no launcher " + std::to_string(index) +
               " (it has " + std::to_string(launcherCount()) + ")");
    return false;
  }
  WeaponLauncher* l = launchers[static_cast<size_t>(index)].get();
  // A destroyed launcher keeps its slot, so the indices of the others do not shift.
  return l && l->Shoot();
}

void WeaponController::SwitchWeapon(int index) {
  if (index < 0 || index >= launcherCount()) {
    Log::Error("WeaponController on '" + name() + "': cannot switch to launcher " +
               std::to_string(index));
    return;
  }
  currentWeapon = index;
}

WeaponLauncher* WeaponController::current() const {
  // currentWeapon is a public field that can be set without SwitchWeapon, hence the range check
  // here.
  if (currentWeapon < 0 || currentWeapon >= launcherCount()) return nullptr;
  return launchers[static_cast<size_t>(currentWeapon)].get();
}

}  // namespace sc
