#pragma once
// The exit confirmation, opened by the back button on the home screen: leave quits the game,
// close keeps the home screen as it was. An interstitial advert is requested every time it is
// shown.
#include "game/ui/PopUp.h"

namespace sc {

class Exit : public PopUp {
  SC_OBJECT(Exit, PopUp)

  Ref<Button> btn_Leave;

  static void Reflect(Reflector<Exit>& r) { r.Field("btn_Leave", &Exit::btn_Leave); }

  ID id() const override { return ID::Exit; }
  void Awake() override;
  void OnEnable() override;
};

}  // namespace sc
