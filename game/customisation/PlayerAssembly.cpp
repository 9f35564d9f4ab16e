#include "game/customisation/PlayerAssembly.h"

#include "game/core/Core.h"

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

void PlayerAssembly::Configure(const std::string& instruction) {
  if (instruction == "Tutorial") Core::AssemblyWalkthrough(true);
}

void PlayerAssembly::Play() {
  Panel::Play();
  Panel::Open(ID::PackSelection, "");
}

}  // namespace sc
