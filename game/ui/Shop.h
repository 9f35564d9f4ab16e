#pragma once
// The shop: a tabbed screen whose tabs and their content are scene data. Opened on a tab by
// Shop::Show, which also makes the screen it was opened from the back button's target.
#include <vector>

#include "engine/ui/Toggle.h"
#include "game/ui/Panel.h"

namespace sc {

class Shop : public Panel {
  SC_OBJECT(Shop, Panel)

  // The tab switches; index = tab number.
  std::vector<Ref<Toggle>> toggles;

  static void Reflect(Reflector<Shop>& r) { r.Field("toggles", &Shop::toggles); }

  // Opens the shop on tab `mode`. When another screen is active, `_parent` becomes the shop's
  // parent; opening the shop from the shop keeps the earlier one. A tab number without a
  // toggle leaves the tabs as they are.
  static void Show(int mode, Panel* _parent);

  ID id() const override { return ID::Shop; }
};

}  // namespace sc
