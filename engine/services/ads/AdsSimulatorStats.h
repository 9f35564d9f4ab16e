#pragma once
// Counters of what a simulator did since start-up (or its last Reset), for tests and the
// headless runner's report.
#include <cstdint>

namespace sc {

struct AdsSimulatorStats {
  uint64_t loads = 0;         // loads that found an advert
  uint64_t loadFailures = 0;  // loads that failed (no fill, errors, offline)
  uint64_t shows = 0;         // full-screen adverts put on screen
  uint64_t showFailures = 0;  // shows refused (not ready, already showing, errors)
  uint64_t completed = 0;     // full-screen videos watched to the end
  uint64_t skipped = 0;       // full-screen videos closed early or skipped
  uint64_t rewards = 0;       // reward notifications delivered (earned / completed rewarded)
};

}  // namespace sc
