#include "app/RaceAutoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/AutoplaySupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/modes/CarSelection.h"
#include "game/modes/PlayerRaceCar.h"
#include "game/modes/Success.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"
#include "game/race/RaceRules.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"

namespace sc::app {
namespace {

constexpr int kGlance = 30;    // frames between taps, as a person looks before tapping
constexpr int kBoughtCar = 2;  // the Rally
// Steering: a point ahead on the route, further ahead the faster the car goes.
constexpr float kLookBase = 6.f;    // m
constexpr float kLookPerMs = 0.8f;  // m per m/s of speed
constexpr float kLookMin = 8.f;     // m
constexpr float kLookMax = 40.f;    // m
constexpr float kWheelBase = 2.7f;  // m, the race cars' axle spacing
constexpr float kSteerGain = 1.3f;  // over the geometric angle, for the tyres' slip
// Speed: the grip a bend measured between the waypoints allows (m/s^2; the waypoints smooth the
// bends' tightest parts, so this is above what the tyres hold on the centre line), the rate
// the car can brake at, how far ahead it looks for bends, and how much of the speed it keeps
// at full lock.
constexpr float kGrip = 26.f;
constexpr float kBrake = 7.f;        // m/s^2
constexpr float kPlanAhead = 200.f;  // m
constexpr float kFullLockSpeed = 0.8f;
// Passing: a car this close ahead (m) and this near in the lane (m) is passed on its side
// with more road, keeping within kLaneMax of the centre line, changing lanes at kLaneRate m/s.
constexpr float kPassAhead = 30.f;
constexpr float kPassWidth = 3.4f;
constexpr float kLaneMax = 4.f;
constexpr float kLaneRate = 3.f;

std::string SceneName() { return SceneManager::GetActiveScene().name(); }
int PanelId() {
  Panel* p = Panel::active();
  return p && Shown(p->gameObject()) ? static_cast<int>(p->id()) : -1;
}

}  // namespace

RaceAutoplay::RaceAutoplay() : input_(std::make_unique<ScriptedInput>()) {}
RaceAutoplay::~RaceAutoplay() { Finish(); }

void RaceAutoplay::Say(const std::string& line) const {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "t=%.1f", Time::time());
  Log::Info(std::string("RaceAutoplay : ") + stamp + " " + line);
}

bool RaceAutoplay::Ready() const { return GameReady(); }

bool RaceAutoplay::Tap(const char* name) {
  if (!TapReachable(*input_, name)) return false;
  cooldown_ = kGlance;
  return true;
}

void RaceAutoplay::BeforeFrame(int) {
  if (!input_) return;
  if (!Ready()) {
    input_->ReleaseAll();
    return;
  }
  const std::string scene = SceneName();
  if (scene == "Race") {
    Race();
    return;
  }
  input_->ReleaseAll();
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (scene == "MainMenu") Menu();
}

void RaceAutoplay::Menu() {
  using ID = Panel::ID;
  switch (static_cast<ID>(PanelId())) {
    case ID::Home:
      Tap("btn_Play");
      break;
    case ID::ModeSelection:
      Tap("btn_Race");
      break;
    case ID::CarSelection: {
      auto* screen = dynamic_cast<CarSelection*>(Panel::active());
      if (!screen) break;
      if (step_ == Step::BuyAndWin && !bought_) {
        if (screen->ActiveCar() != kBoughtCar) {
          Tap(("btn_Car" + std::to_string(kBoughtCar)).c_str());
          break;
        }
        if (screen->btnBuy && Shown(screen->btnBuy->gameObject())) {
          const int coins = Core::Coins();
          if (Tap("btnBuy")) Say("buying the Rally with " + std::to_string(coins) + " coins");
          break;
        }
        bought_ = true;
        Say("the Rally is owned; balance " + std::to_string(Core::Coins()) + " coins");
      }
      if (Tap("btn_CarPlay"))
        Say("racing level " + std::to_string(race::CurrentLevel()) + " with car " +
            std::to_string(screen->ActiveCar()));
      break;
    }
    default:
      break;
  }
}

