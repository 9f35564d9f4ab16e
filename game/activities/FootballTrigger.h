#pragma once
// The way into the football game at the city's pitch: standing on the penalty spot (walking or
// driving) shows the offer; its button asks to confirm, and the confirmation's button asks
// for a rewarded video whose reward starts the game. After a game the offer comes back only
// once the player has moved rearmDistance away from the spot, so coming back from the game
// onto it does not offer it again at once.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Button.h"
#include "game/activities/ActivityRegistry.h"

namespace sc {

class FootballGame;

class TriggerHandler : public Behaviour {
  SC_OBJECT(TriggerHandler, Behaviour)

 public:
  // The offer shown while the player stands in the trigger, and its button.
  Ref<GameObject> FootBallPanel;
  Ref<Button> FootBallButton;
  // The confirmation, its watch-the-video button and its close button.
  Ref<GameObject> Panel;
  Ref<Button> btnShow;
  Ref<Button> btnClose;
  // What marks the spot in the city; hidden while the game is played on it.
  Ref<GameObject> marker;
  // Builds the game where it is played (the content's pitch); null: no game.
  std::function<FootballGame*()> gameResource;
  // How far (horizontally) the player must be from the spot for the offer to come back.
  float rearmDistance = 3.f;
  // Real seconds after asking for the video before the offer may come back unanswered.
  float retryDelay = 8.f;

  static void Reflect(Reflector<TriggerHandler>& r) {
    r.Field("FootBallPanel", &TriggerHandler::FootBallPanel)
        .Field("FootBallButton", &TriggerHandler::FootBallButton)
        .Field("Panel", &TriggerHandler::Panel)
        .Field("btnShow", &TriggerHandler::btnShow)
        .Field("btnClose", &TriggerHandler::btnClose)
        .Field("marker", &TriggerHandler::marker)
        .Field("rearmDistance", &TriggerHandler::rearmDistance)
        .Field("retryDelay", &TriggerHandler::retryDelay);
    r.Method("SpawnGame", &TriggerHandler::SpawnGameHere);
  }

  TriggerHandler() { UseHooks(kUpdate); }

  // The pitch of the running scene, or null.
  static TriggerHandler* Inst();

  // Starts the game (hiding the offer); false while one is running or without a game. The
  // player comes back to the request's place.
  bool SpawnGame(const ActivityRequest& request);
  // The reward of the offer's video: the player comes back where he stood.
  void SpawnGameHere();

  FootballGame* game() const { return game_.get(); }
  bool playerInside() const { return inside_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void ShowOffer(bool shown);

  Ref<FootballGame> game_;
  bool inside_ = false;
  bool armed_ = true;
  // "Not now" keeps the offer away until the player steps off the spot.
  bool dismissed_ = false;
  float quietUntil_ = 0.f;
};

}  // namespace sc
