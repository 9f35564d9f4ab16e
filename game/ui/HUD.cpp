#include "game/ui/HUD.h"

#include <algorithm>
#include <string>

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

void HUD::ShowScore(int score, int target) {
  if (CurrentScore) CurrentScore->text(std::to_string(score));
  if (RequiredScore) RequiredScore->text(std::to_string(target));
  if (Slider* bar = ScoreBar.get()) {
    const float progress =
        target > 0 ? std::clamp(static_cast<float>(score) / static_cast<float>(target), 0.f, 1.f)
                   : 1.f;
    bar->value(bar->minValue() + progress * (bar->maxValue() - bar->minValue()));
  }
}

void HUD::Awake() {
  Behaviour::Awake();
  InstRef() = this;
  if (btnPause)
    btnPause->onClick.AddListener([self = Ref<HUD>(this)] {
      if (self) self->_Pause();
    });
}

}  // namespace sc
