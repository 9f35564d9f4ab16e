#include "app/RaceAutoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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

constexpr int kGlance = 30;         // frames between taps, as a person looks before tapping
constexpr int kBoughtCar = 2;       // the Rally
constexpr float kLookAhead = 26.f;  // m along the route the car steers at

std::string SceneName() { return SceneManager::GetActiveScene().name(); }
bool Shown(GameObject* obj) { return obj && obj->activeInHierarchy(); }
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

bool RaceAutoplay::Ready() const {
  if (Loading* loading = Loading::Inst(); loading && loading->gameObject()->activeSelf())
    return false;
  if (TestAdvertScreen::busy()) return false;
  if (Ads* ads = Ads::Inst(); ads && ads->_Lock && ads->_Lock->activeInHierarchy()) return false;
  return true;
}

bool RaceAutoplay::Tap(const char* name) {
  GameObject* obj = GameObject::Find(name);
  if (!Shown(obj)) return false;
  auto* rt = obj->GetComponent<RectTransform>();
  if (!rt || EventSystem::PressTargetAt(rt->screenRect().center()) != obj) return false;
  cooldown_ = kGlance;
  return input_->TapObject(obj);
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
  const Vector3 pos = car->transform()->position();
  // The nearest route segment, then a point kLookAhead metres further along.
  size_t nearest = 0;
  float best = 1e30f;
  for (size_t i = 0; i < points.size(); ++i) {
    const float d = (points[i] - pos).sqrMagnitude();
    if (d < best) best = d, nearest = i;
  }
  const size_t n = points.size();
  size_t ahead = (nearest + 1) % n;
  while (Vector3::Distance(points[ahead], pos) < kLookAhead) ahead = (ahead + 1) % n;
  const Vector3 local = Quaternion::Inverse(car->transform()->rotation()) * (points[ahead] - pos);
  const float angle = std::atan2(local.x, local.z) * 57.29578f;
  // The sharpest turn of the next few waypoints sets the speed.
  float turn = 0.f;
  for (size_t k = 0; k < 3; ++k) {
    const Vector3 a = points[(ahead + k) % n], b = points[(ahead + k + 1) % n],
                  c = points[(ahead + k + 2) % n];
    Vector3 u = b - a, v = c - b;
    u.y = v.y = 0.f;
    if (u.sqrMagnitude() < 1e-3f || v.sqrMagnitude() < 1e-3f) continue;
    const float cosA = std::clamp(Vector3::Dot(u.normalized(), v.normalized()), -1.f, 1.f);
    turn = std::max(turn, std::acos(cosA) * 57.29578f);
  }
  const float target = AIDriver::CornerSpeed(turn * 1.2f, car->topSpeed, 85.f);
  float vertical = car->speed() > target + 8.f ? -1.f : 1.f;
  // Backing out when pinned against a barrier.
  const float dt = Time::deltaTime();
  stuck_ = car->speed() < 3.f ? stuck_ + dt : 0.f;
  if (stuck_ > 2.f) reverse_ = 1.2f, stuck_ = 0.f;
  float steer = std::clamp(angle / 20.f, -1.f, 1.f);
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
