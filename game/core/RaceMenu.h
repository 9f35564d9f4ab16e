#pragma once
// The race scene's menu; it adds nothing to the scene menu.
#include "game/core/Menu.h"

namespace sc {

class RaceMenu : public Menu {
  SC_OBJECT(RaceMenu, Menu)
};

}  // namespace sc
