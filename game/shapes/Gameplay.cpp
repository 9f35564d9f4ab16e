/*
 * Looks the gameplay panel up once and keeps the reference, so later calls skip the search.
 */
#include "game/shapes/Gameplay.h"

namespace sc {
namespace {

Ref<Gameplay>& Remembered() {
  static Ref<Gameplay> screen;
  return screen;
}

}  // namespace

Gameplay* Gameplay::Inst() {
  if (!Remembered()) Remembered() = dynamic_cast<Gameplay*>(Panel::Get(ID::Gameplay));
  return Remembered().get();
}

}  // namespace sc
