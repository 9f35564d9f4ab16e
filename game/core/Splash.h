#pragma once
// The start-up scene's menu: loads the main menu, or the first-run Desert scene while the
// assembly walkthrough has not been done.
#include "game/core/Menu.h"

namespace sc {

class Splash : public Menu {
  SC_OBJECT(Splash, Menu)

  // Editor option: mark the assembly walkthrough as done at start.
  bool skipTutorial = false;

  static void Reflect(Reflector<Splash>& r) {
    r.Field("skipTutorial", &Splash::skipTutorial);
    r.Method("Print", &Splash::Print);
  }

  // Debugging action for scene events: logs the object's name.
  void Print(GameObject* obj);

  void Start() override;
};

}  // namespace sc
