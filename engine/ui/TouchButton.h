#pragma once
// An on-screen button for gameplay input: holds its axis (such as "Fire1") at 1 while any
// pointer presses it; release of the last pointer, a lost pointer or disabling returns it to
// 0. A tap shorter than a frame still shows as pressed for one frame. Needs a raycast graphic
// on its object or below.
#include <string>

#include "engine/ui/PointerReceiver.h"

namespace sc {

class TouchButton : public PointerReceiver {
  SC_OBJECT(TouchButton, PointerReceiver)

  std::string axisName = "Fire1";
  float pressedValue = 1.f;

  static void Reflect(Reflector<TouchButton>& r) {
    r.Field("axisName", &TouchButton::axisName).Field("pressedValue", &TouchButton::pressedValue);
  }

  TouchButton();
  ~TouchButton() override;

  bool isPressed() const { return presses_ > 0; }

  void Awake() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  int source_;
  int presses_ = 0;
};

}  // namespace sc
