/*
 * Gives game code its view of the one TimeState that Clock() holds. Times are kept as doubles and
 * narrowed to float only on return. deltaTime() and the time() family switch to the fixed-step
 * values while inFixedStep is set, so the same game code works in both kinds of update. Setters
 * clamp their input rather than reject it.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/TimeState.h"

namespace sc {

// Created on first use, so it is ready even for callers that run during static initialisation.
detail::TimeState& detail::Clock() {
  static TimeState state;
  return state;
}

using detail::Clock;

float Time::deltaTime() { return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().deltaTime; }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
// Zero or negative steps become 0.0001 s.
void Time::fixedDeltaTime(float seconds) { Clock().fixedDeltaTime = std::max(seconds, 1e-4f); }
float Time::timeScale() { return Clock().timeScale; }
// Zero is allowed and negative scales become zero.
void Time::timeScale(float scale) { Clock().timeScale = std::max(scale, 0.f); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return Clock().inFixedStep ? Clock().fixedTime : Clock().time; }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Clock().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtime); }
double Time::realtimeSinceStartupAsDouble() { return Clock().realtime; }
float Time::timeSinceLevelLoad() {
  return static_cast<float>(timeAsDouble() - Clock().levelLoadTime);
}
int Time::frameCount() { return Clock().frameCount; }
bool Time::inFixedTimeStep() { return Clock().inFixedStep; }
float Time::maximumDeltaTime() { return Clock().maximumDeltaTime; }
void Time::maximumDeltaTime(float seconds) { Clock().maximumDeltaTime = std::max(seconds, 1e-3f); }

}  // namespace sc
