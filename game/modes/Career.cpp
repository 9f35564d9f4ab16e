/*
 * Carries a career level from the spawn to the success screen. A score that meets the target leads
 * to ScoreComplete, which starts the scheduled boss or, without one, a short wait. Both paths come
 * to Finish, which starts Completion, and that waits for the base's Win. targetReached_ guards the
 * first stage and completing_ the second, because more than one caller can arrive at each.
 */
#include "game/modes/Career.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/bosses/Boss.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Success.h"
#include "game/population/AIController.h"
#include "game/population/CreateAI.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/HUD.h"

namespace sc {
namespace {

KeyValueStore& Store() { return KeyValueStore::Current(); }

}  // namespace

int Career::CurrentLevel() { return Store().GetInt(SavedKeys::CurrentLevel(ID::Career), 0); }
void Career::CurrentLevel(int level) { Store().SetInt(SavedKeys::CurrentLevel(ID::Career), level); }
int Career::UnlockedLevels() { return Store().GetInt(SavedKeys::UnlockedLevels(ID::Career), 0); }
void Career::UnlockedLevels(int levels) {
  Store().SetInt(SavedKeys::UnlockedLevels(ID::Career), levels);
}

// The first match wins, so the list must be in ascending order. With bosses at 2, 5 and 9, level 3
// gets the boss at 5 and level 10 gets null. Empty entries are skipped.
Boss* Career::Scheduled(const std::vector<Ref<Boss>>& bosses, int level) {
  for (const Ref<Boss>& boss : bosses)
    if (boss && boss->SpawnAfterLevel >= level) return boss.get();
  return nullptr;
}

void Career::Start() {
  // Must come before Mode::Start, which calls SpawnPlayer; that does nothing while there is no
  // PlayerController.
  Core::LoadController();
  // The base sets the target (level x 500 + 1000), shows it and logs "Level_Started".
  Mode::Start();
  Log::Info("Career : level " + std::to_string(CurrentLevel()) + " started, target " +
            std::to_string(TargetScore));
}

void Career::SpawnPlayer() {
  PlayerController* player = PlayerController::Inst();
  if (!player) return;
  const int points = playerSpawnPositions ? playerSpawnPositions->childCount() : 0;
  if (RandomSpawn && points > 0) {
    // The upper bound is exclusive: 4 points give a child number from 0 to 3.
    Transform* point = playerSpawnPositions->GetChild(Random::Range(0, points));
    player->TransformTo(defaultPlayerState, point->position(), point->eulerAngles());
  } else {
    player->TransformTo(defaultPlayerState, Vector3::zero(), Vector3::zero());
  }
}

// The base's Score already calls ScoreComplete when a report meets the target. This check covers a
// score that got there another way, and targetReached_ keeps the two from both acting.
void Career::Update() {
  // Reports arrive one by one through the score; the target is noticed once, whichever report
  // (or how many in one frame) crossed it.
  if (!targetReached_ && TargetScore > 0 && _score >= TargetScore) ScoreComplete();
}

void Career::ScoreComplete() {
  if (targetReached_) return;
  targetReached_ = true;
  Mode::ScoreComplete();
  Log::Info("Career : target " + std::to_string(TargetScore) + " reached");
  if (AIController* ai = AIController::Inst()) {
    for (auto it = ai->packs.begin(); it != ai->packs.end(); ++it)
      if (it->shape == ShapeID::Transformable) {
        // The pack cleans up while it is still in the list. Erasing makes the iterator invalid, so
        // the loop must stop here; only the first Transformable pack is removed.
        it->CleanUp();
        ai->packs.erase(it);
        break;
      }
  }
  if (CreateAI* creator = CreateAI::Inst()) creator->shapes = ShapeID::None;

  Ref<Career> self(this);
  // The boss calls this later, perhaps when the mode is gone, so the reference is tested before
  // use.
  Action complete = [self] {
    if (self) self->Finish();
  };
  if (Boss* boss = Scheduled(bosses, CurrentLevel())) {
    called_ = boss;
    StartCoroutine(boss->Spawn(std::move(complete)));
    return;
  }
  // Past the last scheduled boss there is no one to announce: the level simply ends.
  StartCoroutine(FinishWithoutBoss());
}

Routine Career::FinishWithoutBoss() {
  co_await WaitForSeconds{2.f};
  Finish();
}

void Career::Finish() {
  if (completing_ || ended()) return;
  completing_ = true;
  StartCoroutine(Completion());
}

Routine Career::Completion() {
  // Read before the wait, so the log and the first-level test below use the level that was played.
  const int level = CurrentLevel();
  co_await Win();
  if (!won() || failed()) co_return;
  Log::Info("Career : level " + std::to_string(level) + " completed with " +
            std::to_string(_score));
  auto* screen = dynamic_cast<Success*>(Panel::active());
  if (!screen || level != 0 || Core::UpgradeWalkthrough()) co_return;
  // The first win leads into the upgrade walkthrough: next is the only way on.
  if (screen->btn_Home) screen->btn_Home->interactable(false);
  if (screen->btn_Restart) screen->btn_Restart->interactable(false);
  if (screen->btn_Next) {
    // Drops the button's usual action, which would otherwise run along with the one added next.
    screen->btn_Next->onClick.RemoveAllListeners();
    screen->btn_Next->onClick.AddListener([] {
      // The new level is stored before the main menu loads: after the first win, 0 becomes 1.
      CurrentLevel(CurrentLevel() + 1);
      Loading::Load(SceneID::MainMenu, 2.5f, AdFormat::INTERSTITIAL,
                    {Loading::Parameter{Loading::Parameter::Type::Panel,
                                        static_cast<int>(Panel::ID::PlayerAssembly), "Upgrade"}});
    });
  }
}

}  // namespace sc
