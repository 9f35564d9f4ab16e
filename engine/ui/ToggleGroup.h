#pragma once
// At most one toggle on among the enabled toggles that name this group. Without
// allowSwitchOff the group also keeps one on: at Start it switches the first toggle on when
// none is, and a click on the toggle that is on does nothing.
#include <vector>

#include "engine/core/Behaviour.h"

namespace sc {

class Toggle;

class ToggleGroup : public Behaviour {
  SC_OBJECT(ToggleGroup, Behaviour)

  static void Reflect(Reflector<ToggleGroup>& r) {
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
  }

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void allowSwitchOff(bool value) { allowSwitchOff_ = value; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Every registered toggle, in the order they were enabled.
  std::vector<Toggle*> toggles() const;
  void SetAllTogglesOff(bool notify = true);
  // The one toggle on is kept (the first when several are); switches the first on when none
  // is and switching off is not allowed.
  void EnsureValidState();

  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // `t` was switched on: the others go off.
  void NotifyToggleOn(Toggle* t, bool notify);

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace sc
