#pragma once
// The race scene's world: three tracks built from seeded outlines, the four race cars the
// player can drive (templates "RaceCars/0".."RaceCars/3"), the opponents' cars and the race
// HUD, all wired into the scene's RaceMode.
#include <vector>

#include "engine/math/Math.h"

namespace sc {
class RaceMode;
class Transform;
}  // namespace sc

namespace sc::content::race {

constexpr int kTrackCount = 3;
constexpr int kCarCount = 4;

// The closed centre line of track `index`, as points about 8 m apart, first point on the
// finish line, in driving order. The same index always gives the same line.
std::vector<Vector3> TrackLine(int index);
// Its length in metres.
float TrackLength(int index);

// Registers the race-car templates.
void RegisterRaceTemplates();
// Builds the tracks (inactive), the opponents and the HUD under `canvas` into `mode`.
void BuildRaceWorld(RaceMode* mode, Transform* canvas);

}  // namespace sc::content::race
