/*
 * Turns one pointer's drag into two input axes and a knob offset. A press claims the pointer and
 * records the knob's home, drags go through Write, and letting go or disabling ends in Release.
 * Both axes are held under this stick's own source id.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace sc {

Joystick::Joystick() : source_(Input::NewSourceId()) {}
Joystick::~Joystick() { Input::ReleaseSource(source_); }

void Joystick::Write(Vector2 v) {
  value_ = v;
  Input::SetAxisValue(source_, horizontalAxis, v.x);
  Input::SetAxisValue(source_, verticalAxis, v.y);
  if (RectTransform* k = knob.get()) k->anchoredPosition(knobHome_ + v * radius);
}

void Joystick::Release() {
  // Disabling an idle stick must not move the knob, since its home is recorded only on a press.
  if (pointerId_ == kNone) return;
  pointerId_ = kNone;
  value_ = {};
  Input::ReleaseSource(source_);
  if (RectTransform* k = knob.get()) k->anchoredPosition(knobHome_);
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  if (pointerId_ != kNone) return;
  pointerId_ = event.pointerId;
  // Read before Write, which places the knob relative to it.
  if (RectTransform* k = knob.get()) knobHome_ = k->anchoredPosition();
  Write({});
}

void Joystick::OnPointerDrag(const PointerEvent& event) {
  if (event.pointerId != pointerId_) return;
  Canvas* canvas = Canvas::RootCanvasOf(gameObject());
  float scale = canvas ? canvas->scaleFactor() : 1.f;
  Vector2 offset = (event.position - event.pressPosition) / scale;
  // With radius 100 and scale 2, a 100 pixel drag gives 0.5.
  Vector2 v = radius > 0 ? Vector2::ClampMagnitude(offset / radius, 1.f) : Vector2::zero();
  if (v.magnitude() < deadZone) v = {};
  Write(v);
}

void Joystick::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == pointerId_) Release();
}

void Joystick::OnDisable() { Release(); }

}  // namespace sc
