#pragma once
// An on-screen steering button of the race controls: while a pointer holds it, it holds the
// "Horizontal" axis at `direction` (-1 left, 1 right) as an input source of its own, beside the
// keyboard and the gamepad.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class SteerButton : public Behaviour {
  SC_OBJECT(SteerButton, Behaviour)

  float direction = 1.f;

  static void Reflect(Reflector<SteerButton>& r) { r.Field("direction", &SteerButton::direction); }

  bool held() const { return held_; }
  void Hold(bool value);

  void OnPointerDown(const PointerEvent&) override { Hold(true); }
  void OnPointerUp(const PointerEvent&) override { Hold(false); }
  void OnDisable() override { Hold(false); }
  void OnDestroy() override { Hold(false); }

 private:
  int source_ = 0;
  bool held_ = false;
};

}  // namespace sc
