#include "game/modes/Mode.h"

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "game/core/Core.h"
#include "game/ui/Panel.h"

namespace sc {
namespace {

Ref<Mode>& InstRef() {
  static Ref<Mode> inst;
  return inst;
}

}  // namespace

Mode::ID Mode::current = Mode::ID::Career;

Mode* Mode::Inst() { return InstRef().get(); }

void Mode::Awake() { InstRef() = this; }

void Mode::Start() {
  Time::timeScale(1.f);
  SpawnPlayer();
}

void Mode::Failed() {
  Panel::Open(Panel::ID::None);
  // Real time: the failure screen follows even while the game is paused.
  Ref<Mode> self(this);
  MainThread::After(4.0, [self] {
    if (self) Panel::Open(Panel::ID::Fail);
  });
}

void Mode::EnemyKilled() {
  if (const Core* core = Core::Inst()) Score(Score() + core->Score_Enemy_Killed);
}

void Mode::TrafficItemDestroyed() {
  if (const Core* core = Core::Inst()) Score(Score() + core->Score_Traffic_Vehicle_Destroyed);
}

void Mode::BuildingDestroyed() {
  if (const Core* core = Core::Inst()) Score(Score() + core->Score_Building_Destroyed);
}

}  // namespace sc
