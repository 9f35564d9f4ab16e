#pragma once
// What the two ad network simulators share: settings, the random draws, the delivery
// workers, counters, and the per-frame clock that drives delivery. Not a public header.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/math/Random.h"
#include "engine/services/ads/AdsSimulatorSettings.h"
#include "engine/services/ads/AdsSimulatorStats.h"
#include "engine/services/ads/detail/AdDelivery.h"

namespace sc::detail {

class SimulatorCore {
 public:
  explicit SimulatorCore(AdsSimulatorSettings::Network network);

  AdsSimulatorSettings settings() const;
  // Main thread. Also applies the worker count, the random state and the connectivity.
  void settings(const AdsSimulatorSettings& value);

  // Main thread: uniform in [0, 1).
  double Draw();
  // Main thread: the engine's real time (and makes sure the frame clock drives delivery).
  double Now();

  uint64_t NewStrand() { return nextStrand_.fetch_add(1, std::memory_order_relaxed); }
  void Schedule(uint64_t strand, double due, AdDelivery::Notification fn) {
    delivery_.Schedule(strand, due, std::move(fn));
  }

  AdsSimulatorStats stats() const;
  void Count(uint64_t AdsSimulatorStats::*field);

  AdDelivery& delivery() { return delivery_; }

  // Drops pending notifications, zeroes the counters and returns to the default settings
  // with the command-line overrides.
  void Reset();

 private:
  AdsSimulatorSettings::Network network_;
  mutable std::mutex lock_;
  AdsSimulatorSettings settings_;
  RandomStream random_;
  std::atomic<uint64_t> nextStrand_{0};
  mutable std::mutex statsLock_;
  AdsSimulatorStats stats_;
  AdDelivery delivery_;
};

// Publishes the clock to every simulator once per frame (registered on first use).
void EnsureAdsClock();
// The simulators, for the clock (lockstep waits).
SimulatorCore& GoogleAdsCore();
SimulatorCore& VideoAdsCore();

}  // namespace sc::detail
