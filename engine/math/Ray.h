#pragma once
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace sc {

// A half line. The constructor normalises direction; code that assigns direction directly
// must keep it unit length.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();

  constexpr Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace sc
