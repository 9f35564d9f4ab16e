#pragma once
// The main-menu scene's menu: after the scene menu start it opens the home screen unless a
// parameter opened another panel, and frees and shows the pointer.
#include <string>

#include "game/core/Menu.h"

namespace sc {

class MainMenu : public Menu {
  SC_OBJECT(MainMenu, Menu)

  // Configured, not read.
  std::string TutorialID;

  static void Reflect(Reflector<MainMenu>& r) { r.Field("TutorialID", &MainMenu::TutorialID); }

  void Start() override;
};

}  // namespace sc
