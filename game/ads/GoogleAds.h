#pragma once
// The first ad network's adapter: banners, interstitials, rewarded videos and app-open
// adverts through its SDK. SDK notifications arrive on worker threads; everything they cause
// (the banner's show, the app-open bookkeeping and reloads, the reward hand-back) is queued
// onto the main-thread queue.
#include <memory>
#include <optional>

#include "engine/services/ads/GoogleAdsSimulator.h"
#include "game/ads/AdsNetwork.h"

namespace sc {

class GoogleAds : public AdsNetwork {
 public:
  using Sdk = GoogleAdsSimulator;

  explicit GoogleAds(const AdsNetwork& old) : AdsNetwork(old) {}

  void Initialize() override;
  bool isInitialized() const override;
  bool LoadBanner() override;
  bool ShowBanner() override;
  bool LoadInterstitial() override;
  bool ShowInterstitial() override;
  bool LoadRewarded() override;
  bool ShowRewarded() override;
  bool LoadAppOpen() override;
  bool ShowAppOpen() override;
  bool HasBanner() const override;
  bool HasInterstitial() const override;
  bool HasAppOpen() const override;
  bool HasRewarded() const override;
  // Hides the banner view only: neither logs nor changes ActiveBanner.
  void HideBanner() override;

  // The SDK's banner view (created once) and the advert objects of the last loads.
  std::unique_ptr<Sdk::BannerView> banner;
  std::shared_ptr<Sdk::InterstitialAd> interstitial;
  std::shared_ptr<Sdk::AppOpenAd> appOpen;
  std::shared_ptr<Sdk::RewardedAd> rewarded;

 private:
  std::weak_ptr<GoogleAds> self();
  void OnAppOpenLoaded(std::shared_ptr<Sdk::AppOpenAd> ad);
};

}  // namespace sc
