/*
 * Reads and writes the race counters and best time in the key-value store, and works out track,
 * payout and opponent strength from plain numbers. Negative levels are raised to 0 on both reading
 * and writing, so callers never see one.
 */
#include "game/race/RaceRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/Random.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/SavedKeys.h"

namespace sc::race {
namespace {
constexpr std::string_view kRace = "Race";
KeyValueStore& Store() { return KeyValueStore::Current(); }
}  // namespace

int CurrentLevel() { return std::max(0, Store().GetInt(SavedKeys::CurrentLevel(kRace), 0)); }
void CurrentLevel(int level) { Store().SetInt(SavedKeys::CurrentLevel(kRace), std::max(0, level)); }
int UnlockedLevels() { return std::max(0, Store().GetInt(SavedKeys::Level(kRace), 0)); }
void UnlockedLevels(int levels) { Store().SetInt(SavedKeys::Level(kRace), std::max(0, levels)); }

// Only an exact match counts: with 3 unlocked, level 3 makes it 4, while replaying level 1 changes
// nothing.
void AdvanceUnlocked(int level) {
  if (level == UnlockedLevels()) UnlockedLevels(level + 1);
}

// A stored value that is negative, infinite or not a number reads as 0, meaning no time yet.
float BestTime() {
  const float t = Store().GetFloat(SavedKeys::RaceLevelBestTime, 0.f);
  return std::isfinite(t) && t > 0.f ? t : 0.f;
}

bool RecordWin(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.f) return false;
  const float best = BestTime();
  // An equal time is not a new record.
  if (best != 0.f && seconds >= best) return false;
  Store().SetFloat(SavedKeys::RaceLevelBestTime, seconds);
  return true;
}

std::string TimeText(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(seconds));
  return buf;
}

int WinCoins() { return Random::Range(1000, 1200); }
int LossCoins(int level) { return level == 0 ? 500 : Random::Range(100, 200); }

int TrackOf(int level, int tracks) { return tracks <= 0 ? 0 : std::max(0, level) % tracks; }
// With 5 tracks, level 12 is in cycle 2, and level 40 would be in 8 but is capped at 3.
int CycleOf(int level, int tracks) {
  return tracks <= 0 ? 0 : std::min(kMaxCycle, std::max(0, level) / tracks);
}
float OpponentFactor(int cycle, float r) {
  return static_cast<float>(std::clamp(cycle, 0, kMaxCycle) + 1) * 0.5f * r;
}

}  // namespace sc::race
