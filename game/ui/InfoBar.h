#pragma once
// The information bar of the main-menu screens: shows the coin and diamond balances on its
// Coins and Diamonds buttons (each in the rich-text label among the button's children).
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace sc {

class InfoBar : public Behaviour {
  SC_OBJECT(InfoBar, Behaviour)

  Ref<Button> Coins;     // may be absent
  Ref<Button> Diamonds;  // may be absent

  static void Reflect(Reflector<InfoBar>& r) {
    r.Field("Coins", &InfoBar::Coins).Field("Diamonds", &InfoBar::Diamonds);
  }

  // The bar of the current menu scene; null once that bar is gone.
  static InfoBar* Inst();

  // Rewrites both numbers from the saved balances; a missing button is skipped.
  void UpdateValues();

  void Awake() override;
  void Start() override;
};

}  // namespace sc
