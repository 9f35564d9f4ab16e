/*
 * Holds the settings, random draws and counters of a simulator, and feeds the engine's real time
 * to its delivery workers once per frame. The first Now() or settings change registers a single
 * clock system, which then serves both simulators. Settings and counters have separate locks, and
 * neither is held while delivery is being changed or waited for.
 */
#include "engine/services/ads/detail/SimulatorCore.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/services/Platform.h"

namespace sc::detail {

namespace {

// Drives delivery from the frame loop: workers compare due times against the real time
// published here; with lockstep the frame waits for what is due before anything else runs.
class AdsClock : public EngineSystem {
 public:
  int order() const override { return -100; }
  void BeginFrame() override {
    const double now = Time::realtimeSinceStartupAsDouble();
    for (SimulatorCore* core : {&GoogleAdsCore(), &VideoAdsCore()}) {
      const AdsSimulatorSettings s = core->settings();
      // The limit is compared with the engine's real time, not with the time since the settings
      // were applied: offlineFor 5 restores the connection on the first frame at 5 seconds or
      // later. This precedes Publish, so notifications released for this simulator already see the
      // connection.
      if (s.offlineFor > 0 && s.online && now >= s.offlineFor && !broughtOnline_) {
        broughtOnline_ = true;
        Platform::internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
      }
      core->delivery().Publish(now, s.lockstep);
    }
  }
  void Rearm() { broughtOnline_ = false; }

 private:
  bool broughtOnline_ = false;
};

AdsClock& Clock() {
  static AdsClock* clock = new AdsClock;
  return *clock;
}

}  // namespace

// The flag is a plain bool, so this relies on being called from the main thread only.
void EnsureAdsClock() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Engine::AddSystem(&Clock());
}

// settings_ is declared before random_ in the class, so the seed is ready when the stream is
// built.
SimulatorCore::SimulatorCore(AdsSimulatorSettings::Network network)
    : network_(network),
      settings_(AdsSimulatorSettings::WithOverrides({}, network)),
      random_(settings_.randomState) {
  delivery_.threads(settings_.threads);
}

AdsSimulatorSettings SimulatorCore::settings() const {
  std::lock_guard guard(lock_);
  return settings_;
}

void SimulatorCore::settings(const AdsSimulatorSettings& value) {
  EnsureAdsClock();
  {
    std::lock_guard guard(lock_);
    settings_ = value;
    // Applying settings restarts the random sequence, even when the values are unchanged.
    random_.InitState(value.randomState);
  }
  // Outside the lock: this may join workers, and a notification calling settings() would otherwise
  // wait for lock_ while this waits for it.
  delivery_.threads(value.threads);
  if (!value.online || value.offlineFor > 0) {
    Platform::internetReachability(NetworkReachability::NotReachable);
    Clock().Rearm();
  }
}

double SimulatorCore::Draw() {
  std::lock_guard guard(lock_);
  // 24 random bits: uniform in [0, 1) (value() includes 1, which would defeat a chance of 1).
  return static_cast<double>(random_.NextUInt() >> 8) / static_cast<double>(1u << 24);
}

double SimulatorCore::Now() {
  EnsureAdsClock();
  return Time::realtimeSinceStartupAsDouble();
}

AdsSimulatorStats SimulatorCore::stats() const {
  std::lock_guard guard(statsLock_);
  return stats_;
}

void SimulatorCore::Count(uint64_t AdsSimulatorStats::*field) {
  std::lock_guard guard(statsLock_);
  ++(stats_.*field);
}

void SimulatorCore::Reset() {
  // Clearing delivery first keeps queued notifications from counting into the zeroed statistics.
  delivery_.Clear(Time::realtimeSinceStartupAsDouble());
  {
    std::lock_guard guard(statsLock_);
    stats_ = {};
  }
  nextStrand_ = 0;
  settings(AdsSimulatorSettings::WithOverrides({}, network_));
}

}  // namespace sc::detail
