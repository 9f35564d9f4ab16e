#pragma once
// Raw Bullet access for modules built on the physics world (the vehicle package's ray-cast
// vehicle) and for benchmark baselines. Include only from .cpp files.
#include <btBulletDynamicsCommon.h>

namespace sc {
class Collider;
class Rigidbody;
}  // namespace sc

namespace sc::detail {

// The engine's Bullet world, with pending colliders and bodies built.
btDiscreteDynamicsWorld& BulletWorld();
// The body's Bullet object; null while the body is not in the world.
btRigidBody* BulletBody(Rigidbody& body);
// The collision object holding the collider's shape (its body's for a compound child).
btCollisionObject* BulletObject(Collider& collider);
// btCollisionWorld::rayTest on `world` with the engine's own narrow tests for boxes: the same
// hits, found exactly and a few times faster. Safe inside the step (a vehicle's wheels).
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

}  // namespace sc::detail
