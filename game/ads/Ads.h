#pragma once
// The advertising facade: every advert request of the game goes through these statics. It
// brings the networks up at start-up, asks them per format in the configured priority order
// and stops at the first that shows, keeps one network's banner on screen, covers the banner
// with a short overlay while a full-screen advert starts, and hands a rewarded video's reward
// back on the main thread. Failures are never reported to the caller: an advert that cannot
// show simply leaves the reward action unrun. Main thread only.
//
// The asset is the catalogue entry "Ads" (content/catalogue/Ads.json): DevMode, the networks
// with their identifiers, the priorities per format, the overlay template and the developer
// section holding the ad network simulators' settings.
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/services/ads/AdsSimulatorSettings.h"
#include "game/ads/AdFormat.h"
#include "game/ads/AdsConfig.h"
#include "game/core/Action.h"

namespace sc {

class Ads : public Asset {
  SC_OBJECT(Ads, Asset)

  using Priorities = std::vector<AdsNetwork::ID>;

  // The overlay created from FadePanel at start-up; shown while a full-screen advert starts.
  Ref<GameObject> _Lock;
  // Test mode: handed to the second network and written to the log at start-up.
  bool DevMode = true;
  AdsConfig config;
  // Base settings of the two ad network simulators (command-line settings win over them).
  AdsSimulatorSettings Developer;

  static void Reflect(Reflector<Ads>& r);
  ~Ads() override;

  // The asset, loaded on first use (null, with an error in the log, when it cannot be loaded).
  static Ads* Inst();

  // APPOPENAD, INTERSTITIAL, BANNER: shows through the configured order and returns true;
  // anything else shows nothing and returns false. This is the loading screen's request, made
  // at a scene change: the one place where a full-screen advert may interrupt a level.
  static bool Show(AdFormat format);
  // A level is in play: a mode is running in the current scene.
  static bool inPlay();
  // An empty list means the configured order. ShowInterstitial and ShowAppOpen asked for
  // directly while a level is in play (the pause screen's advert option) show nothing, with the
  // log line "Advertisement : Interstitial held back: a level is in play" (or "App open"): a
  // full-screen advert never lands in the middle of play, only at the scene changes.
  static void ShowBanner(const Priorities& priorities = {});
  static void ShowInterstitial(const Priorities& priorities = {});
  static void ShowAppOpen(const Priorities& priorities = {});
  // `onSuccess` (may be empty) runs later on the main thread once the network reports the
  // reward earned; a later request replaces an unrun one.
  static void ShowRewarded(Action onSuccess, const Priorities& priorities = {});
  // A rewarded video is ready on some network of the rewarded order (else logs why not).
  static bool HasRewarded();
  // Adverts may be requested now: false, with a log line, while the device is offline.
  static bool Check();

  // Every configured network, in list order, is asked to load the format.
  static void LoadBanner();
  static void LoadInterstitial();
  static void LoadRewarded();
  static void LoadAppOpen();

  // Hides every banner but that of `except`, makes `except` the active banner network and,
  // unless it is NONE, shows its banner.
  static void HideBanner(AdsNetwork::ID except);
  // Runs and clears the pending reward action.
  static void GiveReward();

  // Start-up. InstallStartupHook (once per run, before the first scene) queues StartUp as a job
  // when a scene has loaded and the networks have not been started yet. StartUp loads the asset,
  // creates the overlays, replaces the configured entries by adapters and initialises the networks,
  // retrying every 5 real seconds while the device is offline. A second StartUp on the same asset
  // does nothing. Engine::Reset uninstalls the hook (see StartupHook).
  static void InstallStartupHook();
  static void StartUp();

  void OnLoaded() override;

 private:
  static bool HeldBack(const char* format);
  static void InitializeNetworks();
  static void StartOverlay();
  static Routine OverlayRoutine();

  // Template of _Lock; expected to be stored hidden.
  Ref<GameObject> FadePanel;
  Action onRewardedSuccess;
  bool started_ = false;
  static Ref<Ads> _inst;
};

}  // namespace sc
