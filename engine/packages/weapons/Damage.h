#pragma once
// Damage by message: weapons never know the receiving component's type. They send
// "ApplyDamage" with the amount (a float) to the object that was hit, so the character's
// Health and the game's own damage components take it alike.
#include "engine/math/Vector3.h"

namespace sc {

class Collider;
class GameObject;

constexpr const char* kApplyDamageMessage = "ApplyDamage";

// Sends the damage to the first of: the collider's object, the object of the collider's body,
// the nearest parent of the collider with a receiver. True when some component received it.
bool SendDamage(Collider& hit, float damage);
// The same for an object (and its parents).
bool SendDamage(GameObject& target, float damage);

}  // namespace sc
