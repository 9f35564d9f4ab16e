#pragma once
// The pause screen of the playing scenes. Showing it freezes the game (time scale 0) until its
// resume button (btn_Next) gives play back the time scale it had before the pause (1 unless a
// slow motion was running) and returns to the gameplay screen; restart and home hand over to
// the loading screen, which restores the time scale itself.
#include "game/ads/AdFormat.h"
#include "game/ui/Panel.h"

namespace sc {

class Pause : public Panel {
  SC_OBJECT(Pause, Panel)

  // The advert shown with the screen when asked for: BANNER, INTERSTITIAL, REWARDED (without a
  // reward) or APPOPENAD; any other value shows none.
  AdFormat ad = AdFormat::NONE;
  Ref<Button> btn_Restart;
  Ref<Button> btn_Home;

  static void Reflect(Reflector<Pause>& r) {
    r.Field("ad", &Pause::ad)
        .Field("btn_Restart", &Pause::btn_Restart)
        .Field("btn_Home", &Pause::btn_Home);
  }

  // Opens the pause screen of the current scene and freezes the game, also when the scene has
  // no pause screen; with `ShowAd`, shows the screen's advert.
  static void Show(bool ShowAd);
  // The time scale the resume button will restore.
  static float resumeScale();

  ID id() const override { return ID::Pause; }
  void Awake() override;
  // Resume.
  void Play() override;
};

}  // namespace sc
