#pragma once
// A screen that moves on to the next scene when the player taps it or after a few seconds,
// whichever comes first (a title card, a notice). The load happens once.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "game/core/SceneID.h"

namespace sc {

class TapToContinue : public Behaviour {
  SC_OBJECT(TapToContinue, Behaviour)

  TapToContinue();

  // A full-screen button; a tap on it moves on at once (may be absent).
  Ref<Button> btn_Continue;
  SceneID next = SceneID::MainMenu;
  // Real seconds on screen (counted once no loading screen covers it) after which the screen
  // moves on by itself.
  float seconds = 4.f;

  static void Reflect(Reflector<TapToContinue>& r) {
    r.Field("btn_Continue", &TapToContinue::btn_Continue)
        .Field("next", &TapToContinue::next)
        .Field("seconds", &TapToContinue::seconds);
    r.Method("Continue", &TapToContinue::Continue);
  }

  // Loads `next` through the loading screen (no advert, no parameters), the first time only.
  void Continue();
  bool continued() const { return continued_; }

  void Awake() override;
  void Update() override;

 private:
  float elapsed_ = 0.f;
  bool continued_ = false;
};

}  // namespace sc
