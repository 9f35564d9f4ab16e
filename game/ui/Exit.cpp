/*
 * Adds a quitting leave button and an advert request to the base pop-up's hooks.
 */
#include "game/ui/Exit.h"

#include "engine/services/Platform.h"
#include "game/ads/Ads.h"

namespace sc {

void Exit::Awake() {
  PopUp::Awake();
  if (btn_Leave) btn_Leave->onClick.AddListener([] { Platform::Quit(); });
}

void Exit::OnEnable() {
  PopUp::OnEnable();
  Ads::ShowInterstitial();
}

}  // namespace sc
