#pragma once
// The second ad network's SDK, simulated: initialise with a game identifier, a test-mode flag
// and a listener; load and show placements with listeners; hide the banner. It has no app-open
// adverts.
//
// Operations are called on the main thread; every listener notification arrives on a worker
// thread after the configured latency (AdsSimulatorSettings). Listeners are held weakly: a
// listener that is gone by then simply misses the notification. A loaded placement shows once;
// showing one that is not loaded, or a full-screen one while another full-screen advert is up,
// reports a show failure. Which placement is the banner is a setting (bannerPlacement); every
// other placement is a full-screen video shown as a TestAdvert.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/ads/AdsSimulatorSettings.h"
#include "engine/services/ads/AdsSimulatorStats.h"

namespace sc {

class VideoAdsSimulator {
 public:
  // Same names and order as detail/ErrorNames.h.
  enum class InitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
  enum class LoadError { INTERNAL_ERROR, NO_FILL, TIMEOUT, INVALID_ARGUMENT, NETWORK_ERROR };
  enum class ShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR
  };
  enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

  static const char* Name(InitializationError e);
  static const char* Name(LoadError e);
  static const char* Name(ShowError e);
  static const char* Name(ShowCompletionState s);

  class InitializationListener {
   public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
  };

  class LoadListener {
   public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
  };

  class ShowListener {
   public:
    virtual ~ShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
  };

  static void Initialize(std::string gameId, bool testMode,
                         std::shared_ptr<InitializationListener> listener);
  static bool isInitialized();
  static bool testMode();

  static void Load(std::string placementId, std::shared_ptr<LoadListener> listener);
  static void Show(std::string placementId, std::shared_ptr<ShowListener> listener);
  // Hides the banner; destroying it also drops its loaded advert.
  static void HideBanner(bool destroy);

  // Test and runner views.
  static bool bannerVisible();
  static bool isLoaded(const std::string& placementId);

  // Main thread. The base settings get the command-line overrides on top.
  static void Configure(const AdsSimulatorSettings& base);
  static AdsSimulatorSettings settings();
  static void settings(const AdsSimulatorSettings& value);  // exactly these

  static AdsSimulatorStats stats();
  // Notifications delivered since start-up or Reset, and those pending or running.
  static uint64_t delivered();
  static size_t pending();
  // Back to a fresh SDK (not initialised, nothing loaded or pending, default settings).
  static void Reset();
};

}  // namespace sc
