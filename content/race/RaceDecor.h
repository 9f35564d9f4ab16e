#pragma once
// The race tracks' decorations: a neon band over the finish gantry whose colours run across it,
// flame jets on the gantry that an animation fires in bursts, cheering crowds on the
// grandstands, confetti over the grid when the track opens, a gravel trap on the outside of the
// sharpest bend whose dust brakes the cars that run wide into it, route markers, and a driving
// hint on the race screen that goes away by itself.
namespace sc {
class RaceLevel;
class RaceMode;
class Transform;
}  // namespace sc

namespace sc::content::race {

// Decorates track `index` built under `root`; `level` is the track's race level with its route.
void DecorateTrack(int index, Transform* root, RaceLevel* level);
// The driving hint over the race HUD of `mode`.
void AddRaceHint(RaceMode* mode);

}  // namespace sc::content::race
