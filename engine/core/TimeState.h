#pragma once
// The clocks behind Time, written by the engine's frame loop (and by tests that drive time
// without a full frame). Game code reads Time instead.
namespace sc::detail {

struct TimeState {
  double realtime = 0;       // real seconds since start-up
  double unscaledTime = 0;   // real seconds of frames so far
  double time = 0;           // game seconds (scaled)
  double fixedTime = 0;      // game seconds consumed by fixed steps
  double levelLoadTime = 0;  // game time at the last scene activation
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
};

TimeState& Clock();

}  // namespace sc::detail
