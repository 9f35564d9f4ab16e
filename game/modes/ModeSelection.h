#pragma once
// The mode-selection screen of the main menu and its mode buttons. A mode button chooses its
// mode (Mode::current) and moves on through the screen's Play: Career and Freeplay to the
// robot assembly screen, Race to car selection. A mode with a coin cost must be bought first;
// buying does not start it, the next press does.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/modes/Mode.h"
#include "game/ui/Panel.h"

namespace sc {

class ModeSelection : public Panel {
  SC_OBJECT(ModeSelection, Panel)

  ID id() const override { return ID::ModeSelection; }
  // Opens the screen where the player prepares Mode::current; None does nothing.
  void Play() override;
};

class ModeButton : public Behaviour {
  SC_OBJECT(ModeButton, Behaviour)

  // The mode this button starts.
  Mode::ID id = Mode::ID::None;
  // The button on the same object when not set.
  Ref<Button> btn;
  // Coins to unlock the mode; 0 means free.
  int32_t Cost = 0;
  // The lock picture over the button, shown while the mode must still be bought.
  Ref<GameObject> Lock;

  static void Reflect(Reflector<ModeButton>& r) {
    r.Field("id", &ModeButton::id)
        .Field("btn", &ModeButton::btn)
        .Field("Cost", &ModeButton::Cost)
        .Field("Lock", &ModeButton::Lock);
  }

  // A free mode, or one bought for good ("Mode_Unlocked_" + its name holds 1; Career and Race
  // count as bought on a fresh installation).
  static bool isUnlocked(Mode::ID mode);
  static void Unlocked(Mode::ID mode);

  void Awake() override;
  void Click();
};

}  // namespace sc
