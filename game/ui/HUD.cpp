#include "game/ui/HUD.h"

#include "game/ui/Pause.h"

namespace sc {
namespace {

Ref<HUD>& InstRef() {
  static Ref<HUD> inst;
  return inst;
}

}  // namespace

HUD* HUD::Inst() { return InstRef().get(); }

void HUD::_Pause() { Pause::Show(true); }

void HUD::Awake() {
  Behaviour::Awake();
  InstRef() = this;
  if (btnPause)
    btnPause->onClick.AddListener([self = Ref<HUD>(this)] {
      if (self) self->_Pause();
    });
}

}  // namespace sc
