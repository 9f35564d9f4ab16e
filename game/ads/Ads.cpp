/*
 * Puts advert requests to the networks in the order config.GetMediation gives and ends a show
 * request at the first network that accepts. Start-up runs from the scene hook through a queued
 * job to StartUp, which swaps the configured entries for SDK adapters and then initialises them
 * once the device is online. Until that swap the entries are plain records that refuse to load or
 * show. Full-screen shows pass the in-play check or the scene-change flag first, and a successful
 * one starts a timed cover that ends by asking for the banner again.
 */
#include "game/ads/Ads.h"

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/Platform.h"
#include "engine/services/ads/GoogleAdsSimulator.h"
#include "engine/services/ads/VideoAdsSimulator.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/GoogleAds.h"
#include "game/ads/TestAdvertOverlay.h"
#include "game/ads/VideoAds.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/StartupHook.h"
#include "game/modes/Mode.h"

namespace sc {

Ref<Ads> Ads::_inst;

namespace {
constexpr double kOfflineRetrySeconds = 5.0;

void Write(const std::string& text) { Log::Info("Advertisement : " + text); }

// Copies the entry's identifiers into the adapter for its NetworkID. A null entry or one with NONE
// comes back as it is; a plain record's isInitialized() is false, so it never loads or shows.
std::shared_ptr<AdsNetwork> AdapterFor(const std::shared_ptr<AdsNetwork>& entry) {
  if (!entry) return entry;
  switch (entry->NetworkID) {
    case AdsNetwork::ID::GOOGLEADS:
      return std::make_shared<GoogleAds>(*entry);
    case AdsNetwork::ID::VIDEOADS:
      return std::make_shared<VideoAds>(*entry);
    case AdsNetwork::ID::NONE:
      break;
  }
  return entry;
}
}  // namespace

void Ads::Reflect(Reflector<Ads>& r) {
  r.Field("DevMode", &Ads::DevMode)
      .Field("config", &Ads::config)
      .Required()
      .Field("FadePanel", &Ads::FadePanel)
      .Field("Developer", &Ads::Developer);
}

Ads::~Ads() {
  // Only the object that _inst refers to clears it, so destroying another Ads object leaves the
  // current asset in place.
  if (_inst.id() == id()) _inst.reset();
}

Ads* Ads::Inst() {
  if (!_inst) {
    // Registered before the load, because the asset refers to the fade panel's template by path. A
    // failed load leaves _inst null, so the next call tries again.
    RegisterAdsTemplates();
    _inst = Resources::Load<Ads>("Ads");
  }
  return _inst.get();
}

void Ads::OnLoaded() {
  if (auto error = Developer.Validate()) {
    Log::Error("Advertisement : Developer settings ignored : " + *error);
    // One invalid setting drops the whole section to its defaults; both simulators are configured
    // either way.
    Developer = AdsSimulatorSettings{};
  }
  GoogleAdsSimulator::Configure(Developer);
  VideoAdsSimulator::Configure(Developer);
}

void Ads::InstallStartupHook() {
  // StartUp runs once per asset: a scene loaded before the queued job ran only queues a job
  // that does nothing.
  static StartupHook* hook = new StartupHook([](Scene&) {
    // Reads _inst directly, since Inst() would load the asset here, inside the scene hook, instead
    // of in the queued job.
    if (_inst && _inst->started_) return;
    MainThreadQueue::AddJob(&Ads::StartUp);
  });
  hook->Install();
}

void Ads::StartUp() {
  Ads* ads = Inst();
  if (!ads || ads->started_) return;
  // Set before the work below, so another queued StartUp leaves at the check above and neither
  // wraps the entries nor creates the overlays twice.
  ads->started_ = true;
  if (ads->FadePanel && !ads->_Lock) {
    GameObject* lock = Instantiate(ads->FadePanel.get());
    if (lock) {
      lock->SetActive(false);
      // The cover serves the whole run, so it must survive the scene changes during which it is
      // often shown.
      SceneManager::DontDestroyOnLoad(lock);
      ads->_Lock = lock;
    }
  }
  TestAdvertOverlay::Create();
  Write(std::string("Initialize : DevMode = ") + (ads->DevMode ? "True" : "False"));
  // Must come before InitializeNetworks: a plain entry's Initialize only writes a log line, while
  // the adapter's starts its SDK.
  for (auto& entry : ads->config.networks) entry = AdapterFor(entry);
  InitializeNetworks();
}

void Ads::InitializeNetworks() {
  Ads* ads = Inst();
  if (!ads) return;
  // Each pass either initialises every network and ends the retries, or logs and schedules exactly
  // one more pass.
  if (Platform::internetReachability() != NetworkReachability::NotReachable) {
    for (const auto& n : ads->config.GetMediation(AdFormat::NONE, {})) n->Initialize();
    return;
  }
  Write("Internet Not Connected");
  MainThread::After(kOfflineRetrySeconds, &Ads::InitializeNetworks);
}

bool Ads::Check() {
  if (Platform::internetReachability() == NetworkReachability::NotReachable) {
    Write("Skipping Reason = Internet not connected");
    return false;
  }
  return true;
}

namespace {
// Set while the loading screen asks for its advert: a scene change, where full-screen adverts
// belong, even though the level being left still exists.
bool g_sceneChange = false;
}  // namespace

bool Ads::inPlay() { return Mode::Inst() != nullptr; }

// Consulted by the interstitial and app-open requests only; banners and rewarded videos are not
// held back by a level.
bool Ads::HeldBack(const char* format) {
  if (g_sceneChange || !inPlay()) return false;
  Write(std::string(format) + " held back: a level is in play");
  return true;
}

bool Ads::Show(AdFormat format) {
  // Raises the flag for the length of this call and puts the former value back on every return
  // path. Anything a network does later, from a callback, no longer counts as a scene change.
  struct SceneChange {
    bool was = g_sceneChange;
    SceneChange() { g_sceneChange = true; }
    ~SceneChange() { g_sceneChange = was; }
  } scope;
  switch (format) {
    case AdFormat::APPOPENAD:
      ShowAppOpen();
      return true;
    case AdFormat::INTERSTITIAL:
      ShowInterstitial();
      // True says the format was handled, not that an advert appeared: the request may have found
      // no network ready.
      return true;
    case AdFormat::BANNER:
      ShowBanner();
      return true;
    // Combined flags land here as well: BANNER | INTERSTITIAL is 3, which matches no case.
    default:
      return false;
  }
}

void Ads::ShowBanner(const Priorities& priorities) {
  Write("ShowBanner");
  Ads* ads = Inst();
  if (!ads) return;
  for (const auto& n : ads->config.GetMediation(AdFormat::BANNER, priorities))
    if (n->ShowBanner()) return;
}

void Ads::ShowInterstitial(const Priorities& priorities) {
  Write("ShowInterstitial");
  if (HeldBack("Interstitial")) return;
  Ads* ads = Inst();
  if (!ads) return;
  // A network that is not ready asks all networks to load the format before it returns false, so a
  // failed request still prepares a later one.
  for (const auto& n : ads->config.GetMediation(AdFormat::INTERSTITIAL, priorities)) {
    if (n->ShowInterstitial()) {
      StartOverlay();
      return;
    }
  }
}

void Ads::ShowAppOpen(const Priorities& priorities) {
  Write("ShowAppOpen");
  if (HeldBack("App open")) return;
  Ads* ads = Inst();
  if (!ads) return;
  for (const auto& n : ads->config.GetMediation(AdFormat::APPOPENAD, priorities)) {
    if (n->ShowAppOpen()) {
      StartOverlay();
      return;
    }
  }
}

void Ads::ShowRewarded(Action onSuccess, const Priorities& priorities) {
  Write("ShowRewarded");
  Ads* ads = Inst();
  if (!ads) return;
  // Stored before any network is asked, so it is in place whenever the reward is reported. It
  // stays pending if no network shows.
  ads->onRewardedSuccess = std::move(onSuccess);
  for (const auto& n : ads->config.GetMediation(AdFormat::REWARDED, priorities)) {
    if (n->ShowRewarded()) {
      StartOverlay();
      return;
    }
  }
}

bool Ads::HasRewarded() {
  if (Ads* ads = Inst()) {
    for (const auto& n : ads->config.GetMediation(AdFormat::REWARDED, {}))
      if (n->HasRewarded()) return true;
  }
  Write("Rewarded ad not available");
  return false;
}

void Ads::LoadBanner() {
  if (Ads* ads = Inst())
    for (const auto& n : ads->config.GetMediation(AdFormat::NONE, {})) n->LoadBanner();
}

void Ads::LoadInterstitial() {
  if (Ads* ads = Inst())
    for (const auto& n : ads->config.GetMediation(AdFormat::NONE, {})) n->LoadInterstitial();
}

void Ads::LoadRewarded() {
  if (Ads* ads = Inst())
    for (const auto& n : ads->config.GetMediation(AdFormat::NONE, {})) n->LoadRewarded();
}

void Ads::LoadAppOpen() {
  if (Ads* ads = Inst())
    for (const auto& n : ads->config.GetMediation(AdFormat::NONE, {})) n->LoadAppOpen();
}

void Ads::HideBanner(AdsNetwork::ID except) {
  Ads* ads = Inst();
  if (!ads) return;
  for (const auto& n : ads->config.GetMediation(AdFormat::NONE, {}))
    if (n->NetworkID != except) n->HideBanner();
  // Set after the loop, because the base HideBanner resets the active network to NONE.
  AdsNetwork::ActiveBanner(except);
  // Asks that one network only. It finds itself already active and returns true without hiding the
  // others again, which ends the recursion when AdsNetwork::ShowBanner was the caller.
  if (except != AdsNetwork::ID::NONE) ShowBanner({except});
}

void Ads::GiveReward() {
  Ads* ads = Inst();
  if (!ads || !ads->onRewardedSuccess) return;
  // Taken out before it runs, so that a reward action may request the next rewarded video.
  Action reward = std::move(ads->onRewardedSuccess);
  // Cleared explicitly, so a second report for the same video finds nothing to run.
  ads->onRewardedSuccess = nullptr;
  reward();
}

void Ads::StartOverlay() {
  // The routine runs on the queue's object. Without one there is no cover and the banner stays as
  // it was.
  if (MainThreadQueue* host = MainThreadQueue::Inst()) host->StartCoroutine(OverlayRoutine());
}

Routine Ads::OverlayRoutine() {
  HideBanner(AdsNetwork::ID::NONE);
  if (Ads* ads = Inst(); ads && ads->_Lock) ads->_Lock->SetActive(true);
  // Game time: during a scene change the time scale is 0 and the cover stays until the
  // loading screen restores it. A screen that holds the game at time scale 0 outside a scene
  // change (the result and pause screens) would keep the cover, and its taps, forever, so
  // there it goes after the same 2 seconds of real time.
  const double gameStart = Time::timeAsDouble();
  const double realStart = Time::realtimeSinceStartupAsDouble();
  // At normal speed a cover raised at game time 10 goes at 12. If a load holds time scale 0 for 5
  // real seconds, the real-time part is long met, so the cover goes at the first check after
  // loading ends.
  WaitUntil coverDone{[gameStart, realStart] {
    if (Time::timeAsDouble() - gameStart >= 2) return true;
    return !SceneManager::isLoading() && Time::realtimeSinceStartupAsDouble() - realStart >= 2;
  }};
  co_await coverDone;
  // The asset is looked up again because the pointer taken before the wait may no longer be valid.
  if (Ads* ads = Inst(); ads && ads->_Lock) ads->_Lock->SetActive(false);
  ShowBanner({});
}

}  // namespace sc
