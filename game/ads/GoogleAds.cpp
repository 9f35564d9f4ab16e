/*
 * Connects the shared network rules to the Google ads SDK simulator: each load or show asks the
 * base class first and touches the SDK only when it agrees. SDK notifications capture the adapter
 * weakly and come back through the main thread before they change its state. Interstitial and
 * rewarded adverts are preloaded again right after a show, an app-open advert once it is
 * dismissed.
 */
#include "game/ads/GoogleAds.h"

#include "game/ads/Ads.h"
#include "game/core/MainThreadQueue.h"

namespace sc {

namespace {
GoogleAdsSimulator::AdRequest DefaultRequest() {
  return GoogleAdsSimulator::AdRequest::Builder().Build();
}
}  // namespace

std::weak_ptr<GoogleAds> GoogleAds::self() {
  // The cast holds because this object is a GoogleAds; the result is empty when no shared_ptr owns
  // it.
  return std::static_pointer_cast<GoogleAds>(weak_from_this().lock());
}

void GoogleAds::Initialize() {
  AdsNetwork::Initialize();
  auto me = self();
  Sdk::Initialize([me] { OnMainThread(me, [](GoogleAds& g) { g.OnInitializationComplete(); }); });
}

// SDK-wide state, not a flag of this adapter.
bool GoogleAds::isInitialized() const { return Sdk::instanceExists(); }

bool GoogleAds::LoadBanner() {
  if (!AdsNetwork::LoadBanner()) return false;
  if (!banner) {
    banner =
        std::make_unique<Sdk::BannerView>(BannerID, Sdk::AdSize::SmartBanner, Sdk::AdPosition::Top);
    auto me = self();
    // Attached before LoadAd so the event cannot be missed. The loaded banner still goes through
    // the base ranking before it shows.
    banner->OnBannerAdLoaded([me] { OnMainThread(me, [](GoogleAds& g) { g.ShowBanner(); }); });
  }
  banner->LoadAd(DefaultRequest());
  return true;
}

bool GoogleAds::ShowBanner() {
  if (!AdsNetwork::ShowBanner()) return false;
  banner->Show();
  return true;
}

bool GoogleAds::LoadInterstitial() {
  if (!AdsNetwork::LoadInterstitial()) return false;
  // The base rule refuses while a loaded advert is held, so this never replaces a ready one.
  interstitial = std::make_shared<Sdk::InterstitialAd>(InterstitialID);
  interstitial->LoadAd(DefaultRequest());
  return true;
}

bool GoogleAds::ShowInterstitial() {
  if (!AdsNetwork::ShowInterstitial()) return false;
  interstitial->Show();
  // Prepares the next advert at every network; those still holding a loaded one refuse.
  Ads::LoadInterstitial();
  return true;
}

bool GoogleAds::LoadRewarded() {
  if (!AdsNetwork::LoadRewarded()) return false;
  rewarded = std::make_shared<Sdk::RewardedAd>(RewardedID);
  rewarded->LoadAd(DefaultRequest());
  return true;
}

bool GoogleAds::ShowRewarded() {
  if (!AdsNetwork::ShowRewarded()) return false;
  // Arrives on a worker thread; the reward itself runs as a main-thread job.
  rewarded->OnUserEarnedReward([] { MainThreadQueue::AddJob(&Ads::GiveReward); });
  // Shown only after the reward handler is attached, so an early report is not lost.
  rewarded->Show();
  Ads::LoadRewarded();
  return true;
}

bool GoogleAds::LoadAppOpen() {
  if (!AdsNetwork::LoadAppOpen()) return false;
  auto me = self();
  // The game is played in landscape only.
  Sdk::AppOpenAd::Load(AppOpenID, Sdk::ScreenOrientation::Landscape, DefaultRequest(),
                       [me](std::shared_ptr<Sdk::AppOpenAd> ad, std::optional<Sdk::AdError>) {
                         // Capturing the advert by value keeps it alive until the main-thread job
                         // stores it.
                         OnMainThread(me, [ad](GoogleAds& g) { g.OnAppOpenLoaded(ad); });
                       });
  return true;
}

void GoogleAds::OnAppOpenLoaded(std::shared_ptr<Sdk::AppOpenAd> ad) {
  // No advert arrived, so all networks are asked again; the base rule drops the request while the
  // device is offline.
  if (!ad) {
    Ads::LoadAppOpen();
    return;
  }
  appOpen = ad;
  auto me = self();
  // Weak, because the advert owns this handler and a strong capture would keep it alive through
  // itself.
  std::weak_ptr<Sdk::AppOpenAd> weakAd = ad;
  ad->OnAdDidDismissFullScreenContent([me, weakAd] {
    OnMainThread(me, [weakAd](GoogleAds& g) {
      if (auto dismissed = weakAd.lock()) {
        dismissed->Destroy();
        // A newer advert stays in place. Dropping the dismissed one makes HasAppOpen false, which
        // lets the load below through.
        if (g.appOpen == dismissed) g.appOpen.reset();
      }
      Ads::LoadAppOpen();
    });
  });
}

bool GoogleAds::ShowAppOpen() {
  if (!AdsNetwork::ShowAppOpen()) return false;
  // No preload here: the advert is held until dismissal, whose handler requests the next.
  appOpen->Show();
  return true;
}

// Tells that the view exists, not that its advert has loaded, so LoadBanner is refused once the
// view is created.
bool GoogleAds::HasBanner() const { return banner != nullptr; }
bool GoogleAds::HasInterstitial() const { return interstitial && interstitial->IsLoaded(); }
bool GoogleAds::HasAppOpen() const { return appOpen != nullptr; }
bool GoogleAds::HasRewarded() const { return rewarded && rewarded->IsLoaded(); }

void GoogleAds::HideBanner() {
  // The view is kept, so a later ShowBanner can show it again without a new load.
  if (banner) banner->Hide();
}

}  // namespace sc