void RaceAutoplay::Race() {
  const int panel = PanelId();
  RaceMode* mode = RaceMode::Inst();
  RaceLevel* level = mode ? mode->level() : nullptr;
  if (panel == static_cast<int>(Panel::ID::Success) || panel == static_cast<int>(Panel::ID::Fail)) {
    input_->ReleaseAll();
    const bool won = panel == static_cast<int>(Panel::ID::Success);
    if (panel != lastPanel_) {
      lastPanel_ = panel;
      lane_ = 0.f;
      cooldown_ = kGlance;
      const float t = level ? level->timer() : 0.f;
      if (won) {
        ++wins_;
        Say("won level " + std::to_string(race::CurrentLevel()) + " on " +
            (level ? level->trackName : std::string("?")) + " in " + race::TimeText(t) +
            " s; best time " + race::TimeText(race::BestTime()));
      } else {
        ++losses_;
        Say("lost level " + std::to_string(race::CurrentLevel()) + "; best time still " +
            race::TimeText(race::BestTime()));
      }
      if (level) {
        std::string times;
        for (size_t i = 1; i < level->finishTimes().size(); ++i)
          times += " " + (level->finishTimes()[i] < 0 ? std::string("-")
                                                      : race::TimeText(level->finishTimes()[i]));
        Say("opponents over the line at:" + times);
      }
      if (step_ == Step::WinFirst && won)
        step_ = Step::LoseOne;
      else if (step_ == Step::LoseOne && !won)
        step_ = Step::BuyAndWin;
      else if (step_ == Step::BuyAndWin && won)
        step_ = Step::Skip;
      else if (step_ == Step::WinAfterSkip && won)
        step_ = Step::Done;
      return;
    }
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    if (won) {
      // The gift pop-up, when one came, goes first.
      if (mode && mode->pop_Gift && mode->pop_Gift->activeSelf()) mode->pop_Gift->SetActive(false);
      Tap("btn_SuccessNext");
    } else if (step_ == Step::BuyAndWin) {
      Tap("btn_FailHome");
    } else {
      Tap("btn_FailRestart");
    }
    return;
  }
  lastPanel_ = panel;
  if (!level) return;
  if (step_ == Step::Skip && !skipped_ && level->phase() == RaceLevel::Phase::Racing) {
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    if (Tap("btn_Skip")) {
      skipped_ = true;
      step_ = Step::WinAfterSkip;
      Say("skipping level " + std::to_string(race::CurrentLevel()) + " by a rewarded video");
    }
    return;
  }
  if (step_ == Step::LoseOne) {
    input_->HoldAxis("Vertical", -1.f);  // held on the grid: the opponents win
    return;
  }
  Drive();
}

