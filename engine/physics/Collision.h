#pragma once
// What OnCollisionEnter / OnCollisionExit receive. Pointers are valid for the duration of the
// hook only; keep a Ref to hold on to an object.
#include <vector>

#include "engine/math/Vector3.h"

namespace sc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;   // world position of the contact
  Vector3 normal;  // unit, pointing from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // negative while penetrating
};

struct Collision {
  // The other side of the contact.
  Collider* collider = nullptr;
  // The other side's velocity minus this side's velocity just before the contact began
  // (a box falling at 5 m/s onto the ground sees (0, 5, 0)).
  Vector3 relativeVelocity;
  // Empty for OnCollisionExit.
  std::vector<ContactPoint> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;  // the other side's body; null for a static collider
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }
};

}  // namespace sc
