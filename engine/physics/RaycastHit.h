#pragma once
// One hit of a ray or sphere cast.
#include "engine/math/Vector3.h"

namespace sc {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // unit surface normal at the hit, facing the caster
  float distance = 0;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;  // the hit collider's body; null for a static collider
  Transform* transform() const;  // the body's transform if any, else the collider's
};

}  // namespace sc
