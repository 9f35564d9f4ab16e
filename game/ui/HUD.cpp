#include "game/ui/HUD.h"

namespace sc {
namespace {

Ref<HUD>& InstRef() {
  static Ref<HUD> inst;
  return inst;
}

}  // namespace

HUD* HUD::Inst() { return InstRef().get(); }

void HUD::Awake() { InstRef() = this; }

}  // namespace sc
