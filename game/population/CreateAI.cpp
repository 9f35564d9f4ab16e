/*
 * Keeps one static reference that each enable overwrites, so the instance enabled last wins.
 */
#include "game/population/CreateAI.h"

namespace sc {
namespace {

Ref<CreateAI>& InstRef() {
  static Ref<CreateAI> inst;
  return inst;
}

}  // namespace

CreateAI* CreateAI::Inst() { return InstRef().get(); }

void CreateAI::OnEnable() {
  Behaviour::OnEnable();
  InstRef() = this;
}

}  // namespace sc
