#pragma once
// The blade chair: a car-like player body that the chair spots of the city hand to the player.
// Core keeps a reference to its template.
#include "engine/core/Behaviour.h"

namespace sc {

class CuttingChair : public Behaviour {
  SC_OBJECT(CuttingChair, Behaviour)
};

}  // namespace sc
