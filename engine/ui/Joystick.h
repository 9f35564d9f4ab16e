#pragma once
// A virtual stick over its rectangle (which needs a raycast graphic, often an invisible one).
// The drag from the press point, divided by the radius (canvas units) and clamped to length 1,
// is held on two axes ("Horizontal" and "Vertical" by default) while the pointer is down; the
// optional knob follows the offset. Release, a lost pointer or disabling returns both axes to
// 0. Only the first pointer that presses the stick drives it.
#include <string>

#include "engine/ui/PointerReceiver.h"

namespace sc {

class RectTransform;

class Joystick : public PointerReceiver {
  SC_OBJECT(Joystick, PointerReceiver)

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 100.f;
  // Offsets shorter than this fraction of the radius count as 0.
  float deadZone = 0.f;
  Ref<RectTransform> knob;

  static void Reflect(Reflector<Joystick>& r) {
    r.Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Field("radius", &Joystick::radius)
        .Field("deadZone", &Joystick::deadZone)
        .Field("knob", &Joystick::knob);
  }

  Joystick();
  ~Joystick() override;

  // The stick's current value (each coordinate -1..1, length at most 1).
  Vector2 value() const { return value_; }
  bool isHeld() const { return pointerId_ != kNone; }
  int sourceId() const { return source_; }

  bool handlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  static constexpr int kNone = -2147483647;
  void Write(Vector2 v);
  void Release();

  int source_;
  int pointerId_ = kNone;
  Vector2 value_;
  Vector2 knobHome_;
};

}  // namespace sc
