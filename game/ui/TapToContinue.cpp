#include "game/ui/TapToContinue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Loading.h"

namespace sc {

TapToContinue::TapToContinue() { UseHooks(kUpdate); }

void TapToContinue::Awake() {
  Behaviour::Awake();
  if (btn_Continue)
    btn_Continue->onClick.AddListener([self = Ref<TapToContinue>(this)] {
      if (self) self->Continue();
    });
}

void TapToContinue::Update() {
  if (continued_) return;
  // The wait starts once the loading screen that brought the scene is gone; real time, since
  // the scene arrives at time scale 0 while that screen fades out.
  if (Loading* loading = Loading::Inst(); loading && loading->gameObject()->activeSelf()) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (elapsed_ >= seconds) Continue();
}

void TapToContinue::Continue() {
  if (continued_) return;
  continued_ = true;
  Loading::Load(next, 2.5f, AdFormat::NONE);
}

}  // namespace sc
