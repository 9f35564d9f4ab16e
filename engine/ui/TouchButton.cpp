/*
 * Counts the pointers held down and drives one input axis from the first press to the last
 * release.
 */
#include "engine/ui/TouchButton.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEvent.h"

namespace sc {

TouchButton::TouchButton() : source_(Input::NewSourceId()) {}
TouchButton::~TouchButton() { Input::ReleaseSource(source_); }

// Game code may read the axis before the first press.
void TouchButton::Awake() { Input::RegisterAxis(axisName); }

void TouchButton::OnPointerDown(const PointerEvent&) {
  if (presses_++ == 0) Input::SetAxisValue(source_, axisName, pressedValue);
}

void TouchButton::OnPointerUp(const PointerEvent&) {
  // OnDisable clears the count, so a release that arrives later must not take it to -1.
  if (presses_ == 0) return;
  if (--presses_ == 0) Input::ReleaseAxis(source_, axisName);
}

void TouchButton::OnDisable() {
  presses_ = 0;
  Input::ReleaseSource(source_);
}

}  // namespace sc
