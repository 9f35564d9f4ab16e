#pragma once
// The side activities the city's spots can start, by name ("Football", "BladeChair",
// "FlyingChair", "RescueMission"). Each activity registers its starter once, with the game's
// content; a spot asks the registry whether its activity is there before it offers it, so a
// spot whose activity is not part of this build stays quiet instead of taking a video for
// nothing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace sc {

class Transform;

// Where an activity is started from: the spot (null when started by code) and the place the
// player should come back to when the activity ends.
struct ActivityRequest {
  Transform* spot = nullptr;
  Vector3 returnPosition;
  float returnYaw = 0.f;
};

class ActivityRegistry {
 public:
  // True when the activity has started. A starter that cannot start (its place is missing from
  // the running scene) says so with one log line and returns false.
  using Starter = std::function<bool(const ActivityRequest&)>;

  // Replaces an earlier starter of the same name. An empty starter removes the name.
  static void Register(std::string name, Starter starter);
  static bool Has(std::string_view name);
  // False, with an error line naming the activity, when nothing is registered under it.
  static bool Start(std::string_view name, const ActivityRequest& request);
  static void Clear();
};

}  // namespace sc
