/*
 * Counts the fingers on the button and fires events only when the count leaves or reaches zero.
 */
#include "game/shapes/HoldButton.h"

namespace sc {

void HoldButton::OnPointerDown(const PointerEvent&) {
  if (presses_++ == 0) onPress.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent&) {
  // A release arriving after OnDisable cleared the count is ignored.
  if (presses_ == 0) return;
  if (--presses_ == 0) onRelease.Invoke();
}

void HoldButton::OnDisable() {
  Behaviour::OnDisable();
  if (presses_ == 0) return;
  presses_ = 0;
  onRelease.Invoke();
}

}  // namespace sc
