/*
 * Passes this component to an information bar whenever it is enabled, preferring the authored bar
 * and doing nothing when none is found.
 */
#include "game/ui/SetTitle.h"

#include "game/core/Menu.h"
#include "game/ui/InfoBar.h"

namespace sc {

InfoBar* SetTitle::bar() const {
  if (bar_) return bar_.get();
  if (InfoBar* info = Menu::info()) return info;
  return InfoBar::Inst();
}

void SetTitle::bar(InfoBar* value) { bar_ = value; }

void SetTitle::OnEnable() {
  Behaviour::OnEnable();
  if (InfoBar* b = bar()) b->Set(*this);
}

}  // namespace sc
