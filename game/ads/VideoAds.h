#pragma once
// The second ad network's adapter: banners, interstitials and rewarded videos by placement
// (the network has no app-open adverts). It is its SDK's listener; every notification arrives
// on a worker thread and is handled as a main-thread job, which logs it under "VideoAds : ",
// keeps AvailableAds up to date, requests reloads and queues the reward hand-back.
#include <string>

#include "engine/services/ads/VideoAdsSimulator.h"
#include "game/ads/AdFormat.h"
#include "game/ads/AdsNetwork.h"

namespace sc {

class VideoAds : public AdsNetwork,
                 public VideoAdsSimulator::InitializationListener,
                 public VideoAdsSimulator::LoadListener,
                 public VideoAdsSimulator::ShowListener {
 public:
  using Sdk = VideoAdsSimulator;

  explicit VideoAds(const AdsNetwork& old) : AdsNetwork(old) {}

  void Initialize() override;
  // Both the SDK's notification (any thread) and the base operation.
  void OnInitializationComplete() override;
  bool isInitialized() const override;
  bool LoadBanner() override;
  bool ShowBanner() override;
  bool LoadInterstitial() override;
  bool ShowInterstitial() override;
  bool LoadRewarded() override;
  bool ShowRewarded() override;
  // No app-open adverts: logs and answers false.
  bool LoadAppOpen() override;
  bool HasBanner() const override;
  bool HasInterstitial() const override;
  bool HasRewarded() const override;
  void HideBanner() override;

  void OnInitializationFailed(Sdk::InitializationError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, Sdk::LoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& placementId, Sdk::ShowError error,
                     const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId, Sdk::ShowCompletionState state) override;

 private:
  std::weak_ptr<VideoAds> self();
  template <class F>
  void Handle(F fn);

  // Formats loaded and not yet shown.
  AdFormat AvailableAds = AdFormat::NONE;
};

}  // namespace sc
