#pragma once
// The robot assembly screen of the main menu, reached from mode selection for Career and
// Freeplay: its upgrade button leads to the upgrade screen, its play button (the panel's
// btn_Next) on to the transformation packs. The part choice, buying and the walkthroughs
// arrive with the robot parts.
#include "game/ui/Panel.h"

namespace sc {

class PlayerAssembly : public Panel {
  SC_OBJECT(PlayerAssembly, Panel)

  Ref<Button> btnUpgrade;

  static void Reflect(Reflector<PlayerAssembly>& r) {
    r.Field("btnUpgrade", &PlayerAssembly::btnUpgrade);
  }

  // The assembly screen of the current scene (set when it is created), or null.
  static PlayerAssembly* Inst();

  ID id() const override { return ID::PlayerAssembly; }
  void Awake() override;
  // On to the transformation packs.
  void Play() override;
  // "Tutorial" (after the first run's opening): until the part-by-part walkthrough is built,
  // arriving here with it counts as having done it, so the opening plays once.
  void Configure(const std::string& instruction) override;
};

}  // namespace sc
