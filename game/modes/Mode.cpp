/*
 * Keeps the score of the running mode and decides how its level ends. Kills and destruction add
 * points through Score, which redraws the HUD and, at the target, calls ScoreComplete and may
 * start Win. Win records the result through Complete and then shows the payout; Failed takes the
 * other way out. The flags completed_, failed_ and won_ are shared by these paths so that a level
 * is not both won and lost.
 */
#include "game/modes/Mode.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Message.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Success.h"
#include "game/ui/HUD.h"
#include "game/ui/Panel.h"

namespace sc {
namespace {

Ref<Mode>& InstRef() {
  static Ref<Mode> inst;
  return inst;
}

// A value without an enum name is written as its number.
std::string NameOf(Mode::ID id) {
  const char* name = detail::EnumToName(id);
  return name ? name : std::to_string(static_cast<int>(id));
}

}  // namespace

Mode::ID Mode::current = Mode::ID::Career;

Mode* Mode::Inst() { return InstRef().get(); }

bool Mode::isUnlocked(ID id) {
  return KeyValueStore::Current().GetInt(SavedKeys::ModeUnlocked(id),
                                         SavedKeys::ModeUnlockedDefault(id)) == 1;
}

void Mode::Unlocked(ID id) { KeyValueStore::Current().SetInt(SavedKeys::ModeUnlocked(id), 1); }

// The level counters belong to the mode in `current`, not to id(), so `current` must be set before
// a mode starts.
int32_t Mode::_UnlockedLevels() const {
  return KeyValueStore::Current().GetInt(SavedKeys::UnlockedLevels(current), 0);
}

void Mode::_UnlockedLevels(int32_t value) {
  KeyValueStore::Current().SetInt(SavedKeys::UnlockedLevels(current), value);
}

int32_t Mode::_CurrentLevel() const {
  return KeyValueStore::Current().GetInt(SavedKeys::CurrentLevel(current), 0);
}

void Mode::_CurrentLevel(int32_t value) {
  KeyValueStore::Current().SetInt(SavedKeys::CurrentLevel(current), value);
}

// The mode that woke last is the one Inst returns.
void Mode::Awake() { InstRef() = this; }

void Mode::Start() {
  // Undoes a pause or slow motion left over from before.
  Time::timeScale(1.f);
  const int32_t level = _CurrentLevel();
  TargetScore = level * 500 + 1000;
  ShowScore();
  // Comes after the target is set and shown; a subclass places its player here.
  SpawnPlayer();
  Analytics::Current().LogEvent("Level_Started", {{"Mode", NameOf(id())}, {"Level", level}});
}

void Mode::ShowScore() const {
  if (HUD* hud = HUD::Inst()) hud->ShowScore(_score, TargetScore);
}

void Mode::Score(int32_t value) {
  _score = value;
  ShowScore();
  // Meeting the target exactly counts, and once scoreCompleted is set further points only change
  // the display.
  if (_score < TargetScore || scoreCompleted) return;
  ScoreComplete();
  scoreCompleted = true;  // an override that forgot the base step still completes once
  if (completeAtTarget) StartCoroutine(Win());
}

Routine Mode::Complete() {
  if (completed_ || failed_) co_return;
  // Set before the wait, so a second call during that frame returns at once and the event is
  // logged once.
  completed_ = true;
  won_ = true;
  co_await NextFrame{};
  const int32_t level = _CurrentLevel();
  Analytics::Current().LogEvent("Level_Completed",
                                {{"Mode", NameOf(id())}, {"Level", level}, {"Score", _score}});
  // Only a win on the newest level opens another. With the counter at 3, winning level 3 makes it
  // 4, while replaying level 1 leaves it alone.
  if (level == _UnlockedLevels()) _UnlockedLevels(level + 1);
}

Routine Mode::Win() {
  if (ended()) co_return;
  won_ = true;
  co_await Complete();
  // The upper bound is exclusive, so this gives 0 to 4.
  const int diamonds = Random::Range(0, 5);
  Log::Info("Mode : " + NameOf(id()) + " level " + std::to_string(_CurrentLevel()) + " won with " +
            std::to_string(_score) + " of " + std::to_string(TargetScore) + "; pays " +
            std::to_string(_score) + " coins and " + std::to_string(diamonds) + " diamonds");
  Success::Show(_score, diamonds);
}

void Mode::Failed() {
  if (ended()) return;
  // Set at once, not after the delay, so that Complete refuses a win during the four seconds
  // before the failure screen.
  failed_ = true;
  Log::Info("Mode : " + NameOf(id()) + " level " + std::to_string(_CurrentLevel()) + " lost with " +
            std::to_string(_score) + " of " + std::to_string(TargetScore));
  Panel::Open(Panel::ID::None);
  // Real time: the failure screen follows even while the game is paused.
  Ref<Mode> self(this);
  MainThread::After(4.0, [self] {
    // The mode may be gone by then, for instance after a scene change; no event or screen follows
    // in that case.
    if (!self) return;
    Analytics::Current().LogEvent("Level_Failed",
                                  {{"Mode", NameOf(self->id())}, {"Level", self->_CurrentLevel()}});
    Panel::Open(Panel::ID::Fail);
  });
}

// Goes through Score, like the two methods below, so the points reach the HUD and the target
// check. Without a Core nothing is added.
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
