#pragma once
// A pad for a shape the player's character does not take (a bike). Its shape is None, so under
// the gameplay screen it would be the pad Controls::Open(None) shows.
#include "game/shapes/Controls.h"

namespace sc {

class BikeControls : public Controls {
  SC_OBJECT(BikeControls, Controls)
};

}  // namespace sc
