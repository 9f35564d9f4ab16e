/*
 * Derives a widget's state from its interactable flag, its canvas groups and the number of
 * pointers pressing it, then tints the target graphic to match. Setters and pointer handlers
 * change their field first and then call RefreshState, which computes the state afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"

namespace sc {

void Selectable::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  // Forgets presses in progress, so the widget does not come back pressed when it is made
  // interactable again.
  if (!value) pressCount_ = 0;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return gameObject() ? GetComponent<Graphic>() : nullptr;
}

void Selectable::targetGraphic(Graphic* g) {
  // The old target goes back to white before the switch; otherwise it would keep its last state
  // tint.
  if (Graphic* old = targetGraphic()) old->tint(Color::white());
  targetGraphic_ = g;
  RefreshState();
}

void Selectable::colors(const ColorBlock& c) {
  colors_ = c;
  RefreshState();
}

void Selectable::tintTarget(bool value) {
  tintTarget_ = value;
  RefreshState();
}

void Selectable::RefreshState() {
  // Being inactive is not counted here, unlike in IsInteractable, so disabling the component alone
  // does not give the Disabled tint.
  const bool usable = interactable_ && CanvasGroup::EffectiveInteractable(gameObject());
  if (!usable)
    state_ = SelectionState::Disabled;
  else if (pressCount_ > 0)
    state_ = SelectionState::Pressed;
  else
    state_ = SelectionState::Normal;
  Graphic* target = targetGraphic();
  if (!target) return;
  if (!tintTarget_) {
    target->tint(Color::white());
    return;
  }
  Color c = colors_.normalColor;
  switch (state_) {
    case SelectionState::Normal:
      c = colors_.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors_.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors_.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors_.disabledColor;
      break;
  }
  target->tint(c * colors_.colorMultiplier);
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  pressCount_ = 0;
  RefreshState();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  ++pressCount_;
  RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  // A release may arrive after the count was cleared, and must not take it below zero. With two
  // pointers down, the widget stays pressed until both are up.
  if (pressCount_ == 0) return;
  --pressCount_;
  RefreshState();
}

}  // namespace sc
