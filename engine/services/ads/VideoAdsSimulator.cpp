/*
 * Imitates an ad SDK by deciding each outcome at the moment of the call and reporting it later
 * from a worker thread. Initialize, Load and Show copy the settings, check their preconditions and
 * schedule a notification through the shared core; Load and Show also use random draws. The calls
 * build on each other: Load needs an initialisation that has already been delivered, and Show
 * needs a delivered Load of the same placement. What is initialised, loaded or visible lives in
 * one process-wide VideoState, touched by both the callers and the workers.
 */
#include "engine/services/ads/VideoAdsSimulator.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/services/ads/detail/ErrorNames.h"
#include "engine/services/ads/detail/SimulatorCore.h"

namespace sc {

namespace detail {
// Built on first use and never deleted, so code that still runs during process exit finds a live
// object.
SimulatorCore& VideoAdsCore() {
  static SimulatorCore* core = new SimulatorCore(AdsSimulatorSettings::Network::VideoAds);
  return *core;
}
}  // namespace detail

namespace {

using V = VideoAdsSimulator;

detail::SimulatorCore& Core() { return detail::VideoAdsCore(); }

// The lock guards every field except initialized, which is atomic because a worker sets it and
// isInitialized() reads it without the lock.
struct VideoState {
  std::mutex lock;
  std::atomic<bool> initialized{false};
  // Set as soon as an Initialize call is accepted, so it covers the latency before initialized
  // turns true. A failure clears it again.
  bool started = false;
  bool testMode = false;
  std::set<std::string> loaded;  // placements holding an advert
  bool bannerVisible = false;
};
VideoState& State() {
  static VideoState* s = new VideoState;
  return *s;
}

// The notifications of one placement share a worker, so they arrive in order.
uint64_t Strand(const std::string& placement) { return std::hash<std::string>{}(placement); }

// Casts the position of the name to the enumerator, which works only while the name list and the
// enum keep the same order. "NETWORK_ERROR" is at index 4 of the load names and so becomes
// LoadError::NETWORK_ERROR; a name not in the list gives the fallback.
template <class E>
E FromName(const std::vector<std::string_view>& names, const std::string& name, E fallback) {
  return static_cast<E>(detail::ErrorIndex(names, name, static_cast<int>(fallback)));
}

// The weak pointer is locked on the worker, which keeps the listener alive for the length of the
// call. A null listener gives an empty weak pointer, so the operation still takes effect but
// nobody is told.
template <class L, class F>
void Notify(const std::string& placement, double due, std::weak_ptr<L> listener, F call) {
  Core().Schedule(Strand(placement), due, [listener = std::move(listener), call = std::move(call)] {
    if (auto l = listener.lock()) call(*l);
  });
}

// Show failures carry no simulated latency: they are due at once, yet still arrive through a
// worker and never from inside Show. The counter moves immediately.
void ShowFailure(const std::string& placement, double now, std::weak_ptr<V::ShowListener> l,
                 V::ShowError error, std::string message) {
  Core().Count(&AdsSimulatorStats::showFailures);
  Notify(placement, now, std::move(l), [placement, error, message](V::ShowListener& x) {
    x.OnShowFailure(placement, error, message);
  });
}

}  // namespace

// The names are views of whole string literals, so data() is null-terminated. The value must be a
// real enumerator, as it indexes the list unchecked.
const char* V::Name(InitializationError e) {
  return detail::InitErrorNames()[static_cast<size_t>(e)].data();
}
const char* V::Name(LoadError e) { return detail::LoadErrorNames()[static_cast<size_t>(e)].data(); }
const char* V::Name(ShowError e) { return detail::ShowErrorNames()[static_cast<size_t>(e)].data(); }
const char* V::Name(ShowCompletionState s) {
  switch (s) {
    case ShowCompletionState::COMPLETED:
      return "COMPLETED";
    case ShowCompletionState::SKIPPED:
      return "SKIPPED";
    case ShowCompletionState::UNKNOWN:
      break;
  }
  return "UNKNOWN";
}

void V::Initialize(std::string gameId, bool testMode,
                   std::shared_ptr<InitializationListener> listener) {
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  std::weak_ptr<InitializationListener> weak = listener;
  VideoState& st = State();
  {
    std::lock_guard guard(st.lock);
    // A repeated call after success is confirmed without latency, and the test mode of the earlier
    // call stays in force.
    if (st.initialized) {
      Notify(gameId, now, weak, [](InitializationListener& l) { l.OnInitializationComplete(); });
      return;
    }
    if (st.started) return;  // the first call's listener hears the outcome
    st.started = true;
    st.testMode = testMode;
  }
  // The started flag is cleared during the call, while the report waits for the latency, so a
  // retry is accepted even before the listener hears of the failure.
  auto fail = [&](InitializationError e, std::string message) {
    {
      std::lock_guard guard(st.lock);
      st.started = false;  // a later call may try again
    }
    Notify(gameId, now + s.initLatency, weak,
           [e, message](InitializationListener& l) { l.OnInitializationFailed(e, message); });
  };
  if (gameId.empty()) return fail(InitializationError::INVALID_ARGUMENT, "Game ID is empty");
  if (Platform::internetReachability() == NetworkReachability::NotReachable)
    return fail(InitializationError::INTERNAL_ERROR, "No internet connection");
  if (s.initFails)
    return fail(
        FromName(detail::InitErrorNames(), s.initError, InitializationError::INTERNAL_ERROR),
        s.initMessage);
  // The SDK is initialised even when the listener is gone by then.
  Core().Schedule(Strand(gameId), now + s.initLatency, [weak] {
    // Set before the listener is told, so isInitialized() is already true inside
    // OnInitializationComplete.
    State().initialized = true;
    if (auto l = weak.lock()) l->OnInitializationComplete();
  });
}

bool V::isInitialized() { return State().initialized; }

bool V::testMode() {
  std::lock_guard guard(State().lock);
  return State().testMode;
}

void V::Load(std::string placementId, std::shared_ptr<LoadListener> listener) {
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  std::weak_ptr<LoadListener> weak = listener;
  // The outcome is fixed here, and a connection lost during the latency does not change it. The
  // second draw happens only when the first one found an advert: with fill 0.8 and loadFailure
  // 0.25, about 20% of loads get NO_FILL, 20% (0.8 * 0.25) fail and 60% succeed.
  std::optional<std::pair<LoadError, std::string>> error;
  if (!isInitialized()) {
    error.emplace(LoadError::INTERNAL_ERROR, "SDK not initialized");
  } else if (placementId.empty()) {
    error.emplace(LoadError::INVALID_ARGUMENT, "Placement ID is empty");
  } else if (Platform::internetReachability() == NetworkReachability::NotReachable) {
    error.emplace(LoadError::NETWORK_ERROR, "No internet connection");
  } else if (Core().Draw() >= s.fill) {
    error.emplace(LoadError::NO_FILL, "No fill for placement " + placementId);
  } else if (Core().Draw() < s.loadFailure) {
    error.emplace(FromName(detail::LoadErrorNames(), s.loadError, LoadError::INTERNAL_ERROR),
                  s.loadMessage);
  }
  Core().Count(error ? &AdsSimulatorStats::loadFailures : &AdsSimulatorStats::loads);
  const double due = now + s.loadLatency;
  if (error) {
    Notify(placementId, due, weak, [placementId, e = *error](LoadListener& l) {
      l.OnAdFailedToLoad(placementId, e.first, e.second);
    });
    return;
  }
  Core().Schedule(Strand(placementId), due, [placementId, weak] {
    {
      std::lock_guard guard(State().lock);
      // A set, so loading a placement twice before showing it still leaves a single advert. The
      // lock ends with this block because the listener may call isLoaded(), which takes the same
      // non-recursive mutex.
      State().loaded.insert(placementId);
    }
    if (auto l = weak.lock()) l->OnAdLoaded(placementId);
  });
}

void V::Show(std::string placementId, std::shared_ptr<ShowListener> listener) {
  const AdsSimulatorSettings s = Core().settings();
  const double now = Core().Now();
  std::weak_ptr<ShowListener> weak = listener;
  VideoState& st = State();
  if (!isInitialized())
    return ShowFailure(placementId, now, weak, ShowError::NOT_INITIALIZED, "SDK not initialized");
  if (placementId.empty())
    return ShowFailure(placementId, now, weak, ShowError::INVALID_ARGUMENT,
                       "Placement ID is empty");
  if (Platform::internetReachability() == NetworkReachability::NotReachable)
    return ShowFailure(placementId, now, weak, ShowError::NO_CONNECTION, "No internet connection");
  bool loaded = false;
  {
    std::lock_guard guard(st.lock);
    loaded = st.loaded.count(placementId) > 0;
  }
  if (!loaded)
    return ShowFailure(placementId, now, weak, ShowError::NOT_READY,
                       "Placement " + placementId + " is not ready");
  auto start = [placementId](ShowListener& l) { l.OnShowStart(placementId); };
  // The banner takes no draw, ignores the full-screen advert and is not counted as a show. Its
  // loaded entry stays, so it can be shown again without another Load.
  if (placementId == s.bannerPlacement) {
    {
      std::lock_guard guard(st.lock);
      st.bannerVisible = true;
    }
    Notify(placementId, now, weak, start);
    return;
  }
  // Tested before the draw below, so a refusal for this reason keeps the loaded advert for a later
  // Show.
  if (TestAdvertScreen::busy())
    return ShowFailure(placementId, now, weak, ShowError::ALREADY_SHOWING,
                       "Another advert is already showing");
  // A simulated failure uses up the advert: the placement must be loaded again before the next
  // Show.
  if (Core().Draw() < s.showFailure) {
    {
      std::lock_guard guard(st.lock);
      st.loaded.erase(placementId);
    }
    return ShowFailure(placementId, now, weak,
                       FromName(detail::ShowErrorNames(), s.showError, ShowError::INTERNAL_ERROR),
                       s.showMessage);
  }
  // Drawn now because Draw() belongs to the main thread, while onEnd runs on whichever thread ends
  // the advert. An advert watched to its end is still reported as SKIPPED when this draw fails.
  const bool completes = Core().Draw() < s.completion;
  TestAdvert advert{"VideoAds", "Video", placementId, now, s.showDuration, s.autoClose};
  auto onEnd = [placementId, weak, completes](bool watched, double at) {
    const bool completed = watched && completes;
    Core().Count(completed ? &AdsSimulatorStats::completed : &AdsSimulatorStats::skipped);
    const auto state = completed ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED;
    Notify(placementId, at, weak,
           [placementId, state](ShowListener& l) { l.OnShowComplete(placementId, state); });
  };
  auto onClick = [placementId, weak](double at) {
    Notify(placementId, at, weak, [placementId](ShowListener& l) { l.OnShowClick(placementId); });
  };
  // Begin() has the final say on whether the screen is free, since busy() reserves nothing. The
  // loaded entry is erased only after a token is obtained, so a refusal here keeps it too.
  const uint64_t token = TestAdvertScreen::Begin(std::move(advert), onEnd, onClick);
  if (!token)
    return ShowFailure(placementId, now, weak, ShowError::ALREADY_SHOWING,
                       "Another advert is already showing");
  {
    std::lock_guard guard(st.lock);
    st.loaded.erase(placementId);
  }
  Core().Count(&AdsSimulatorStats::shows);
  Notify(placementId, now, weak, start);
  if (s.autoClose) {
    // With now at 10 and a showDuration of 5, the advert ends on the first published time of 15 or
    // more and reports 15, not the frame's time. If the player closed it earlier, the token is
    // stale and End() does nothing.
    const double end = now + s.showDuration;
    Core().Schedule(Strand(placementId), end,
                    [token, end] { TestAdvertScreen::End(token, true, end); });
  }
}

void V::HideBanner(bool destroy) {
  const std::string banner = Core().settings().bannerPlacement;
  VideoState& st = State();
  std::lock_guard guard(st.lock);
  st.bannerVisible = false;
  // Without destroy the entry remains, so the banner can be shown again at once.
  if (destroy) st.loaded.erase(banner);
}

bool V::bannerVisible() {
  std::lock_guard guard(State().lock);
  return State().bannerVisible;
}

bool V::isLoaded(const std::string& placementId) {
  std::lock_guard guard(State().lock);
  return State().loaded.count(placementId) > 0;
}

void V::Configure(const AdsSimulatorSettings& base) {
  Core().settings(
      AdsSimulatorSettings::WithOverrides(base, AdsSimulatorSettings::Network::VideoAds));
}

AdsSimulatorSettings V::settings() { return Core().settings(); }
void V::settings(const AdsSimulatorSettings& value) { Core().settings(value); }
AdsSimulatorStats V::stats() { return Core().stats(); }
uint64_t V::delivered() { return Core().delivery().delivered(); }
size_t V::pending() { return Core().delivery().pending(); }

void V::Reset() {
  // Comes first: a queued initialisation or load that ran after the fields below were cleared
  // would set them again.
  Core().Reset();
  VideoState& st = State();
  std::lock_guard guard(st.lock);
  st.initialized = false;
  st.started = false;
  st.testMode = false;
  st.loaded.clear();
  st.bannerVisible = false;
}

}  // namespace sc
