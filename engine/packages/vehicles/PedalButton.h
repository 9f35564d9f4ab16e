#pragma once
// An on-screen pedal: pressed while a pointer holds it (its object needs a UI rect or a
// collider for pointer events), or while code says so (a nitro button presses the gas).
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class PedalButton : public Behaviour {
  SC_OBJECT(PedalButton, Behaviour)

  static void Reflect(Reflector<PedalButton>& r) {
    r.Method("Press", &PedalButton::Press).Method("Release", &PedalButton::Release);
  }

  bool pressed() const { return pressed_; }
  void pressed(bool value) { pressed_ = value; }
  void Press() { pressed_ = true; }
  void Release() { pressed_ = false; }
  // 1 while pressed, else 0.
  float value() const { return pressed_ ? 1.f : 0.f; }

  void OnPointerDown(const PointerEvent&) override { Press(); }
  void OnPointerUp(const PointerEvent&) override { Release(); }
  // A hidden pedal cannot be held.
  void OnDisable() override { Release(); }

 private:
  bool pressed_ = false;
};

}  // namespace sc
