#pragma once
// Scalar helpers in the engine's conventions: angles in degrees, floats throughout.
#include <cmath>

namespace sc {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // Smallest positive (denormal) float, the tolerance floor of Approximately.
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = HUGE_VALF;
  static constexpr float NegativeInfinity = -HUGE_VALF;

  static float Abs(float f) { return std::fabs(f); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  // t is clamped to [0, 1].
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  // Lerp along the shorter way round the circle.
  static float LerpAngle(float a, float b, float t);
  // Steps current towards target by at most maxDelta, never past it. A negative maxDelta
  // moves away from target.
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Shortest signed difference target - current, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Hermite ease between from and to; t is clamped.
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring towards target. velocity is state the caller keeps between calls.
  // maxSpeed caps the speed (pass Infinity for none); deltaTime is the step length.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float maxSpeed, float deltaTime);
  // Wraps t into [0, length] (negative t wraps from the top: Repeat(-1, 3) == 2).
  static float Repeat(float t, float length);
  // Bounces t between 0 and length.
  static float PingPong(float t, float length);

  // Halves go to the even neighbour: Round(0.5) == 0, Round(1.5) == 2, Round(-0.5) == -0.
  static float Round(float f);
  static int RoundToInt(float f);
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  // 1 for f >= 0 (including -0), else -1.
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  // True when a and b differ by less than a millionth of the larger magnitude (with a tiny
  // absolute floor so that values near zero compare sensibly).
  static bool Approximately(float a, float b);

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float power) { return std::exp(power); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }
  // Trigonometry works in radians, like the C library.
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  // Smooth 2D gradient noise in [0, 1]. Equal inputs give equal outputs on every run; at
  // whole-number coordinates the value is 0.5.
  static float PerlinNoise(float x, float y);
};

}  // namespace sc
