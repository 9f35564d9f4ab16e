#include "game/customisation/PlayerAssembly.h"

namespace sc {

namespace {

Ref<PlayerAssembly>& InstRef() {
  static Ref<PlayerAssembly> inst;
  return inst;
}

}  // namespace

PlayerAssembly* PlayerAssembly::Inst() { return InstRef().get(); }

void PlayerAssembly::Awake() {
  Panel::Awake();
  InstRef() = this;
  if (btnUpgrade) btnUpgrade->onClick.AddListener([] { Panel::Open(ID::PlayerUpgrade, ""); });
}

void PlayerAssembly::Play() {
  Panel::Play();
  Panel::Open(ID::PackSelection, "");
}

}  // namespace sc
