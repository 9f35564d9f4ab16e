/*
 * Simulates an ad network whose load and show requests are decided at once on the calling thread,
 * while their results arrive later as tasks scheduled on the shared SimulatorCore. The public
 * classes are thin handles on a GoogleAdObject held by shared_ptr, so a task in flight keeps that
 * state alive after its handle is gone. LoadInto and AppOpenAd::Load draw a load's outcome,
 * ShowFullScreen puts the advert on the TestAdvertScreen, and Deliver passes on rewards and
 * dismissals. Initialize must have completed before a load can succeed. Notifications stored in an
 * object are copied under its lock and called after its release, so they may use the object again.
 */
#include "engine/services/ads/GoogleAdsSimulator.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/services/ads/detail/SimulatorCore.h"

namespace sc {

namespace detail {

// One advert object's state, shared with the notifications in flight for it.
struct GoogleAdObject {
  // Guards the flags, `loadedAt` and the notifications. `unit`, `format` and `strand` are set in
  // NewObject before the object is shared and never change, so they are read without it.
  std::mutex lock;
  std::string unit;
  std::string format;
  uint64_t strand = 0;
  bool loaded = false;
  bool hasAdvert = false;  // banners: some load succeeded
  bool visible = false;    // banners
  bool consumed = false;   // full-screen: shown (or failed to show) once
  // Set when the owner lets go; tasks that arrive later see it and drop their notification.
  bool destroyed = false;
  double loadedAt = 0;
  GoogleAdsSimulator::Notification onLoaded, onReward, onDismissed;
};

// Created on first use and never deleted, so work still running at exit can reach it.
SimulatorCore& GoogleAdsCore() {
  static SimulatorCore* core = new SimulatorCore(AdsSimulatorSettings::Network::GoogleAds);
  return *core;
}

}  // namespace detail

namespace {

using detail::GoogleAdObject;
using Error = std::optional<GoogleAdsSimulator::AdError>;
constexpr const char* kPrefix = "GoogleAds SDK : ";

detail::SimulatorCore& Core() { return detail::GoogleAdsCore(); }

// `instance` is atomic so that instanceExists can read it without the lock. `started` is set by
// the first Initialize, and `waiting` collects notifications until the start completes.
struct InitState {
  std::mutex lock;
  std::atomic<bool> instance{false};
  bool started = false;
  std::vector<GoogleAdsSimulator::Notification> waiting;
};
InitState& Init() {
  static InitState* s = new InitState;
  return *s;
}

std::shared_ptr<GoogleAdObject> NewObject(std::string unit, std::string format) {
  auto obj = std::make_shared<GoogleAdObject>();
  obj->unit = std::move(unit);
  obj->format = std::move(format);
  obj->strand = Core().NewStrand();
  return obj;
}

// The outcome of a load, drawn when it is asked for so that a run is repeatable.
Error DrawLoad(const AdsSimulatorSettings& s, const std::string& unit) {
  using E = GoogleAdsSimulator::AdError;
  // These three refusals come before any draw, so they do not advance the random state.
  if (!GoogleAdsSimulator::instanceExists()) return E{"INTERNAL_ERROR", "SDK not initialized"};
  if (unit.empty()) return E{"INVALID_ARGUMENT", "Empty ad unit id"};
  if (Platform::internetReachability() == NetworkReachability::NotReachable)
    return E{"NETWORK_ERROR", "No internet connection"};
  // With fill 0.3, a draw of 0.2 finds an advert and a draw of 0.3 does not. A load without fill
  // uses one draw and a filled one two, so adding or reordering draws changes every later outcome
  // of a repeatable run.
  if (Core().Draw() >= s.fill) return E{"NO_FILL", "No fill"};
  if (Core().Draw() < s.loadFailure) return E{s.loadError, s.loadMessage};
  return std::nullopt;
}

void LogLoadFailure(const GoogleAdObject& obj, const GoogleAdsSimulator::AdError& e) {
  Log::Info(std::string(kPrefix) + obj.format + " " + obj.unit + " failed to load : " + e.name +
            " : " + e.message);
}

// Loads into `obj`; on success marks it loaded and runs its loaded notification.
void LoadInto(const std::shared_ptr<GoogleAdObject>& obj) {
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  Error error = DrawLoad(s, obj->unit);
  if (error) {
    // Counted when the load is requested, not when its result is delivered.
    Core().Count(&AdsSimulatorStats::loadFailures);
  } else {
    Core().Count(&AdsSimulatorStats::loads);
  }
  const double due = now + s.loadLatency;
  Core().Schedule(obj->strand, due, [obj, error, due] {
    if (error) {
      LogLoadFailure(*obj, *error);
      return;
    }
    GoogleAdsSimulator::Notification notify;
    {
      std::lock_guard guard(obj->lock);
      if (obj->destroyed) return;
      // Runs only on success, so a failed reload leaves the previous advert and its flags in
      // place.
      obj->loaded = obj->hasAdvert = true;
      // A new load makes a full-screen object that was already shown ready to show again.
      obj->consumed = false;
      // Uses the scheduled time rather than the time a worker got here, so an advert's age does
      // not depend on thread timing.
      obj->loadedAt = due;
      notify = obj->onLoaded;
    }
    if (notify) notify();
  });
}

// Takes no object lock, which lets ShowFullScreen call it while holding one.
void Refuse(const GoogleAdObject& obj, const std::string& why) {
  Core().Count(&AdsSimulatorStats::showFailures);
  Log::Warning(std::string(kPrefix) + obj.format + " " + obj.unit + " : " + why);
}

// The notification is looked up when the task runs, not when it is scheduled, so one registered or
// replaced in between is the one called.
void Deliver(const std::shared_ptr<GoogleAdObject>& obj, double at,
             GoogleAdsSimulator::Notification GoogleAdObject::*which, bool isReward) {
  Core().Schedule(obj->strand, at, [obj, which, isReward] {
    GoogleAdsSimulator::Notification notify;
    {
      std::lock_guard guard(obj->lock);
      if (obj->destroyed) return;
      notify = obj.get()->*which;
    }
    // A reward counts even when no notification is registered, but not once the object is
    // destroyed.
    if (isReward) Core().Count(&AdsSimulatorStats::rewards);
    if (notify) notify();
  });
}

// Decides what follows a show: Rewarded can earn a reward, AppOpen can expire and reports its
// dismissal, and Interstitial notifies nobody.
enum class Kind { Interstitial, Rewarded, AppOpen };

void ShowFullScreen(const std::shared_ptr<GoogleAdObject>& obj, Kind kind) {
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  {
    std::lock_guard guard(obj->lock);
    if (obj->destroyed || obj->consumed || !obj->loaded) {
      Refuse(*obj, "show of an advert that is not loaded");
      return;
    }
  }
  // Tested before expiry and the draws, so a show refused here neither uses up the advert nor
  // advances the random state.
  if (TestAdvertScreen::busy()) {
    Refuse(*obj, "show while another full-screen advert is showing");
    return;
  }
  bool expired = false;
  {
    std::lock_guard guard(obj->lock);
    // kAppOpenLifetime is 14400 seconds, so an advert loaded at 100 is expired from 14500 on.
    expired = kind == Kind::AppOpen && now - obj->loadedAt >= GoogleAdsSimulator::kAppOpenLifetime;
    if (expired) obj->consumed = true;
  }
  if (expired) {
    Refuse(*obj, "the advert expired 4 hours after it loaded");
    Deliver(obj, now, &GoogleAdObject::onDismissed, false);
    return;
  }
  if (Core().Draw() < s.showFailure) {
    {
      std::lock_guard guard(obj->lock);
      // A failed show uses up the advert. `loaded` stays true, which is why IsLoaded tests
      // `consumed` as well.
      obj->consumed = true;
    }
    Refuse(*obj, "show failed : " + s.showError + " : " + s.showMessage);
    return;
  }
  // Drawn before the advert starts, so the order of draws follows the order of show calls and not
  // the moment an advert closes.
  const bool completes = Core().Draw() < s.completion;
  TestAdvert advert{"GoogleAds", obj->format, obj->unit, now, s.showDuration, s.autoClose};
  auto onEnd = [obj, kind, completes](bool watched, double at) {
    // Closing early always counts as skipped, whatever was drawn; a reward needs both the full
    // countdown and a successful draw.
    const bool completed = watched && completes;
    Core().Count(completed ? &AdsSimulatorStats::completed : &AdsSimulatorStats::skipped);
    if (kind == Kind::Rewarded && completed) Deliver(obj, at, &GoogleAdObject::onReward, true);
    if (kind == Kind::AppOpen) Deliver(obj, at, &GoogleAdObject::onDismissed, false);
  };
  const uint64_t token = TestAdvertScreen::Begin(std::move(advert), std::move(onEnd));
  // Begin makes the binding decision under the screen's lock, since another show may have taken
  // the screen after the busy test. The advert is not consumed here and can be shown later.
  if (!token) {
    Refuse(*obj, "show while another full-screen advert is showing");
    return;
  }
  {
    std::lock_guard guard(obj->lock);
    obj->consumed = true;
    obj->loaded = false;
  }
  Core().Count(&AdsSimulatorStats::shows);
  if (s.autoClose) {
    const double end = now + s.showDuration;
    // If the advert was closed by hand first, its token no longer matches and this End does
    // nothing.
    Core().Schedule(obj->strand, end, [token, end] { TestAdvertScreen::End(token, true, end); });
  }
}

}  // namespace

// The first call starts the SDK, calls made while it starts join the waiting list, and calls after
// that get their notification scheduled at once.
void GoogleAdsSimulator::Initialize(Notification onComplete) {
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  InitState& init = Init();
  std::lock_guard guard(init.lock);
  if (init.instance) {
    Core().Schedule(0, now, std::move(onComplete));
    return;
  }
  if (onComplete) init.waiting.push_back(std::move(onComplete));
  if (init.started) return;
  init.started = true;
  // `started` stays true after a failure, so later calls do not retry and their notifications keep
  // waiting until Reset discards them.
  if (s.initFails) {
    Log::Warning(std::string(kPrefix) + "initialisation failed : " + s.initError + " : " +
                 s.initMessage);
    return;
  }
  Core().Schedule(0, now + s.initLatency, [] {
    std::vector<Notification> waiting;
    {
      InitState& st = Init();
      std::lock_guard g(st.lock);
      st.instance = true;
      // The list is taken under the lock but run outside it, because a notification may call
      // Initialize, which takes the same lock.
      waiting.swap(st.waiting);
    }
    for (auto& fn : waiting) fn();
  });
}

bool GoogleAdsSimulator::instanceExists() { return Init().instance; }

// Members are initialised in declaration order, so `adUnitId_` copies the id before `state_` moves
// it away; keep that order in the class.
GoogleAdsSimulator::BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(adUnitId), position_(position), state_(NewObject(std::move(adUnitId), "Banner")) {}

GoogleAdsSimulator::BannerView::~BannerView() {
  std::lock_guard guard(state_->lock);
  state_->destroyed = true;
  state_->onLoaded = nullptr;
}

void GoogleAdsSimulator::BannerView::OnBannerAdLoaded(Notification fn) {
  std::lock_guard guard(state_->lock);
  state_->onLoaded = std::move(fn);
}

void GoogleAdsSimulator::BannerView::LoadAd(const AdRequest&) { LoadInto(state_); }

void GoogleAdsSimulator::BannerView::Show() {
  std::lock_guard guard(state_->lock);
  state_->visible = true;
}

void GoogleAdsSimulator::BannerView::Hide() {
  std::lock_guard guard(state_->lock);
  state_->visible = false;
}

bool GoogleAdsSimulator::BannerView::visible() const {
  std::lock_guard guard(state_->lock);
  // Show may come before any load succeeds; the banner then counts as visible once an advert
  // arrives.
  return state_->visible && state_->hasAdvert;
}

bool GoogleAdsSimulator::BannerView::hasAdvert() const {
  std::lock_guard guard(state_->lock);
  return state_->hasAdvert;
}

GoogleAdsSimulator::FullScreenAd::FullScreenAd(std::string adUnitId, const char* format)
    : state_(NewObject(std::move(adUnitId), format)) {}

void GoogleAdsSimulator::FullScreenAd::LoadAd(const AdRequest&) { LoadInto(state_); }

bool GoogleAdsSimulator::FullScreenAd::IsLoaded() const {
  std::lock_guard guard(state_->lock);
  return state_->loaded && !state_->consumed && !state_->destroyed;
}

void GoogleAdsSimulator::FullScreenAd::Show() {
  // The kind is read back from the format text, so the "Rewarded" given by RewardedAd's
  // constructor must match this one exactly.
  ShowFullScreen(state_, state_->format == "Rewarded" ? Kind::Rewarded : Kind::Interstitial);
}

GoogleAdsSimulator::InterstitialAd::InterstitialAd(std::string adUnitId)
    : FullScreenAd(std::move(adUnitId), "Interstitial") {}

GoogleAdsSimulator::RewardedAd::RewardedAd(std::string adUnitId)
    : FullScreenAd(std::move(adUnitId), "Rewarded") {}

void GoogleAdsSimulator::RewardedAd::OnUserEarnedReward(Notification fn) {
  std::lock_guard guard(state_->lock);
  state_->onReward = std::move(fn);
}

void GoogleAdsSimulator::AppOpenAd::Load(std::string adUnitId, ScreenOrientation, const AdRequest&,
                                         LoadCallback onComplete) {
  auto obj = NewObject(std::move(adUnitId), "App open");
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  Error error = DrawLoad(s, obj->unit);
  Core().Count(error ? &AdsSimulatorStats::loadFailures : &AdsSimulatorStats::loads);
  const double due = now + s.loadLatency;
  // No `destroyed` test is needed here: until the callback receives the AppOpenAd made below,
  // nobody else holds the object.
  Core().Schedule(obj->strand, due, [obj, error, due, onComplete = std::move(onComplete)] {
    if (error) {
      LogLoadFailure(*obj, *error);
      if (onComplete) onComplete(nullptr, error);
      return;
    }
    {
      std::lock_guard guard(obj->lock);
      obj->loaded = true;
      obj->loadedAt = due;
    }
    if (onComplete) onComplete(std::make_shared<AppOpenAd>(obj), std::nullopt);
  });
}

void GoogleAdsSimulator::AppOpenAd::OnAdDidDismissFullScreenContent(Notification fn) {
  std::lock_guard guard(state_->lock);
  state_->onDismissed = std::move(fn);
}

void GoogleAdsSimulator::AppOpenAd::Show() { ShowFullScreen(state_, Kind::AppOpen); }

// Later shows are refused. If the advert is on screen it stays there and its end is still counted,
// but the dismissal is dropped.
void GoogleAdsSimulator::AppOpenAd::Destroy() {
  std::lock_guard guard(state_->lock);
  state_->destroyed = true;
  state_->onDismissed = nullptr;
}

double GoogleAdsSimulator::AppOpenAd::loadedAt() const {
  std::lock_guard guard(state_->lock);
  return state_->loadedAt;
}

void GoogleAdsSimulator::Configure(const AdsSimulatorSettings& base) {
  Core().settings(
      AdsSimulatorSettings::WithOverrides(base, AdsSimulatorSettings::Network::GoogleAds));
}

AdsSimulatorSettings GoogleAdsSimulator::settings() { return Core().settings(); }
void GoogleAdsSimulator::settings(const AdsSimulatorSettings& value) { Core().settings(value); }
AdsSimulatorStats GoogleAdsSimulator::stats() { return Core().stats(); }
uint64_t GoogleAdsSimulator::delivered() { return Core().delivery().delivered(); }
size_t GoogleAdsSimulator::pending() { return Core().delivery().pending(); }

void GoogleAdsSimulator::Reset() {
  // The core goes first, so that a start still pending cannot set `instance` again after it is
  // cleared below.
  Core().Reset();
  InitState& init = Init();
  std::lock_guard guard(init.lock);
  init.instance = false;
  init.started = false;
  init.waiting.clear();
}

}  // namespace sc
