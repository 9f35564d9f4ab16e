/*
 * Turns the game's advert requests into SDK calls by placement, and SDK notifications back into
 * availability flags. A request first goes through the AdsNetwork version, and a false answer
 * there stops a load or show before it reaches the SDK. Notifications pass through Handle, so
 * AvailableAds is changed in main-thread jobs and has no lock. A finished load sets a format's
 * flag and the start of a show clears it.
 */
#include "game/ads/VideoAds.h"

#include "engine/core/Log.h"
#include "game/ads/Ads.h"
#include "game/core/MainThreadQueue.h"

namespace sc {

namespace {
void Write(const std::string& text) { Log::Info("VideoAds : " + text); }

// "<handler>[ : <placement>] : Reason : <error> : Message : <message>"; the initialisation
// failure has no placement.
std::string Failure(const std::string& handlerAndPlacement, const char* error,
                    const std::string& message) {
  return handlerAndPlacement + " : Reason : " + error + " : Message : " + message;
}
}  // namespace

// Needs the adapter to be owned by a shared_ptr; otherwise the lock yields null, the result is
// empty and the SDK calls below receive a null listener.
std::weak_ptr<VideoAds> VideoAds::self() {
  return std::static_pointer_cast<VideoAds>(weak_from_this().lock());
}

template <class F>
void VideoAds::Handle(F fn) {
  // The weak pointer means that a waiting job does not by itself keep the adapter alive. The
  // handlers capture their arguments by value because the job runs after the SDK's call may have
  // returned.
  OnMainThread(self(), std::move(fn));
}

void VideoAds::Initialize() {
  AdsNetwork::Initialize();
  Ads* ads = Ads::Inst();
  // Without an Ads instance, development mode is assumed.
  Sdk::Initialize(AppID, ads ? ads->DevMode : true, self().lock());
}

void VideoAds::OnInitializationComplete() {
  // The qualified name matters: a plain call would dispatch to this override again and queue one
  // job after another without reaching the base operation.
  Handle([](VideoAds& v) { v.AdsNetwork::OnInitializationComplete(); });
}

bool VideoAds::isInitialized() const { return Sdk::isInitialized(); }

bool VideoAds::LoadBanner() {
  if (!AdsNetwork::LoadBanner()) return false;
  Sdk::HideBanner(true);
  Sdk::Load(BannerID, self().lock());
  return true;
}

bool VideoAds::ShowBanner() {
  if (!AdsNetwork::ShowBanner()) return false;
  Sdk::Show(BannerID, self().lock());
  return true;
}

bool VideoAds::LoadInterstitial() {
  if (!AdsNetwork::LoadInterstitial()) return false;
  Sdk::Load(InterstitialID, self().lock());
  return true;
}

bool VideoAds::ShowInterstitial() {
  if (!AdsNetwork::ShowInterstitial()) return false;
  Sdk::Show(InterstitialID, self().lock());
  return true;
}

bool VideoAds::LoadRewarded() {
  if (!AdsNetwork::LoadRewarded()) return false;
  Sdk::Load(RewardedID, self().lock());
  return true;
}

bool VideoAds::ShowRewarded() {
  if (!AdsNetwork::ShowRewarded()) return false;
  Sdk::Show(RewardedID, self().lock());
  return true;
}

bool VideoAds::LoadAppOpen() {
  // The base result is ignored, since the answer is false whatever it says.
  AdsNetwork::LoadAppOpen();
  return false;
}

bool VideoAds::HasBanner() const { return HasFlags(AvailableAds, AdFormat::BANNER); }
bool VideoAds::HasInterstitial() const { return HasFlags(AvailableAds, AdFormat::INTERSTITIAL); }
bool VideoAds::HasRewarded() const { return HasFlags(AvailableAds, AdFormat::REWARDED); }

void VideoAds::HideBanner() {
  AdsNetwork::HideBanner();
  Sdk::HideBanner(false);
}

void VideoAds::OnInitializationFailed(Sdk::InitializationError error, const std::string& message) {
  Handle([error, message](VideoAds&) {
    Write(Failure("OnInitializationFailed", Sdk::Name(error), message));
  });
}

void VideoAds::OnAdLoaded(const std::string& placementId) {
  Handle([placementId](VideoAds& v) {
    Write("OnAdLoaded : " + placementId);
    // A placement that matches none of the three IDs is logged and changes no flag.
    if (placementId == v.BannerID) {
      v.AvailableAds |= AdFormat::BANNER;
    } else if (placementId == v.InterstitialID) {
      v.AvailableAds |= AdFormat::INTERSTITIAL;
    } else if (placementId == v.RewardedID) {
      v.AvailableAds |= AdFormat::REWARDED;
    }
  });
}

void VideoAds::OnAdFailedToLoad(const std::string& placementId, Sdk::LoadError error,
                                const std::string& message) {
  // A failed load leaves AvailableAds as it was and requests nothing further here.
  Handle([placementId, error, message](VideoAds&) {
    Write(Failure("OnAdFailedToLoad : " + placementId, Sdk::Name(error), message));
  });
}

void VideoAds::OnShowFailure(const std::string& placementId, Sdk::ShowError error,
                             const std::string& message) {
  Handle([placementId, error, message](VideoAds&) {
    Write(Failure("OnShowFailure : " + placementId, Sdk::Name(error), message));
  });
}

void VideoAds::OnShowStart(const std::string& placementId) {
  Handle([placementId](VideoAds& v) {
    Write("OnShowStart : " + placementId);
    if (placementId == v.BannerID) {
      // The banner is only marked as used; unlike the other two formats, it is not requested again
      // here.
      v.AvailableAds &= ~AdFormat::BANNER;
    } else if (placementId == v.InterstitialID) {
      // The flag stays clear until the replacement's OnAdLoaded job sets it. For example,
      // INTERSTITIAL | REWARDED becomes REWARDED here, and both are set again once the new
      // interstitial has loaded.
      v.AvailableAds &= ~AdFormat::INTERSTITIAL;
      v.LoadInterstitial();
    } else if (placementId == v.RewardedID) {
      v.AvailableAds &= ~AdFormat::REWARDED;
      v.LoadRewarded();
    }
  });
}

void VideoAds::OnShowClick(const std::string& placementId) {
  Handle([placementId](VideoAds&) { Write("OnShowClick : " + placementId); });
}

void VideoAds::OnShowComplete(const std::string& placementId, Sdk::ShowCompletionState state) {
  Handle([placementId, state](VideoAds& v) {
    Write("OnShowComplete : " + placementId);
    // Only a rewarded video watched to the end earns its reward; skipped or unknown grants
    // nothing.
    if (placementId == v.RewardedID && state == Sdk::ShowCompletionState::COMPLETED)
      MainThreadQueue::AddJob(&Ads::GiveReward);
  });
}

}  // namespace sc
