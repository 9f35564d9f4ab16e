/*
 * Runs one race from the countdown to the result screen. Begin lines up the runners with the
 * player first, and Update then moves phase_ through Countdown, Go, Racing, Stopped and Done.
 * Track counts waypoints for each runner, and laps, places, finishing times and the right to cross
 * the line all derive from that count. The outcome travels through Result: a Finish trigger or the
 * time limit sets it to 1 or -1, and the Go and Racing step sees it, stops the player and leads on
 * to ShowEnd.
 */
#include "game/race/RaceLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Success.h"
#include "game/race/RaceMode.h"
#include "game/race/RaceRules.h"
#include "game/ui/Panel.h"

namespace sc {
namespace {

constexpr float kShrinkStep = 0.01f;  // s of real time per shrink of the countdown label
constexpr float kFlipTime = 1.2f;     // s on the roof or side before the car is put back
constexpr float kStuckTime = 4.f;     // s of an AI car hardly moving before it is put back
constexpr float kWinWait = 4.f;

// Drag follows mass, so a car of mass 1500 gets a drag of 3. Nothing here restores the old drag.
void StopCar(VehicleController& car) {
  car.brakeInput = 100.f;
  car.gasInput = 0.f;
  car.KillEngine();
  car.SetCanControl(false);
  if (Rigidbody* rb = car.rigidbody()) rb->drag(rb->mass() / 500.f);
}

// Goes through the rigidbody first because the collider that touched may sit on a child object of
// the car.
VehicleController* CarOf(Collider& other) {
  Rigidbody* rb = other.attachedRigidbody();
  GameObject* go = rb ? rb->gameObject() : other.gameObject();
  return go ? go->GetComponentInParent<VehicleController>() : nullptr;
}

}  // namespace

// --- Finish ---

void Finish::OnTriggerEnter(Collider& other) {
  if (VehicleController* car = CarOf(other)) CarEntered(*car);
}

// The first valid entry decides the race: once Result is set or this trigger is disabled, later
// cars are ignored. A death zone reacts only to the player's car, whereas a finish line also
// accepts an opponent, which makes the race lost. A car that has not covered its laps passes
// without effect and leaves the trigger armed.
void Finish::CarEntered(VehicleController& car) {
  if (!enabled()) return;
  RaceLevel* level = gameObject()->GetComponentInParent<RaceLevel>(true);
  if (!level || level->Result != 0) return;
  const bool ai = car.driver() != nullptr;
  if (DeathZone) {
    if (ai || &car != level->playerCar()) return;
    const Vector3 at = car.transform()->position();
    Log::Info("RaceLevel : the player's car fell into " + gameObject()->name() + " at " +
              std::to_string(static_cast<int>(at.x)) + ", " +
              std::to_string(static_cast<int>(at.z)));
    level->Result = -1;
    enabled(false);
    return;
  }
  if (!level->onFinalStretch(car)) return;
  if (ai) {
    level->Result = -1;
    level->FinishedBy(car, false);
    StopCar(car);
  } else {
    if (&car != level->playerCar()) return;
    if (particles) particles->SetActive(true);
    level->Result = 1;
    level->FinishedBy(car, true);
  }
  enabled(false);
}

// --- RaceLevel ---

void RaceLevel::Begin(VehicleController* player, const std::vector<AIDriver*>& opponents) {
  // Index 0 must be the player: playerCar, position, lap and the loops over opponents starting at
  // 1 rely on it. The player must not be null, since the engine loop below calls through each
  // runner's car. Opponents without a car are left out.
  runners_.clear();
  runners_.push_back(Runner{Ref<VehicleController>(player)});
  for (AIDriver* d : opponents)
    if (d && d->car()) runners_.push_back(Runner{Ref<VehicleController>(d->car())});
  // A negative time means not finished yet.
  finishTimes_.assign(runners_.size(), -1.f);
  if (waypoints) waypoints->GetPoints(points_);
  Result = 0;
  timer_ = 0.f;
  clock_ = 0.f;
  for (Runner& r : runners_) {
    r.car->StartEngine();
    r.car->SetCanControl(false);
  }
  if (RaceMode* mode = RaceMode::Inst()) {
    if (mode->txt_BestTime) mode->txt_BestTime->text("Best " + race::TimeText(race::BestTime()));
    if (mode->txt_Counter) mode->txt_Counter->gameObject()->SetActive(true);
  }
  // The race screen reads right from the grid.
  if (Text* t = Label(1)) t->text(race::TimeText(0.f));
  if (Text* t = Label(2))
    t->text(std::to_string(position()) + "/" + std::to_string(runners_.size()));
  if (Text* t = Label(3)) t->text("Lap 1/" + std::to_string(std::max(1, laps)));
  count_ = 3;
  phaseClock_ = 0.f;
  phase_ = Phase::Countdown;
  if (Text* c = Label(0)) {
    c->text("3");
    c->transform()->localScale(Vector3(5, 5, 5));
  }
}

VehicleController* RaceLevel::playerCar() const {
  return runners_.empty() ? nullptr : runners_[0].car.get();
}

Text* RaceLevel::Label(int which) const {
  RaceMode* mode = RaceMode::Inst();
  if (!mode) return nullptr;
  switch (which) {
    case 0:
      return mode->txt_Counter.get();
    case 1:
      return mode->txt_CurrentTime.get();
    case 2:
      return mode->txt_Position.get();
    case 3:
      return mode->txt_Lap.get();
    default:
      return mode->txt_BestTime.get();
  }
}

// Returns a pointer into runners_, so it is valid only until Begin rebuilds that list.
RaceLevel::Runner* RaceLevel::RunnerOf(const VehicleController& car) {
  for (Runner& r : runners_)
    if (r.car.get() == &car) return &r;
  return nullptr;
}
const RaceLevel::Runner* RaceLevel::RunnerOf(const VehicleController& car) const {
  for (const Runner& r : runners_)
    if (r.car.get() == &car) return &r;
  return nullptr;
}

// With 2 laps of 10 waypoints a car needs 20 passed. A track without waypoints lets each
// registered runner finish at once, while a car that is not a runner never qualifies.
bool RaceLevel::onFinalStretch(const VehicleController& car) const {
  const Runner* r = RunnerOf(car);
  if (!r) return false;
  if (points_.empty()) return true;
  return r->passed >= std::max(1, laps) * static_cast<int>(points_.size());
}

int RaceLevel::position() const {
  if (runners_.empty()) return 1;
  auto score = [this](const Runner& r) {
    // Each waypoint is worth 1000, less the distance to the next one. A car with 7 passed and 40
    // to go scores 6960, ahead of one with 6 passed and 10 to go at 5990. Capping the distance at
    // 999 stops it from outweighing a whole waypoint.
    float s = static_cast<float>(r.passed) * 1000.f;
    if (!points_.empty() && r.car) {
      const Vector3 next = points_[static_cast<size_t>(r.passed) % points_.size()];
      s -= std::min(999.f, Vector3::Distance(r.car->transform()->position(), next));
    }
    return s;
  };
  const float mine = score(runners_[0]);
  int place = 1;
  for (size_t i = 1; i < runners_.size(); ++i) {
    // An opponent with a finishing time counts as ahead of an unfinished player, whatever the
    // scores say.
    if (finishTimes_[i] >= 0.f && finishTimes_[0] < 0.f)
      ++place;
    else if (finishTimes_[0] < 0.f && score(runners_[i]) > mine)
      ++place;
  }
  return place;
}

int RaceLevel::lap() const {
  if (runners_.empty() || points_.empty()) return 1;
  const int n = static_cast<int>(points_.size());
  // With 10 waypoints and 3 laps, 25 passed shows lap 3. At 30 the sum gives 4, which the clamp
  // holds at 3 for the run to the line.
  return std::clamp(runners_[0].passed / n + 1, 1, std::max(1, laps));
}

void RaceLevel::FinishedBy(VehicleController& car, bool) {
  // Only the first time counts: if Track has already noted this car, its time stands.
  for (size_t i = 0; i < runners_.size(); ++i)
    if (runners_[i].car.get() == &car && finishTimes_[i] < 0.f) finishTimes_[i] = clock_;
}

void RaceLevel::GiveControl() {
  for (Runner& r : runners_) r.car->SetCanControl(true);
  if (VehicleController* p = playerCar()) {
    p->brakeInput = 0.f;
  }
}

void RaceLevel::StopPlayer() {
  if (VehicleController* p = playerCar()) StopCar(*p);
}

// Advances one runner's waypoint count, notes its finishing time, then checks whether the car must
// be put back. It runs for opponents even after the player has stopped.
void RaceLevel::Track(Runner& r, float dt) {
  VehicleController* car = r.car.get();
  if (!car) return;
  if (!points_.empty()) {
    const int n = static_cast<int>(points_.size());
    const Vector3 pos = car->transform()->position();
    // Up to two waypoints a frame: a fast car can pass the next one inside a frame.
    for (int k = 0; k < 2; ++k) {
      const Vector3 next = points_[static_cast<size_t>(r.passed % n)];
      const Vector3 d = next - pos;
      // Height is ignored, so a car in the air or on a slope still passes the waypoint. The count
      // rises only in order; a skipped waypoint holds the car's progress until it is reached.
      if (std::sqrt(d.x * d.x + d.z * d.z) > waypointReach) break;
      ++r.passed;
    }
    // The index comes from the address, so r must be an element of runners_ itself, not a copy.
    const size_t i = static_cast<size_t>(&r - runners_.data());
    if (i < finishTimes_.size() && finishTimes_[i] < 0.f && onFinalStretch(*car)) {
      finishTimes_[i] = clock_;
      Log::Info("RaceLevel : " + car->gameObject()->name() + " finished on " + trackName + " in " +
                race::TimeText(clock_) + " s");
    }
  }
  // Without control a car is not put back, and its flipped and stuck timers keep their values.
  if (!car->canControl) return;
  const bool fell = car->transform()->position().y < killHeight;
  // An up.y below 0.4 means a tilt of more than about 66 degrees.
  const bool onRoof = car->transform()->up().y < 0.4f;
  r.flipped = onRoof ? r.flipped + dt : 0.f;
  const bool ai = car->driver() != nullptr;
  // Only cars with a driver collect stuck time, so the player may stand still as long as they
  // like. One moment at speed 4 or more starts the count again.
  r.stuck = ai && car->speed() < 4.f ? r.stuck + dt : 0.f;
  if (fell || r.flipped > kFlipTime || r.stuck > kStuckTime) Recover(r);
}

// The timers are cleared first, so a car put back gets the full waiting time again. With 10
// waypoints and 3 passed it stands at index 2 facing index 3; with none passed, the added n - 1
// gives index 9 instead of a negative one. The passed count is left alone, so progress is kept.
void RaceLevel::Recover(Runner& r) {
  VehicleController* car = r.car.get();
  r.flipped = 0.f;
  r.stuck = 0.f;
  if (!car || points_.empty()) return;
  const int n = static_cast<int>(points_.size());
  // Back to the last waypoint passed, facing the next one.
  const Vector3 at = points_[static_cast<size_t>((r.passed + n - 1) % n)];
  const Vector3 to = points_[static_cast<size_t>(r.passed % n)];
  Vector3 dir = to - at;
  // Flattening keeps the car level on a slope. Two waypoints on the same spot, or a track with
  // just one, give no direction, so the forward axis stands in.
  dir.y = 0.f;
  if (dir.sqrMagnitude() < 1e-4f) dir = Vector3::forward();
  const Vector3 place = at + Vector3(0, 0.6f, 0);
  const Quaternion facing = Quaternion::LookRotation(dir.normalized());
  // Both velocities are cleared, or the car would carry its fall or spin on from the new place.
  if (Rigidbody* rb = car->rigidbody()) {
    rb->position(place);
    rb->rotation(facing);
    rb->velocity(Vector3::zero());
    rb->angularVelocity(Vector3::zero());
  } else {
    car->transform()->position(place);
    car->transform()->rotation(facing);
  }
  ++recoveries_;
}

// Does nothing when _GiftCar is negative or beyond the list, or when the car has Index 0 or is
// already unlocked, so winning again brings no second gift or popup.
void RaceLevel::GiftCar() {
  if (_GiftCar < 0) return;
  Core* core = Core::Inst();
  if (!core || _GiftCar >= static_cast<int>(core->RaceCars.size())) return;
  PlayerRaceCar* car = core->RaceCars[static_cast<size_t>(_GiftCar)].get();
  if (!car || car->Index == 0 || car->Unlocked()) return;
  car->Unlocked(true);
  KeyValueStore::Current().SetInt(SavedKeys::RaceModeCar, _GiftCar);
  if (RaceMode* mode = RaceMode::Inst(); mode && mode->pop_Gift) {
    if (mode->pop_Gift_Name) mode->pop_Gift_Name->text(car->gameObject()->name());
    mode->pop_Gift->SetActive(true);
  }
}

// Must run once per race, since a loss adds coins on the spot; Update moves to Done straight
// afterwards. A win passes its coins to Success::Show instead.
void RaceLevel::ShowEnd() {
  const int level = race::CurrentLevel();
  if (Result == 1) {
    race::AdvanceUnlocked(level);
    rew_ = race::WinCoins();
    Success::Show(rew_, race::kWinDiamonds);
    GiftCar();
  } else {
    rew_ = race::LossCoins(level);
    Core::Coins(Core::Coins() + rew_);
    Panel::Open(Panel::ID::Fail);
  }
  Log::Info("RaceLevel : " + std::string(Result == 1 ? "won" : "lost") + " on " + trackName +
            " in " + race::TimeText(timer_) + " s, " + std::to_string(rew_) + " coins");
}

void RaceLevel::Update() {
  const float dt = Time::deltaTime();
  switch (phase_) {
    case Phase::Idle:
      return;
    case Phase::Done:
      // The opponents race on behind the result screen, so every finishing time is known.
      clock_ += dt;
      for (size_t i = 1; i < runners_.size(); ++i) Track(runners_[i], dt);
      return;
    case Phase::Countdown: {
      // Real time drives the countdown, so it goes on even when game time is slowed or paused.
      phaseClock_ += Time::unscaledDeltaTime();
      // The label loses 0.05 every 0.01 s: after 0.2 s it is at 4, and soon after 0.4 s it falls
      // below 3 and the next number starts. The three numbers thus take about 1.2 s.
      const float scale = 5.f - 0.05f * std::floor(phaseClock_ / kShrinkStep);
      if (Text* c = Label(0)) c->transform()->localScale(Vector3(scale, scale, scale));
      if (scale < 3.f) {
        phaseClock_ = 0.f;
        if (--count_ > 0) {
          if (Text* c = Label(0)) {
            c->text(std::to_string(count_));
            c->transform()->localScale(Vector3(5, 5, 5));
          }
        } else {
          if (Text* c = Label(0)) {
            c->text("!! GO !!");
            c->transform()->localScale(Vector3::one());
          }
          GiveControl();
          phase_ = Phase::Go;
        }
      }
      break;
    }
    case Phase::Go:
      phaseClock_ += Time::unscaledDeltaTime();
      if (phaseClock_ >= 1.f)
        if (Text* c = Label(0)) c->gameObject()->SetActive(false);
      // Go is already racing; its only extra work is to hide the label after a second.
      [[fallthrough]];
    case Phase::Racing: {
      VehicleController* p = playerCar();
      // timer_ is the player's time and runs only while their car has control, while clock_ also
      // runs on after the player stops and stamps the finishing times.
      if (p && p->canControl) timer_ += dt;
      clock_ += dt;
      for (Runner& r : runners_) Track(r, dt);
      // The test on Result keeps a win that the trigger has already set from turning into a loss
      // at the limit.
      if (Result == 0 && timer_ >= timeLimit) {
        Log::Info("RaceLevel : nobody finished within " + race::TimeText(timeLimit) +
                  " s; the race is lost");
        Result = -1;
      }
      if (Text* t = Label(1)) t->text(race::TimeText(timer_));
      if (Text* t = Label(2))
        t->text(std::to_string(position()) + "/" +
                std::to_string(std::max<size_t>(1, runners_.size())));
      if (Text* t = Label(3)) t->text("Lap " + std::to_string(lap()) + "/" + std::to_string(laps));
      if (phase_ == Phase::Go && phaseClock_ >= 1.f) phase_ = Phase::Racing;
      // The step that first sees a result leaves for Stopped, so the win is recorded once.
      if (Result != 0) {
        StopPlayer();
        if (Result == 1) {
          if (particles) particles->SetActive(true);
          // The win is recorded before the best time is read back, so the label can show the new
          // one.
          race::RecordWin(timer_);
          if (Text* b = Label(4)) b->text("Best " + race::TimeText(race::BestTime()));
          endWait_ = kWinWait;
        } else {
          // With no wait, a loss shows its screen on the next update, while a win holds it back
          // for 4 s of game time.
          endWait_ = 0.f;
        }
        phase_ = Phase::Stopped;
      }
      break;
    }
    case Phase::Stopped:
      // The other cars keep racing to the line so their times can be read.
      clock_ += dt;
      for (size_t i = 1; i < runners_.size(); ++i) Track(runners_[i], dt);
      endWait_ -= dt;
      if (endWait_ <= 0.f) {
        ShowEnd();
        phase_ = Phase::Done;
      }
      break;
  }
}

}  // namespace sc
