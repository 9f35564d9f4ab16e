/*
 * Passes a click on while interactable: the shared hook first, then onClick.
 */
#include "engine/ui/Button.h"

namespace sc {

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (pressed) pressed(*this);
  onClick.Invoke();
}

}  // namespace sc
