#pragma once
// A selectable that raises onClick when pressed and released on it while interactable.
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace sc {

class Button : public Selectable {
  SC_OBJECT(Button, Selectable)

  Event<> onClick;
  // Called on every accepted click, before onClick (the game's button sound); may be empty.
  static inline std::function<void(const Button&)> pressed;

  static void Reflect(Reflector<Button>& r) { r.Field("onClick", &Button::onClick); }

  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace sc
