#pragma once
// Game and real clocks. The engine advances them inside Engine::Tick; nothing in the game
// reads the wall clock. Inside FixedUpdate, deltaTime() is the fixed step and time() is the
// fixed-step clock.
namespace sc {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void fixedDeltaTime(float seconds);
  static float timeScale();
  static void timeScale(float scale);
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float fixedTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeSinceLevelLoad();
  static int frameCount();
  static bool inFixedTimeStep();

  // Upper bound of game time one frame may feed to fixed steps (keeps a long hitch from
  // turning into hundreds of physics steps).
  static float maximumDeltaTime();
  static void maximumDeltaTime(float seconds);
};

}  // namespace sc
