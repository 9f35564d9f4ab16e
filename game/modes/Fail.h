#pragma once
// The level-lost screen of the playing scenes: restart or home, both through the loading
// screen with an interstitial advert. No payout.
#include "game/ui/Panel.h"

namespace sc {

class Fail : public Panel {
  SC_OBJECT(Fail, Panel)

  Ref<Button> btn_Home;
  Ref<Button> btn_Restart;

  static void Reflect(Reflector<Fail>& r) {
    r.Field("btn_Home", &Fail::btn_Home).Field("btn_Restart", &Fail::btn_Restart);
  }

  ID id() const override { return ID::Fail; }
  void Awake() override;
};

}  // namespace sc
