#pragma once
// The frame loop. One Tick(realSeconds) is one frame:
//   1. clocks advance (game time by realSeconds x timeScale, clamped by maximumDeltaTime)
//   2. fixed steps while enough game time has accumulated: FixedUpdate -> physics step ->
//      contact hooks -> routines waiting for a physics step
//   3. pending Starts -> Update -> routines (frame, time, condition) -> animators ->
//      LateUpdate -> systems' AfterLateUpdate
//   4. the dispatcher: due real-time delays, then work posted from other threads
//   5. end-of-frame destroys, then a pending scene activation; systems' EndFrame
// Every hook's exception is caught and logged as an error; the frame goes on.
#include <cstdint>
#include <string_view>

namespace sc {

class Behaviour;
class EngineSystem;

class Engine {
 public:
  static void Tick(double realSeconds);
  // Ticks `frames` frames of `frameSeconds` each.
  static void Run(int frames, double frameSeconds = 1.0 / 60.0);

  static void AddSystem(EngineSystem* system);
  static void RemoveSystem(EngineSystem* system);

  // The application lost or regained focus: OnApplicationPause on live behaviours, then the
  // systems (the save store commits).
  static void Pause(bool paused);
  static bool paused();
  // Quitting: systems' OnApplicationQuit, then every scene is destroyed.
  static void Shutdown();

  // Back to a clean start: all objects destroyed, routines and posted work dropped, clocks at
  // zero, resources unloaded. Registered scenes, builders and systems stay.
  static void Reset();

  // Behaviours currently receiving per-frame hooks (for tests and benchmarks).
  static size_t liveBehaviourCount();
};

}  // namespace sc
