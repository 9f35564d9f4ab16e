#pragma once
// A marker component the scenes carry; it does nothing.
#include "engine/core/Behaviour.h"

namespace sc {

class GameManager : public Behaviour {
  SC_OBJECT(GameManager, Behaviour)
};

}  // namespace sc
