/*
 * Changes of state from clicks and code go through Set, which updates the graphic, lets the group
 * switch its other toggles off and then raises the event. group_ is the group asked for, while
 * registeredWith_ is the one actually joined, and it is set only once the toggle is active and
 * enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace sc {

void Toggle::Reflect(Reflector<Toggle>& r) {
  r.Field("isOn", &Toggle::isOn_)
      .Field("group", &Toggle::group_)
      .Field("graphic", &Toggle::graphic_)
      .Field("onValueChanged", &Toggle::onValueChanged);
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::group(ToggleGroup* g) {
  // Leave the old group first, so that the toggle is not listed in two.
  if (ToggleGroup* old = registeredWith_.get()) old->Unregister(this);
  registeredWith_.reset();
  group_ = g;
  if (g && isActiveAndEnabled()) {
    registeredWith_ = g;
    g->Register(this);
  }
}

void Toggle::graphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Stored before the callbacks, so a listener that sets the same value again returns at the check
  // above.
  isOn_ = value;
  ShowGraphic();
  if (value)
    if (ToggleGroup* g = registeredWith_.get()) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->enabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = registeredWith_.get();
  if (isOn_ && g && !g->allowSwitchOff()) return;
  isOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // isOn_ may have been filled through Reflect, which bypasses Set.
  ShowGraphic();
  if (ToggleGroup* g = group_.get()) {
    registeredWith_ = g;
    g->Register(this);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registeredWith_.get()) g->Unregister(this);
  registeredWith_.reset();
}

}  // namespace sc
