#pragma once
// Press and release of an on-screen button as two scene events, for pad operations that act
// while a finger holds a button (nitro, climb, descend). With several fingers on it, the press
// is the first finger down and the release the last one up; hiding the button while it is
// held releases it, since the finger's own release would never reach a hidden button.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflector.h"

namespace sc {

class HoldButton : public Behaviour {
  SC_OBJECT(HoldButton, Behaviour)

  Event<> onPress;
  Event<> onRelease;

  static void Reflect(Reflector<HoldButton>& r) {
    r.Field("onPress", &HoldButton::onPress).Field("onRelease", &HoldButton::onRelease);
  }

  bool isHeld() const { return presses_ > 0; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  int presses_ = 0;
};

}  // namespace sc
