/*
 * Keeps a race car's ownership as 1 or 0 in the key-value store, under a key made from its Index.
 */
#include "game/modes/PlayerRaceCar.h"

#include "engine/services/KeyValueStore.h"
#include "game/core/SavedKeys.h"

namespace sc {

bool PlayerRaceCar::Unlocked() const {
  return Index == 0 || KeyValueStore::Current().GetInt(SavedKeys::RaceCarUnlocked(Index), 0) == 1;
}

void PlayerRaceCar::Unlocked(bool value) {
  KeyValueStore::Current().SetInt(SavedKeys::RaceCarUnlocked(Index), value ? 1 : 0);
}

}  // namespace sc
