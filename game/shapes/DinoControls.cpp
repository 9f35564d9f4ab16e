/*
 * Publishes the dinosaur pad through a shared reference that Awake sets, so Inst gives null before
 * then.
 */
#include "game/shapes/DinoControls.h"

namespace sc {
namespace {

Ref<DinoControls>& InstRef() {
  static Ref<DinoControls> inst;
  return inst;
}

}  // namespace

DinoControls* DinoControls::Inst() { return InstRef().get(); }

void DinoControls::Awake() {
  Controls::Awake();
  InstRef() = this;
}

}  // namespace sc
