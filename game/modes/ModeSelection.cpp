/*
 * A press on a mode button either stores the mode in Mode::current and calls Play on the active
 * panel, or tries to buy the mode with coins and reports the outcome in a message pop-up. On this
 * screen Play reads Mode::current to pick the next panel, so the mode has to be stored first.
 */
#include "game/modes/ModeSelection.h"

#include "game/core/Core.h"
#include "game/ui/PopUp.h"

namespace sc {

namespace {

void Message(const char* title, const char* text) {
  PopUp* p = PopUp::Open(PopUp::ID::Message);
  if (!p) return;
  if (p->Title) p->Title->text(title);
  if (p->Desc) p->Desc->text(text);
}

}  // namespace

void ModeSelection::Play() {
  Panel::Play();
  switch (Mode::current) {
    case Mode::ID::Career:
    case Mode::ID::Freeplay:
      Panel::Open(ID::PlayerAssembly, "");
      break;
    case Mode::ID::Race:
      Panel::Open(ID::CarSelection, "");
      break;
    case Mode::ID::None:
      break;
  }
}

bool ModeButton::isUnlocked(Mode::ID mode) { return Mode::isUnlocked(mode); }

void ModeButton::Unlocked(Mode::ID mode) { Mode::Unlocked(mode); }

void ModeButton::Awake() {
  Behaviour::Awake();
  if (!btn) btn = GetComponent<Button>();
  if (Lock) Lock->SetActive(Cost > 0 && !isUnlocked(id));
  if (btn)
    btn->onClick.AddListener([self = Ref<ModeButton>(this)] {
      if (self) self->Click();
    });
}

void ModeButton::Click() {
  if (Cost <= 0 || isUnlocked(id)) {
    Mode::current = id;
    if (Panel* screen = Panel::active()) screen->Play();
    return;
  }
  if (Core::Coins() < Cost) {
    Message("Freeplay for VIP", "OOPs!\n You don't have sufficient coins");
    return;
  }
  // The price is taken before the mode is marked as bought. A balance equal to Cost is enough: 500
  // coins against a Cost of 500 leave 0.
  Core::Coins(Core::Coins() - Cost);
  Unlocked(id);
  Message("Freeplay for VIP", "Congratulations!\n You have unlocked the Freeplay mode!");
  if (Lock) Lock->SetActive(false);
}

}  // namespace sc
