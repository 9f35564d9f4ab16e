#pragma once
// The saved side of Race mode: the level counters, the best time, the payouts and the
// opponents' strength. All values live in the key-value store and are read afresh each call.
//
// Levels go on past the last track: level L races on track L % tracks, and every full round of
// the tracks (cycle = L / tracks) makes the opponents stronger, up to kMaxCycle rounds.
#include <string>

namespace sc::race {

// "Current_Level_Race": the level the race scene plays next.
int CurrentLevel();
void CurrentLevel(int level);
// "Level_Race": the levels won or skipped in order.
int UnlockedLevels();
void UnlockedLevels(int levels);
// Raises the unlocked counter by one when `level` is the first level not yet won or skipped.
void AdvanceUnlocked(int level);

// "RaceLevelBestTime" in seconds; 0 = no time yet.
float BestTime();
// Stores `seconds` when there is no best time yet or it is faster; true when stored. A time
// that is not a positive finite number is refused (a stored 0 would erase the record).
bool RecordWin(float seconds);
// Seconds rounded to two decimals ("41.24").
std::string TimeText(float seconds);

// Coins of a won race: 1000 to 1199. Of a lost one: 500 at level 0, else 100 to 199.
int WinCoins();
int LossCoins(int level);
constexpr int kWinDiamonds = 2;

constexpr int kMaxCycle = 3;
int TrackOf(int level, int tracks);
int CycleOf(int level, int tracks);
// Multiplier of an opponent's speed, torque and down force: (cycle + 1) x 0.5 x r, with r
// drawn from 0.8 to 1.2 by the caller.
float OpponentFactor(int cycle, float r);

}  // namespace sc::race
