#include "game/ui/InfoBar.h"

#include <string>

#include "engine/ui/RichText.h"
#include "game/core/Core.h"

namespace sc {

namespace {

Ref<InfoBar>& Current() {
  static Ref<InfoBar> inst;
  return inst;
}

void Show(Button* button, int value) {
  if (!button) return;
  if (RichText* label = button->GetComponentInChildren<RichText>(true))
    label->text(std::to_string(value));
}

}  // namespace

InfoBar* InfoBar::Inst() { return Current().get(); }

void InfoBar::UpdateValues() {
  Show(Coins.get(), Core::Coins());
  Show(Diamonds.get(), Core::Diamonds());
}

void InfoBar::Awake() {
  Behaviour::Awake();
  Current() = this;
}

void InfoBar::Start() {
  Behaviour::Start();
  UpdateValues();
}

}  // namespace sc
