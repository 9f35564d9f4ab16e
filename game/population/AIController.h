#pragma once
// The population manager: the packs of traffic, pedestrians, creatures and enemies that live
// around the spawn centre. It fills every pack's pool before the first physics step, then
// spawns at most one item per physics step, asking the packs in priority order; items recycle
// themselves when they drift away (AIItem's distance rule). When it goes it writes a one-line
// summary of the run's traffic to the log.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "game/population/AIPack.h"

namespace sc {

class AIController : public Behaviour {
  SC_OBJECT(AIController, Behaviour)

  // What the traffic did, for the summary line and for tests.
  struct Stats {
    int64_t spawns = 0;
    int64_t junctionsPassed = 0;  // exits taken by traffic cars
    int64_t stuckCars = 0;        // times a car stood still for more than 10 s
    // Items out at the last physics step (the summary is written while the scene is being torn
    // down, when items may already be gone).
    int carsOut = 0, pedestriansOut = 0, enemiesOut = 0;
  };

  // In priority order: when two packs are due in the same step, the earlier one spawns.
  std::vector<AIPack> packs;
  // Spawning runs only while this is set.
  bool active = true;
  Stats stats;

  static void Reflect(Reflector<AIController>& r) {
    r.Field("packs", &AIController::packs).Field("active", &AIController::active);
  }

  AIController();

  // The manager created last (null once it is gone).
  static AIController* Inst();

  // The pack of `shape`, or null.
  AIPack* Pack(ShapeID shape);

  void Awake() override;
  // Every pack's Init, in list order.
  void Start() override;
  // Spawning: nothing without a spawn centre or while inactive; otherwise the packs tick in
  // order until one spawns.
  void FixedUpdate() override;
  void OnDestroy() override;
  // The traffic's summary and its per-car record, into the log.
  void LogTraffic() const;
};

}  // namespace sc
