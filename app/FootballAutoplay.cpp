#include "app/FootballAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScriptedInput.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballGame.h"
#include "game/activities/FootballTrigger.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"

namespace sc::app {
namespace {

constexpr int kFinger = 93;
// The aims of the three shots, in reference pixels of drag.
constexpr Vector2 kAims[] = {{80, 80}, {0, 70}, {-80, 80}};
// Frames the finger holds the aim before letting go (the line shows meanwhile).
constexpr int kHold = 45;

}  // namespace

FootballAutoplay::FootballAutoplay() : input_(std::make_unique<ScriptedInput>()) {}
FootballAutoplay::~FootballAutoplay() = default;

void FootballAutoplay::Say(const std::string& line) const {
  Log::Info("FootballAutoplay : frame " + std::to_string(Time::frameCount()) + " " + line);
}

bool FootballAutoplay::Tap(const char* name) {
  GameObject* obj = GameObject::Find(name);
  if (!obj || !obj->activeInHierarchy()) return false;
  return input_->TapObject(obj);
}

void FootballAutoplay::BeforeFrame(int) {
  if (timer_ > 0) {
    --timer_;
    return;
  }
  FootballGame* game = FootballGame::Inst();
  switch (step_) {
    case Step::ToPitch: {
      auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
      TriggerHandler* pitch = TriggerHandler::Inst();
      if (!robot || !robot->gameObject()->activeInHierarchy() || !pitch) return;
      const Vector3 at = pitch->transform()->position() + Vector3{0.6f, 0.2f, 0.6f};
      if (auto* rb = robot->GetComponent<Rigidbody>()) rb->position(at);
      robot->transform()->position(at);
      Say("the robot walks onto the penalty spot");
      step_ = Step::Offer;
      // Long enough to read the offer, then its confirmation.
      timer_ = 90;
      return;
    }
    case Step::Offer:
      if (Tap("btn_FootballPlay")) {
        step_ = Step::Watch;
        timer_ = 60;
      }
      return;
    case Step::Watch:
      if (Tap("btn_FootballWatch")) {
        Say("watching the video for the game");
        step_ = Step::Waiting;
      }
      return;
    case Step::Waiting:
      if (!game || !game->ball || game->ball->isShoot || game->ball->kick) return;
      // Give the camera time to settle on the first ball.
      step_ = Step::Aim;
      timer_ = shots_ == 0 ? 60 : 10;
      return;
    case Step::Aim: {
      if (!game) return;
      const Vector2 screen = Canvas::screenSize();
      const float scale = screen.y / 720.f;
      from_ = Vector2{screen.x * 0.5f, screen.y * 0.25f};
      const Vector2 aim = kAims[shots_ % 3];
      input_->Press(kFinger, from_);
      input_->Drag(kFinger, from_ + aim * scale, 6);
      step_ = Step::Flight;
      // The first aim is held longer: long enough to look at the line.
      timer_ = shots_ == 0 ? kHold * 5 : kHold;
      return;
    }
    case Step::Flight:
      if (input_->IsPressed(kFinger)) {
        input_->Release(kFinger);
        ++shots_;
        return;
      }
      if (!game || !game->ball) {
        step_ = Step::Done;
        return;
      }
      // Until the kicker has shot, and then until the ball is in or has had its chance.
      if (!game->ball->isShoot || (!game->ball->goal && game->ball->timeSinceShot() < 2.5f)) return;
      {
        const Vector2 aim = kAims[(shots_ - 1) % 3];
        const bool goal = game->ball->goal;
        goals_ += goal ? 1 : 0;
        Say("shot " + std::to_string(shots_) + " aimed " + std::to_string(int(aim.x)) + "," +
            std::to_string(int(aim.y)) + ": " + (goal ? "goal" : "no goal"));
      }
      step_ = shots_ >= 3 ? Step::Leave : Step::Waiting;
      timer_ = 150;
      return;
    case Step::Leave:
      if (Tap("btn_FootballLeave")) {
        Say("left after " + std::to_string(shots_) + " shots, " + std::to_string(goals_) +
            " goals");
        step_ = Step::Done;
      }
      return;
    case Step::Done:
      return;
  }
}

}  // namespace sc::app
