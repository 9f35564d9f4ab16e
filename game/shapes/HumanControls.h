#pragma once
// A pad for a walking human shape the player's character does not take: it only holds its
// widgets. Its shape is None, so under the gameplay screen it would be the pad
// Controls::Open(None) shows.
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TrackPad.h"
#include "game/shapes/Controls.h"

namespace sc {

class HumanControls : public Controls {
  SC_OBJECT(HumanControls, Controls)

  Ref<TrackPad> trackPad;
  Ref<Joystick> joystick;
  Ref<Toggle> TogglePrimary;
  Ref<Toggle> ToggleMelee;
  Ref<TouchButton> Attack;
  Ref<Button> enter;

  static void Reflect(Reflector<HumanControls>& r) {
    r.Field("trackPad", &HumanControls::trackPad)
        .Field("joystick", &HumanControls::joystick)
        .Field("TogglePrimary", &HumanControls::TogglePrimary)
        .Field("ToggleMelee", &HumanControls::ToggleMelee)
        .Field("Attack", &HumanControls::Attack)
        .Field("enter", &HumanControls::enter);
  }
};

}  // namespace sc
