#include "game/ui/Pause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/Ads.h"
#include "game/core/InGame.h"

namespace sc {

namespace {

// The time scale play had before the pause (a slow-motion power keeps its own on resume).
float& ResumeScale() {
  static float scale = 1.f;
  return scale;
}

}  // namespace

float Pause::resumeScale() { return ResumeScale(); }

void Pause::Show(bool ShowAd) {
  auto* screen = dynamic_cast<Pause*>(Panel::Open(ID::Pause, ""));
  // A second Show while frozen keeps the scale of the first.
  if (Time::timeScale() > 0) ResumeScale() = Time::timeScale();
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
  Time::timeScale(ResumeScale());
  ResumeScale() = 1.f;
  Panel::Open(ID::Gameplay, "");
}

}  // namespace sc
