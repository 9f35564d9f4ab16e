#include "game/ui/Pause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/Ads.h"
#include "game/core/InGame.h"

namespace sc {

void Pause::Show(bool ShowAd) {
  auto* screen = dynamic_cast<Pause*>(Panel::Open(ID::Pause, ""));
  Time::timeScale(0);
  if (!screen) return;
  screen->gameObject()->SetActive(true);
  if (!ShowAd) return;
  switch (screen->ad) {
    case AdFormat::BANNER:
      Ads::ShowBanner();
      break;
    case AdFormat::INTERSTITIAL:
      Ads::ShowInterstitial();
      break;
    case AdFormat::REWARDED:
      Ads::ShowRewarded({});
      break;
    case AdFormat::APPOPENAD:
      Ads::ShowAppOpen();
      break;
    default:
      break;
  }
}

void Pause::Awake() {
  Panel::Awake();
  if (btn_Restart)
    btn_Restart->onClick.AddListener([] { InGame::Restart(AdFormat::INTERSTITIAL); });
  if (btn_Home) btn_Home->onClick.AddListener([] { InGame::Home(AdFormat::INTERSTITIAL); });
}

void Pause::Play() {
  Panel::Play();
  Time::timeScale(1);
  Panel::Open(ID::Gameplay, "");
}

}  // namespace sc
