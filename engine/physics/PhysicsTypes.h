#pragma once
// Small enumerations shared by rigid bodies and queries.
#include <cstdint>
#include <utility>

#include "engine/core/FieldTraits.h"

namespace sc {

// How AddForce / AddTorque read their vector.
enum class ForceMode {
  Force,           // mass-dependent, spread over the next step (N)
  Acceleration,    // mass-independent, spread over the next step (m/s^2)
  Impulse,         // mass-dependent, at once (N s): velocity changes by impulse / mass
  VelocityChange,  // mass-independent, at once (m/s)
};

// Axes a rigid body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                           static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
  return (value & flags) == flags;
}

// A flag for the renderer; the simulation itself always runs at the fixed step.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // Physics::queriesHitTriggers()
  Ignore,
  Collide,
};

template <>
struct EnumNames<ForceMode> {
  static constexpr std::pair<ForceMode, const char*> values[] = {
      {ForceMode::Force, "Force"},
      {ForceMode::Acceleration, "Acceleration"},
      {ForceMode::Impulse, "Impulse"},
      {ForceMode::VelocityChange, "VelocityChange"}};
};

template <>
struct EnumNames<RigidbodyInterpolation> {
  static constexpr std::pair<RigidbodyInterpolation, const char*> values[] = {
      {RigidbodyInterpolation::None, "None"},
      {RigidbodyInterpolation::Interpolate, "Interpolate"},
      {RigidbodyInterpolation::Extrapolate, "Extrapolate"}};
};

}  // namespace sc
