/*
 * Passes the climb and descend buttons to the flight controller, which is looked up on the active
 * body once and then kept.
 */
#include "game/shapes/FlyControls.h"

#include "game/shapes/PlayerController.h"

namespace sc {

HelicopterController* FlyControls::Heli() {
  if (!heli)
    if (Player* body = PlayerController::active())
      heli = body->GetComponent<HelicopterController>();
  return heli.get();
}

void FlyControls::Up(bool on) {
  Player* body = PlayerController::active();
  if (!body || body->shape() != ShapeID::Fly) return;
  if (HelicopterController* h = Heli()) h->Up = on;
}

void FlyControls::Down(bool on) {
  Player* body = PlayerController::active();
  if (!body || body->shape() != ShapeID::Fly) return;
  if (HelicopterController* h = Heli()) h->Down = on;
}

void FlyControls::OnDisable() {
  Controls::OnDisable();
  // Releases both inputs without the shape check of Up and Down, so it also works once another
  // body is in use.
  if (HelicopterController* h = Heli()) {
    h->Up = false;
    h->Down = false;
  }
}

}  // namespace sc
