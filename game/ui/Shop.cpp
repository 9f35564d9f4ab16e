#include "game/ui/Shop.h"

namespace sc {

void Shop::Show(int mode, Panel* _parent) {
  auto* shop = dynamic_cast<Shop*>(Panel::Get(ID::Shop));
  Panel* current = Panel::active();
  if (shop && current && current != shop) shop->parent = _parent;
  Panel::Open(ID::Shop, "");
  if (!shop || mode < 0 || mode >= static_cast<int>(shop->toggles.size())) return;
  if (Toggle* tab = shop->toggles[static_cast<size_t>(mode)].get()) tab->isOn(true);
}

}  // namespace sc
