#pragma once
// An on/off selectable. A click flips it, except that the toggle that is on in a group which
// does not allow switching off stays on. Its graphic (a check mark) is enabled while it is on.
// onValueChanged runs on every change, whether from a click or from code.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace sc {

class ToggleGroup;

class Toggle : public Selectable {
  SC_OBJECT(Toggle, Selectable)

  Event<bool> onValueChanged;

  static void Reflect(Reflector<Toggle>& r);

  bool isOn() const { return isOn_; }
  // Switching a grouped toggle on switches the group's other toggles off.
  void isOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const;
  void group(ToggleGroup* g);
  Graphic* graphic() const { return graphic_.get(); }
  void graphic(Graphic* g);

  void OnPointerClick(const PointerEvent& event) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> registeredWith_;
};

}  // namespace sc
