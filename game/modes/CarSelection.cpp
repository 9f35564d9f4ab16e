#include "game/modes/CarSelection.h"

#include "game/core/Loading.h"

namespace sc {

void CarSelection::Play() {
  Panel::Play();
  Loading::Load(SceneID::Race, 2.5f, AdFormat::APPOPENAD);
}

}  // namespace sc
