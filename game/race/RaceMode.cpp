/*
 * Builds a race out of the saved level number and moves between levels. Start switches on the
 * track, creates and places the player's car, strengthens and places up to three opponents, and
 * only then hands them all to the level's Begin, which expects cars already on the grid. Next and
 * Skip change the saved counters and load the race scene again, so the following Start picks the
 * new track from the store.
 */
#include "game/race/RaceMode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/services/KeyValueStore.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/SavedKeys.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceRules.h"

namespace sc {

RaceMode* RaceMode::Inst() { return dynamic_cast<RaceMode*>(Mode::Inst()); }

int32_t RaceMode::_UnlockedLevels() const { return race::UnlockedLevels(); }
void RaceMode::_UnlockedLevels(int32_t value) { race::UnlockedLevels(value); }
int32_t RaceMode::_CurrentLevel() const { return race::CurrentLevel(); }
void RaceMode::_CurrentLevel(int32_t value) { race::CurrentLevel(value); }

RaceLevel* RaceMode::level() const { return running_.get(); }

// The catalogue comes first; an empty catalogue or an empty entry in it falls through to the
// template paths. The index is clamped in both, so a saved car 7 with five entries gives entry 4.
// Null means neither source had a car.
GameObject* RaceMode::CreatePlayerCar(int car) const {
  const GameObject* original = nullptr;
  if (Core* core = Core::Inst(); core && !core->RaceCars.empty()) {
    const size_t i = static_cast<size_t>(std::clamp<int>(car, 0, int(core->RaceCars.size()) - 1));
    if (PlayerRaceCar* entry = core->RaceCars[i].get()) original = entry->gameObject();
  }
  if (!original && !carTemplates.empty()) {
    const size_t i = static_cast<size_t>(std::clamp<int>(car, 0, int(carTemplates.size()) - 1));
    original = Resources::LoadTemplate(carTemplates[i]);
  }
  if (!original) {
    Log::Error("RaceMode : no race car to drive (the catalogue's RaceCars is empty)");
    return nullptr;
  }
  return Instantiate(original);
}

void RaceMode::Start() {
  Mode::Start();
  if (levels.empty()) {
    Log::Error("RaceMode : the race scene has no tracks");
    return;
  }
  const int current = race::CurrentLevel();
  const int tracks = static_cast<int>(levels.size());
  RaceLevel* lvl = levels[static_cast<size_t>(race::TrackOf(current, tracks))].get();
  if (!lvl) return;
  running_ = Ref<RaceLevel>(lvl);
  lvl->gameObject()->SetActive(true);

  const int chosen = KeyValueStore::Current().GetInt(SavedKeys::RaceModeCar, 0);
  GameObject* carObj = CreatePlayerCar(chosen);
  VehicleController* player =
      carObj ? carObj->GetComponentInChildren<VehicleController>(true) : nullptr;
  // Without a player car the track stays active, but no opponent is placed and Begin is not
  // called.
  if (!player) return;
  if (lvl->playerStart) {
    carObj->transform()->position(lvl->playerStart->position());
    carObj->transform()->rotation(lvl->playerStart->rotation());
  }
  carObj->SetActive(true);
  VehicleSystem::Inst().RegisterPlayerVehicle(player);
  if (cam) {
    cam->playerCar = Ref<VehicleController>(player);
    cam->ResetTarget();
  }

  const int cycle = race::CycleOf(current, tracks);
  std::vector<AIDriver*> opponents;
  // Each drawn driver is erased from the list, so none races twice. An empty entry still uses up
  // its turn, which leaves that grid place free and fewer than three opponents.
  for (size_t i = 0; i < 3 && !opponent_resources.empty(); ++i) {
    const float r = Random::Range(0.8f, 1.2f);
    const int pick = Random::Range(0, static_cast<int>(opponent_resources.size()));
    AIDriver* driver = opponent_resources[static_cast<size_t>(pick)].get();
    opponent_resources.erase(opponent_resources.begin() + pick);
    if (!driver || !driver->car()) continue;
    // For example, cycle 1 with r = 1.1 gives (1 + 1) x 0.5 x 1.1 = 1.1. The factor multiplies the
    // driver's own values in place, so it must be applied once per driver.
    const float factor = race::OpponentFactor(cycle, r);
    driver->maximumSpeed *= factor;
    driver->car()->maxEngineTorque *= factor;
    driver->car()->downForce *= factor;
    driver->loop = true;
    Transform* t = driver->car()->transform();
    // A track with no grid point for this index leaves the car where the scene put it.
    if (i < lvl->opponentPositions.size() && lvl->opponentPositions[i]) {
      t->position(lvl->opponentPositions[i]->position());
      t->rotation(lvl->opponentPositions[i]->rotation());
    }
    driver->waypoints = lvl->waypoints;
    driver->gameObject()->SetActive(true);
    driver->SetRoute(lvl->waypoints.get());
    opponents.push_back(driver);
  }
  lvl->Begin(player, opponents);
}

void RaceMode::Pause_Resume(bool pause) {
  Time::timeScale(pause ? 0.f : 1.f);
  if (pnl_Pause) pnl_Pause->SetActive(pause);
  if (pnl_Controls) pnl_Controls->SetActive(!pause);
}

void RaceMode::Next() {
  // Saved before the scene loads, because Start reads the level from the store.
  race::CurrentLevel(race::CurrentLevel() + 1);
  Restart();
}

void RaceMode::Restart() { Loading::Load(SceneID::Race, 2.5f, AdFormat::INTERSTITIAL); }

void RaceMode::Home() { Loading::Load(SceneID::MainMenu, 2.5f, AdFormat::INTERSTITIAL); }

void RaceMode::Skip() {
  if (!Ads::HasRewarded()) {
    if (pop_NoInternet) pop_NoInternet->SetActive(true);
    return;
  }
  // The video's callback can come after this mode is gone, so it holds a Ref and checks it. In
  // that case the level still moves on, but no scene is loaded.
  Ref<RaceMode> self(this);
  Ads::ShowRewarded([self] {
    // Must come before the current level is raised: with both counters at 3, unlocked becomes 4
    // and then current becomes 4.
    race::AdvanceUnlocked(race::CurrentLevel());
    if (RaceMode* mode = self.get())
      mode->Next();
    else
      race::CurrentLevel(race::CurrentLevel() + 1);
  });
}

}  // namespace sc
