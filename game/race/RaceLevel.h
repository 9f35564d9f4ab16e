#pragma once
// One race: a track with its grid, route, finish line and death zones, run by the race mode.
//
// A race: grid (engines on, no control) -> countdown 3, 2, 1 (real time) -> "!! GO !!" (every
// car gets control, the timer runs in game time) -> the first car over the finish line after
// its last lap sets Result (1 = the player won, -1 = lost) -> the player's car is stopped ->
// the result block (4 s of game time after a win, the next frame after a loss).
//
// Every car's progress is the count of route waypoints it has passed in order; it gives the
// positions on the HUD, lets the finish line accept only cars on their last lap, and is where
// a car goes back to when it falls off the world, lies on its roof or stays stuck. A race that
// nobody finishes within timeLimit seconds of the start is lost, so a race always ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/packages/vehicles/WaypointContainer.h"

namespace sc {

class AIDriver;
class Collider;
class Text;
class VehicleController;

class RaceLevel;

// A trigger volume below a race level: the finish line, or a death zone that loses the race
// for the player's car. It acts once, on the first car it accepts, and then switches off.
class Finish : public Behaviour {
  SC_OBJECT(Finish, Behaviour)

  Ref<GameObject> particles;
  bool DeathZone = false;

  static void Reflect(Reflector<Finish>& r) {
    r.Field("particles", &Finish::particles).Field("DeathZone", &Finish::DeathZone);
  }

  void OnTriggerEnter(Collider& other) override;
  // The same decision for a car (tests and the level's own checks use it).
  void CarEntered(VehicleController& car);
};

class RaceLevel : public Behaviour {
  SC_OBJECT(RaceLevel, Behaviour)

  enum class Phase { Idle, Countdown, Go, Racing, Stopped, Done };

  int32_t Result = 0;
  std::vector<Ref<Transform>> opponentPositions;
  Ref<Transform> playerStart;
  Ref<WaypointContainer> waypoints;
  Ref<GameObject> particles;
  int32_t _GiftCar = -1;
  int32_t laps = 2;
  float timeLimit = 300.f;     // s of racing after which an unfinished race is lost
  float killHeight = -4.f;     // a car below this height goes back onto the route
  float waypointReach = 14.f;  // m: a waypoint counts as passed this close
  std::string trackName;

  RaceLevel() { UseHooks(kUpdate); }

  static void Reflect(Reflector<RaceLevel>& r) {
    r.Field("Result", &RaceLevel::Result)
        .Field("opponentPositions", &RaceLevel::opponentPositions)
        .Field("playerStart", &RaceLevel::playerStart)
        .Field("waypoints", &RaceLevel::waypoints)
        .Field("particles", &RaceLevel::particles)
        .Field("_GiftCar", &RaceLevel::_GiftCar)
        .Field("laps", &RaceLevel::laps)
        .Field("timeLimit", &RaceLevel::timeLimit)
        .Field("killHeight", &RaceLevel::killHeight)
        .Field("waypointReach", &RaceLevel::waypointReach)
        .Field("trackName", &RaceLevel::trackName);
  }

  // Takes the cars of this race (already placed on the grid) and starts the countdown.
  void Begin(VehicleController* player, const std::vector<AIDriver*>& opponents);

  VehicleController* playerCar() const;
  Phase phase() const { return phase_; }
  float timer() const { return timer_; }
  // 1-based place of the player among the four cars.
  int position() const;
  // The lap the player is on, 1..laps.
  int lap() const;
  // Whether `car` has driven every lap (the finish line accepts it).
  bool onFinalStretch(const VehicleController& car) const;
  // How often cars were put back onto the route.
  int recoveries() const { return recoveries_; }
  // Race time at which each car crossed the line (player first, then the opponents); -1 = not.
  const std::vector<float>& finishTimes() const { return finishTimes_; }

  // Gives the level's gift car when it is set, not owned and not car 0: owned, chosen, and
  // announced by the mode's gift pop-up.
  void GiftCar();

  // The Finish triggers report here.
  void FinishedBy(VehicleController& car, bool player);

  void Update() override;

 private:
  struct Runner {
    Ref<VehicleController> car;
    int passed = 0;  // waypoints passed in order, over all laps
    float flipped = 0.f;
    float stuck = 0.f;
  };
  Runner* RunnerOf(const VehicleController& car);
  const Runner* RunnerOf(const VehicleController& car) const;
  void Track(Runner& r, float dt);
  void Recover(Runner& r);
  void GiveControl();
  void StopPlayer();
  void ShowEnd();
  Text* Label(int which) const;

  std::vector<Runner> runners_;  // [0] = the player
  std::vector<Vector3> points_;
  std::vector<float> finishTimes_;
  Phase phase_ = Phase::Idle;
  float timer_ = 0.f;
  float clock_ = 0.f;       // s since the start, running on after the player is stopped
  float phaseClock_ = 0.f;  // real seconds in the current countdown step
  int count_ = 3;
  float endWait_ = 0.f;
  int recoveries_ = 0;
  int rew_ = 0;
};

}  // namespace sc
