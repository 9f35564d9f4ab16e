#pragma once
// Pseudo-random numbers (xoshiro128**: fast, small state, good statistical quality).
//
// Random is the engine-wide stream. It is main-thread only: calling it from another thread is
// a data race. Code that needs its own repeatable sequence (a level layout, a simulation
// replay), or runs elsewhere, owns a RandomStream; a stream is not synchronised either, so
// give each thread its own.
//
// The engine never reads the wall clock, so the shared stream starts from a fixed state: the
// app calls Random::InitState with something varying at start-up; tests call it with a
// constant to make a run repeatable.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sc {

// The full generator state, for saving and restoring a sequence exactly. All-zero is not a
// valid state (the generator would only produce zeros).
struct RandomState {
  std::uint32_t s[4] = {};
};

inline bool operator==(const RandomState& a, const RandomState& b) {
  return a.s[0] == b.s[0] && a.s[1] == b.s[1] && a.s[2] == b.s[2] && a.s[3] == b.s[3];
}

class RandomStream {
 public:
  RandomStream();
  explicit RandomStream(std::uint32_t initState);

  // Equal arguments give equal sequences.
  void InitState(std::uint32_t initState);
  RandomState state() const { return state_; }
  // Throws std::invalid_argument for the all-zero state and leaves the stream unchanged.
  void state(const RandomState& value);

  // Raw 32 random bits.
  std::uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max): max is excluded. Returns min when max <= min.
  int Range(int min, int max);
  // Uniform between min and max, both included (either order).
  float Range(float min, float max);
  // Uniform inside the ball / disc of radius 1.
  Vector3 insideUnitSphere();
  Vector2 insideUnitCircle();
  // Uniform on the sphere of radius 1.
  Vector3 onUnitSphere();
  // Uniformly distributed rotation.
  Quaternion rotation();
  Quaternion rotationUniform() { return rotation(); }

 private:
  RandomState state_;
};

// The engine-wide stream. Main thread only.
class Random {
 public:
  static void InitState(std::uint32_t initState) { Stream().InitState(initState); }
  static RandomState state() { return Stream().state(); }
  static void state(const RandomState& value) { Stream().state(value); }

  static float value() { return Stream().value(); }
  static int Range(int min, int max) { return Stream().Range(min, max); }
  static float Range(float min, float max) { return Stream().Range(min, max); }
  static Vector3 insideUnitSphere() { return Stream().insideUnitSphere(); }
  static Vector2 insideUnitCircle() { return Stream().insideUnitCircle(); }
  static Vector3 onUnitSphere() { return Stream().onUnitSphere(); }
  static Quaternion rotation() { return Stream().rotation(); }
  static Quaternion rotationUniform() { return Stream().rotation(); }

  static RandomStream& Stream();
};

}  // namespace sc
