#pragma once
// The first ad network's SDK, simulated: initialise with a completion notification, a banner
// view, interstitial and rewarded-video objects with a loaded state, and app-open adverts
// with a load completion and a dismissed notification.
//
// Operations are called on the main thread; notifications arrive on a worker thread after the
// configured latency (AdsSimulatorSettings). An advert object shows once; showing one that is
// not loaded, or while another full-screen advert is up, does nothing. An app-open advert
// expires 4 hours (engine real time) after it loaded: showing it then reports it dismissed
// without showing. Full-screen adverts appear as a TestAdvert on the TestAdvertScreen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ads/AdsSimulatorSettings.h"
#include "engine/services/ads/AdsSimulatorStats.h"

namespace sc {

namespace detail {
struct GoogleAdObject;
}

class GoogleAdsSimulator {
 public:
  using Notification = std::function<void()>;

  struct AdRequest {
    class Builder {
     public:
      AdRequest Build() const { return AdRequest{}; }
    };
  };

  struct AdError {
    std::string name;  // NO_FILL, NETWORK_ERROR, ...
    std::string message;
  };

  enum class AdSize { SmartBanner };
  enum class AdPosition { Top, Bottom };
  enum class ScreenOrientation { Portrait, Landscape };

  // Starts the SDK; `onComplete` runs on a worker thread once it is ready (never when the
  // settings make initialisation fail). Later calls only add the notification.
  static void Initialize(Notification onComplete);
  // The SDK instance exists (initialisation completed).
  static bool instanceExists();

  class BannerView {
   public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Runs on a worker thread each time a load succeeds.
    void OnBannerAdLoaded(Notification fn);
    // Loads a new advert into the view; the view keeps its last advert meanwhile.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();

    bool visible() const;    // shown and holding an advert
    bool hasAdvert() const;  // some load succeeded
    const std::string& adUnitId() const { return adUnitId_; }

   private:
    std::string adUnitId_;
    AdPosition position_;
    std::shared_ptr<detail::GoogleAdObject> state_;
  };

  // An interstitial or rewarded video: loads into the object, shows once.
  class FullScreenAd {
   public:
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

   protected:
    FullScreenAd(std::string adUnitId, const char* format);
    std::shared_ptr<detail::GoogleAdObject> state_;
  };

  class InterstitialAd : public FullScreenAd {
   public:
    explicit InterstitialAd(std::string adUnitId);
  };

  class RewardedAd : public FullScreenAd {
   public:
    explicit RewardedAd(std::string adUnitId);
    // Runs on a worker thread when a show of this advert was watched to the end.
    void OnUserEarnedReward(Notification fn);
  };

  class AppOpenAd {
   public:
    // Runs on a worker thread with the loaded advert or the failure.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void Load(std::string adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback onComplete);

    // Runs on a worker thread when the advert closes (or turns out expired on show).
    void OnAdDidDismissFullScreenContent(Notification fn);
    void Show();
    // Releases the advert: it can no longer show and its notifications are dropped.
    void Destroy();
    // Engine real time of the load.
    double loadedAt() const;

    explicit AppOpenAd(std::shared_ptr<detail::GoogleAdObject> state) : state_(std::move(state)) {}

   private:
    std::shared_ptr<detail::GoogleAdObject> state_;
  };

  static constexpr double kAppOpenLifetime = 4 * 3600.0;

  // Main thread. The base settings get the command-line overrides on top.
  static void Configure(const AdsSimulatorSettings& base);
  static AdsSimulatorSettings settings();
  static void settings(const AdsSimulatorSettings& value);  // exactly these

  static AdsSimulatorStats stats();
  // Notifications delivered since start-up or Reset, and those pending or running.
  static uint64_t delivered();
  static size_t pending();
  // Back to a fresh SDK (not initialised, nothing pending, default settings). Main thread.
  static void Reset();
};

}  // namespace sc
