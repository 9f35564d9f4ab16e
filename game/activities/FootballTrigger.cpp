/*
 * Decides when the pitch offers its game and builds the game once the video's reward arrives.
 * Trigger events and button clicks mostly set flags; Update combines them each frame with the
 * active panel and the clock, and shows or hides the offer to match. Both ways of starting end in
 * SpawnGame, which keeps the game in game_ and disarms the spot.
 */
#include "game/activities/FootballTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/activities/FootballGame.h"
#include "game/ads/Ads.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/Panel.h"

namespace sc {
namespace {

Ref<TriggerHandler> g_pitch;

// The body in use of the player, when `other` is one of its colliders.
bool IsPlayer(Collider& other) {
  // A collider counts when its rigidbody's object, or its own object if it has no body, sits under
  // the Player in use. Other cars and bodies no longer in use are ignored.
  Player* body = PlayerController::active();
  if (!body) return false;
  Rigidbody* rb = other.attachedRigidbody();
  GameObject* go = rb ? rb->gameObject() : other.gameObject();
  return go && go->GetComponentInParent<Player>() == body;
}

}  // namespace

TriggerHandler* TriggerHandler::Inst() { return g_pitch.get(); }

void TriggerHandler::Awake() {
  Behaviour::Awake();
  g_pitch = this;
}

void TriggerHandler::OnDestroy() {
  if (g_pitch.get() == this) g_pitch = nullptr;
  Behaviour::OnDestroy();
}

void TriggerHandler::Start() {
  Behaviour::Start();
  Ref<TriggerHandler> self(this);
  if (FootBallButton)
    FootBallButton->onClick.AddListener([self] {
      if (!self) return;
      if (self->FootBallPanel) self->FootBallPanel->SetActive(false);
      if (self->Panel) self->Panel->SetActive(true);
    });
  if (btnShow)
    btnShow->onClick.AddListener([self] {
      if (!self) return;
      if (self->Panel) self->Panel->SetActive(false);
      // The offer stays away while the video plays; if no reward comes (no video to show, or
      // it was closed early) it is offered again.
      self->quietUntil_ = Time::unscaledTime() + self->retryDelay;
      // The wait is set before this request. With retryDelay 8, a video asked for at second 100
      // keeps the offer away until 108. The callback checks self again because the pitch may be
      // gone by the time the reward comes.
      Ads::ShowRewarded([self] {
        if (self) self->SpawnGameHere();
      });
    });
  if (btnClose)
    btnClose->onClick.AddListener([self] {
      if (!self) return;
      self->dismissed_ = true;
      self->ShowOffer(false);
    });
  ShowOffer(false);
}

// Closes the confirmation whichever value is passed, so a call here leaves at most the first offer
// panel open.
void TriggerHandler::ShowOffer(bool shown) {
  if (FootBallPanel) FootBallPanel->SetActive(shown);
  if (Panel) Panel->SetActive(false);
}

void TriggerHandler::Update() {
  // The marker's state must be the opposite of whether a game exists; equal values mean it is out
  // of date, and SetActive runs just for that change.
  if (marker && marker->activeSelf() == static_cast<bool>(game_)) marker->SetActive(!game_);
  if (!armed_ && !game_) {
    // Armed again once the player is off the spot (a game just ended, or he walked away).
    Player* body = PlayerController::active();
    if (body) {
      // Height is dropped from the distance. With rearmDistance 3, a player 2 m off on both axes
      // (2.83 m) stays disarmed, while 3 m and 1 m (3.16 m) arms the spot.
      Vector3 d = body->transform()->position() - transform()->position();
      d.y = 0;
      if (d.magnitude() > rearmDistance) armed_ = true;
    }
  }
  // An open confirmation counts as offered too; otherwise Update would bring the first panel back
  // up behind it.
  const bool offered =
      (FootBallPanel && FootBallPanel->activeSelf()) || (Panel && Panel->activeSelf());
  // The offer belongs to the play screen: a pause screen or another screen over it hides it.
  const Panel::ID shown = Panel::active() ? Panel::active()->id() : Panel::ID::None;
  const bool wanted = inside_ && armed_ && !game_ && !dismissed_ &&
                      Time::unscaledTime() >= quietUntil_ && shown == Panel::ID::Gameplay &&
                      PlayerController::active();
  if (!wanted && offered)
    ShowOffer(false);
  else if (wanted && !offered && FootBallPanel)
    FootBallPanel->SetActive(true);
}

void TriggerHandler::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  inside_ = true;
  // A fresh entry forgets an earlier close, so stepping off and on again brings the offer back,
  // provided the spot is armed.
  dismissed_ = false;
}

void TriggerHandler::OnTriggerExit(Collider& other) {
  if (!IsPlayer(other)) return;
  inside_ = false;
  ShowOffer(false);
}

void TriggerHandler::SpawnGameHere() {
  ActivityRequest request;
  request.spot = transform();
  if (Player* body = PlayerController::active()) {
    request.returnPosition = body->transform()->position();
    request.returnYaw = body->transform()->eulerAngles().y;
  } else {
    request.returnPosition = transform()->position();
  }
  SpawnGame(request);
}

bool TriggerHandler::SpawnGame(const ActivityRequest& request) {
  ShowOffer(false);
  // Refuses a second game while one exists, though the offer has already been hidden by then.
  if (game_) return false;
  if (!gameResource) {
    Log::Error("TriggerHandler : the pitch has no football game");
    return false;
  }
  FootballGame* made = gameResource();
  // A failed build returns before armed_ is cleared, so the spot can still make its offer.
  if (!made) return false;
  made->hasReturn = true;
  made->returnPosition = request.returnPosition;
  made->returnYaw = request.returnYaw;
  game_ = made;
  armed_ = false;
  return true;
}

}  // namespace sc
