#include "engine/ui/Button.h"

namespace sc {

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace sc
