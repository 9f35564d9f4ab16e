#pragma once
// The rescue mission, "Activities/Rescue": built around its own origin, which stands where the
// mission starts (the city's "RescueStart", in the lane, facing along the road). An ambulance
// behind the start must drive 160 m along the road to the hospital before the countdown ends;
// two rows of road barriers block the lane and the player clears them (guns, powers, a heavy
// shape). The opening, winning and losing scenes are staged shots with a caption.
#include "engine/math/Math.h"

namespace sc {
class Rescue;
class Transform;
}  // namespace sc

namespace sc::content {

inline constexpr const char* kRescueTemplate = "Activities/Rescue";

void RegisterRescueTemplate();

// Stands the mission's template at `start`'s pose (where every mission then starts).
void PlaceRescue(const Transform& start);

// Starts a mission where its template stands: a copy, activated. Null (nothing started) while
// a mission is already running or without a player.
Rescue* StartRescue();

}  // namespace sc::content