void RaceAutoplay::Drive() {
  VehicleController* car = VehicleSystem::Inst().activePlayerVehicle.get();
  RaceMode* mode = RaceMode::Inst();
  RaceLevel* level = mode ? mode->level() : nullptr;
  if (!car || !level || !level->waypoints || !car->canControl) {
    input_->ReleaseAll();
    return;
  }
  static thread_local std::vector<Vector3> points;
  level->waypoints->GetPoints(points);
  if (points.size() < 3) return;
  const size_t n = points.size();
  Transform* t = car->transform();
  const Vector3 pos = t->position();
  auto flat = [](Vector3 v) {
    v.y = 0.f;
    return v;
  };
  auto next = [n](size_t i) { return (i + 1) % n; };

  // Where the car is along the route: the nearest point on the closed line through the
  // waypoints (a segment and how far along it).
  size_t seg = 0;
  float along = 0.f;
  float best = 1e30f;
  for (size_t i = 0; i < n; ++i) {
    const Vector3 a = flat(points[i]), ab = flat(points[next(i)]) - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 < 1e-4f) continue;
    const float f = std::clamp(Vector3::Dot(flat(pos) - a, ab) / len2, 0.f, 1.f);
    const float d = (a + ab * f - flat(pos)).sqrMagnitude();
    if (d < best) best = d, seg = i, along = f * std::sqrt(len2);
  }
  // The point `distance` metres further along the route from the car's place on it.
  auto pointAhead = [&](float distance) {
    size_t i = seg;
    float left = distance + along;
    for (size_t guard = 0; guard < n; ++guard) {
      const Vector3 a = flat(points[i]), b = flat(points[next(i)]);
      const float len = Vector3::Distance(a, b);
      if (left <= len && len > 1e-3f) return a + (b - a) * (left / len);
      left -= len;
      i = next(i);
    }
    return flat(points[i]);
  };

  const float dt = Time::deltaTime();
  const float ms = std::max(car->forwardSpeed(), 0.f);
  const float kmh = ms * 3.6f;

  // Passing: a slower car close ahead in the car's lane moves the line the car steers along to
  // the side of it with more road.
  const Vector3 a0 = flat(points[seg]), dir = (flat(points[next(seg)]) - a0).normalized();
  const Vector3 right(dir.z, 0.f, -dir.x);
  const float ownLane = Vector3::Dot(flat(pos) - a0, right);
  float laneTarget = 0.f;
  // Off the road (run wide or pushed) the car first gets back to the middle: the pond lies
  // beyond a gap in the barrier.
  const bool onRoad = std::fabs(ownLane) < kLaneMax + 1.f;
  for (const auto& other : VehicleSystem::Inst().allVehicles) {
    if (!onRoad) break;
    VehicleController* o = other.get();
    if (!o || o == car || !o->isActiveAndEnabled()) continue;
    const Vector3 rel = flat(o->transform()->position() - pos);
    const float lon = Vector3::Dot(rel, dir);
    if (lon < -2.f || lon > kPassAhead) continue;
    const float lat = Vector3::Dot(flat(o->transform()->position()) - a0, right);
    const float closing = ms - o->forwardSpeed();
    if (std::fabs(lat - ownLane) > kPassWidth || (closing < 0.5f && lon > 6.f)) continue;
    const float side = lat > 0.f ? -1.f : 1.f;
    laneTarget = std::clamp(lat + side * kPassWidth, -kLaneMax, kLaneMax);
  }
  const float laneStep = kLaneRate * Time::deltaTime();
  lane_ += std::clamp(laneTarget - lane_, -laneStep, laneStep);

  // Pure pursuit: the steering angle whose arc passes through a point ahead on the route,
  // looking further ahead the faster the car goes so that it does not weave on the straights.
  const float look = std::clamp(kLookBase + kLookPerMs * ms, kLookMin, kLookMax);
  Vector3 aim = pointAhead(look);
  {
    const Vector3 beyond = pointAhead(look + 2.f);
    const Vector3 d = (beyond - aim).normalized();
    aim += Vector3(d.z, 0.f, -d.x) * lane_;
  }
  const Vector3 local = Quaternion::Inverse(t->rotation()) * (aim - flat(pos));
  const float alpha = std::atan2(local.x, local.z);
  const float wheelAngle =
      std::atan2(2.f * kWheelBase * std::sin(alpha), std::max(look, 1.f)) * 57.29578f;
  const float steerLimit =
      car->maxSteerAngle + (car->highSpeedSteerAngle - car->maxSteerAngle) *
                               std::clamp(kmh / std::max(car->topSpeed, 1.f), 0.f, 1.f);
  float steer = std::clamp(kSteerGain * wheelAngle / std::max(steerLimit, 1.f), -1.f, 1.f);

  // The fastest the car may go now so that it can still slow to each bend's speed by the time
  // it gets there, braking at a rate it can hold: the route's curvature at each waypoint ahead
  // sets the bend's speed through the grip it asks of the tyres.
  float desired = car->topSpeed / 3.6f;
  // From the waypoint just behind, whose bend the car may still be in.
  const size_t behind = (seg + n - 1) % n;
  float distance = -along - Vector3::Distance(flat(points[behind]), flat(points[seg]));
  for (size_t k = 0, i = behind; k < n && distance < kPlanAhead; ++k, i = next(i)) {
    const Vector3 a = flat(points[i]), b = flat(points[next(i)]), c = flat(points[next(next(i))]);
    distance += Vector3::Distance(a, b);
    const Vector3 u = b - a, v = c - b;
    const float lu = u.magnitude(), lv = v.magnitude();
    if (lu < 1e-3f || lv < 1e-3f) continue;
    const float turn = std::acos(std::clamp(Vector3::Dot(u, v) / (lu * lv), -1.f, 1.f));
    const float curvature = turn / (0.5f * (lu + lv));
    if (curvature < 1e-4f) continue;
    const float corner = std::sqrt(kGrip / curvature);
    // The bend starts half a segment before its waypoint.
    const float room = std::max(distance - 0.5f * lu, 0.f);
    desired = std::min(desired, std::sqrt(corner * corner + 2.f * kBrake * room));
  }
  // Hard steering means the tyres are near their limit already: no more speed until the car
  // points down the road again.
  desired *= 1.f + (kFullLockSpeed - 1.f) * std::fabs(steer);
  const float desiredKmh = desired * 3.6f;
  const float error = desiredKmh - kmh;
  float vertical = 0.f;
  if (error > 0.f)
    vertical = std::clamp(error / 6.f, 0.f, 1.f);
  else if (error < -2.f)
    vertical = -std::clamp(-error / 8.f, 0.f, 1.f);
  if (kmh < 5.f && vertical < 0.f) vertical = 0.f;  // a held brake at a standstill reverses

  // Backing out when pinned against a barrier.
  stuck_ = car->speed() < 3.f && reverse_ <= 0.f ? stuck_ + dt : 0.f;
  if (stuck_ > 2.f) reverse_ = 1.2f, stuck_ = 0.f;
  if (reverse_ > 0.f) {
    reverse_ -= dt;
    vertical = -1.f;
    steer = -steer;
  }
  input_->HoldAxis("Horizontal", steer);
  input_->HoldAxis("Vertical", vertical);
}

void RaceAutoplay::Finish() {
  if (!input_) return;
  input_->ReleaseAll();
  Log::Info("RaceAutoplay : " + std::to_string(wins_) + " races won, " + std::to_string(losses_) +
            " lost, best time " + race::TimeText(race::BestTime()));
  input_.reset();
}

}  // namespace sc::app
