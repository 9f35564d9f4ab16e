#pragma once
// The menu of the playing scenes (Gameplay, Desert) and the two shorthands of Loading::Load
// that their result and pause screens call.
#include "game/ads/AdFormat.h"
#include "game/core/Menu.h"

namespace sc {

class InGame : public Menu {
  SC_OBJECT(InGame, Menu)

  // Reloads the active scene (by its position in the build list) with `format` after the bar.
  static void Restart(AdFormat format);
  // Unpauses and loads the main menu with `format` after the bar.
  static void Home(AdFormat format);
};

}  // namespace sc
