// The Bullet world behind the physics components: building bodies and collision objects from
// colliders, and keeping transforms and Bullet poses in sync both ways.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/detail/BulletAccess.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc {
namespace detail {
namespace {

using A = PhysicsAccess;
// Owns the link between components and Bullet: each rigid body, each trigger and each collider
// without a body gets a PhysicsActor that holds its Bullet object, shapes and last known pose.
// Notifications mostly put work on dirty lists, and FlushSlow turns these into actors and rebuilt
// shapes before a step or query relies on them. Step then pushes changed transforms into Bullet,
// simulates, scans contacts, writes dynamic poses back and delivers the contacts. Change stamps
// tell a transform that someone moved from one that WriteBack set itself. PhysicsWorld::Get
// creates the single world on first use, and this pointer gives the rest of the code access to it.
WorldImpl* g_impl = nullptr;

// The pointer is set in AddToWorld. Collision filters treat an object without one as unrestricted,
// which covers objects put into Bullet directly.
PhysicsActor* ActorOf(const btCollisionObject* o) {
  return static_cast<PhysicsActor*>(o->getUserPointer());
}

// Per-step velocity factor 1 / (1 + drag dt) expressed as Bullet's damping (v *= (1-d)^dt).
btScalar BulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // With drag 1 and dt 0.02 the wanted factor per step is 1 / 1.02, about 0.980. Raised to the
  // power 50 it is about 0.372, so the damping is about 0.628, and Bullet's (1 - 0.628)^0.02 gives
  // 0.980 again.
  double f = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(f, 1.0 / dt), 0.0, 1.0));
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// Bullet asks for this pose when a body is constructed and, for kinematic bodies, during a step.
// Writing actor->pose is therefore how a kinematic target reaches the simulation.
void ActorMotionState::getWorldTransform(btTransform& t) const { t = actor->pose; }

void ActorMotionState::setWorldTransform(const btTransform& t) {
  actor->pose = t;
  // Only notes the actor, once, and leaves the Transform alone until WriteBack, after Bullet has
  // finished its step. The flag has to be cleared together with the list entry.
  if (!actor->moved) {
    actor->moved = true;
    g_impl->moved.push_back(actor);
  }
}

// Bullet's own rules come first, then the layer and actor rules in Interacts. Being asked again
// while a pair exists, it lets a changed setting take effect without rebuilding the pair.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  PhysicsActor* pa = ActorOf(a);
  PhysicsActor* pb = ActorOf(b);
  return !pa || !pb || world_->Interacts(*pa, *pb);
}

bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsResponse(a, b)) return false;
  PhysicsActor* pa = ActorOf(a);
  PhysicsActor* pb = ActorOf(b);
  return !pa || !pb || world_->Interacts(*pa, *pb);
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  // Two things that cannot move never meet; everything else is decided per step (layers and
  // kinematic flags may change while a pair exists).
  PhysicsActor* pa = ActorOf(static_cast<btCollisionObject*>(a->m_clientObject));
  PhysicsActor* pb = ActorOf(static_cast<btCollisionObject*>(b->m_clientObject));
  // A static collider and a static trigger are both unmovable and form no pair, while a trigger
  // under a body is movable and does pair with static colliders. Kinematic bodies count as movable
  // too.
  return !pa || !pb || pa->movable || pb->movable;
}

namespace {

// Every collider on `go` and below it that is active in the hierarchy, without building a list:
// bodies are enabled and disabled each time a pooled object is shown or hidden.
template <class F>
void ForEachActiveCollider(GameObject* go, const F& f) {
  // An inactive object ends the walk for its whole subtree. Components are not checked for being
  // enabled, so the callers test inWorld themselves, and the callback must not add or remove
  // components or children during the walk.
  if (!go->activeInHierarchy()) return;
  for (const auto& component : go->components())
    if (auto* c = dynamic_cast<Collider*>(component.get())) f(c);
  for (Transform* child : go->transform()->children())
    ForEachActiveCollider(child->gameObject(), f);
}

}  // namespace

WorldImpl::WorldImpl() {
  // All bits set means that each layer collides with all others until IgnoreLayerCollision clears
  // some.
  std::fill(std::begin(collidesWith), std::end(collidesWith), ~0u);
  world.setGravity(ToBt(gravity));
  // Sleeping bodies and static colliders keep their boxes; we update moved ones ourselves.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&broadphaseFilter);
}

WorldImpl::~WorldImpl() {
  for (PhysicsActor* a : spareActors) delete a;
}

WorldImpl& World() {
  // Get sets g_impl only after the WorldImpl has been constructed, so nothing that runs inside
  // that constructor may call World().
  if (!g_impl) PhysicsWorld::Get();
  return *g_impl;
}

WorldImpl* WorldIfCreated() { return g_impl; }

// ---- component notifications ----

void WorldImpl::MarkDirty(Collider* c) {
  // The flag keeps a collider on the list once, however many changes arrive before the next flush.
  // FlushSlow clears it before handling the collider, so later changes queue it again.
  if (A::queued(*c)) return;
  A::queued(*c) = true;
  dirtyColliders.emplace_back(c);
  dirty = true;
}

void WorldImpl::MarkShapeDirty(PhysicsActor& a) {
  if (a.shapeDirty) return;
  a.shapeDirty = true;
  // This list holds plain pointers, so DestroyActor has to take the actor off it before the actor
  // is recycled.
  dirtyShapes.push_back(&a);
  dirty = true;
}

void WorldImpl::ColliderEnabled(Collider* c) { MarkDirty(c); }

void WorldImpl::ColliderChanged(Collider* c) { MarkDirty(c); }

void WorldImpl::ColliderDisabled(Collider* c) {
  // Exits first, while both sides and their Bullet objects still exist.
  contacts.RemoveCollider(c);
  // Done at once and not at the next flush, so that no actor is left pointing at this collider. If
  // it is still queued, the flush finds it disabled and Attach does nothing.
  Detach(c);
  A::attachedBody(*c) = nullptr;
}

void WorldImpl::BodyEnabled(Rigidbody* b) {
  // The body's actor is made at the next flush, not here, so enabling a body together with its
  // colliders leads to one build.
  dirtyBodies.emplace_back(b);
  dirty = true;
  // Colliders here and below may now belong to this body.
  ForEachActiveCollider(b->gameObject(), [this](Collider* c) {
    if (A::inWorld(*c)) MarkDirty(c);
  });
}

void WorldImpl::BodyDisabled(Rigidbody* b) {
  PhysicsActor* a = A::actor(*b);
  // Drops velocities that were set but not yet applied, so that enabling the body later does not
  // start it with them.
  A::pendingVelocity(*b) = Vector3::zero();
  A::pendingAngularVelocity(*b) = Vector3::zero();
  if (!a) return;
  for (Collider* c : a->colliders)
    if (c) {
      // The colliders lose their actor here and are queued, so the next flush attaches them to a
      // body further up or makes them static. Empty slots left by Detach are skipped.
      A::actor(*c) = nullptr;
      MarkDirty(c);
    }
  a->colliders.clear();
  DestroyActor(a);
  A::actor(*b) = nullptr;
  // Triggers that followed this body become static (or follow a body further up).
  ForEachActiveCollider(b->gameObject(), [this, b](Collider* c) {
    if (A::inWorld(*c) && A::attachedBody(*c).get() == b) MarkDirty(c);
  });
}

void WorldImpl::BodyChanged(Rigidbody* b, bool shape) {
  PhysicsActor* a = A::actor(*b);
  // A body that has no Bullet object yet needs nothing here, because RebuildBody reads all its
  // current settings when it creates one.
  if (!a || !a->object) return;
  if (shape) {
    MarkShapeDirty(*a);
    return;
  }
  bool wasDynamic = a->dynamic;
  ApplyBodyProperties(*a);
  if (wasDynamic != a->dynamic && a->inWorld) {
    // Re-entering the world refreshes Bullet's own lists and drops stale contact points.
    RemoveFromWorld(*a);
    AddToWorld(*a);
  }
}

void WorldImpl::Teleport(Rigidbody* b, const Vector3* position, const Quaternion* rotation) {
  Transform* t = b->transform();
  if (position && rotation)
    t->SetPositionAndRotation(*position, *rotation);
  else if (position)
    t->position(*position);
  else if (rotation)
    t->rotation(*rotation);
  // The flush makes sure that a newly enabled body has its actor and Bullet object before the pose
  // is pushed. PushActor also records the new stamp, so the next step does not push the same move
  // again.
  Flush();
  if (PhysicsActor* a = A::actor(*b)) PushActor(*a);
}

void WorldImpl::QueueMove(Rigidbody* b, const Vector3* position, const Quaternion* rotation) {
  Flush();
  PhysicsActor* a = A::actor(*b);
  if (!a || !a->object) return;
  if (!a->pendingMove) {
    // The first move since the last step starts from the present pose, so setting only a position
    // keeps the rotation. A later call changes just the part it names, so position and rotation
    // set separately end up in one target.
    a->moveTarget = PoseOf(*a->transform);
    a->pendingMove = true;
    pendingMoves.push_back(a);
  }
  if (position) a->moveTarget.setOrigin(ToBt(*position));
  if (rotation) a->moveTarget.setRotation(ToBt(*rotation));
}

// ---- building ----

void WorldImpl::AddActor(PhysicsActor* a) {
  a->index = static_cast<int>(actors.size());
  actors.push_back(a);
}

void WorldImpl::AddToWorld(PhysicsActor& a) {
  if (a.inWorld) return;
  // Must come before the add: Bullet may test new pairs while inserting the object, and
  // BroadphaseFilter then already looks up the actor.
  a.object->setUserPointer(&a);
  if (a.kind == ActorKind::Body)
    world.addRigidBody(a.rigid(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  else
    world.addCollisionObject(a.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
  a.inWorld = true;
}

void WorldImpl::RemoveFromWorld(PhysicsActor& a) {
  if (!a.inWorld) return;
  // Bullet drops the object's pairs, algorithms and manifolds here: nothing refers to it after.
  if (a.kind == ActorKind::Body)
    world.removeRigidBody(a.rigid());
  else
    world.removeCollisionObject(a.object.get());
  a.inWorld = false;
}

void WorldImpl::DestroyActor(PhysicsActor* a) {
  RemoveFromWorld(*a);
  if (a->index >= 0) {
    // Fills the gap with the last actor, so removal takes constant time but changes the order.
    // Removing A from [A, B, C] leaves [C, B], with C's index set to 0; if the actor is itself the
    // last, the copy does nothing.
    PhysicsActor* last = actors.back();
    actors[a->index] = last;
    last->index = a->index;
    actors.pop_back();
  }
  // These lists keep raw pointers, and the actor's memory is about to be reused for another
  // object. An entry left behind would later act on that new owner.
  if (a->shapeDirty) EraseValue(dirtyShapes, a);
  if (a->pendingMove) EraseValue(pendingMoves, a);
  if (a->moved) EraseValue(moved, a);
  for (Collider* c : a->colliders)
    if (c && A::actor(*c) == a) A::actor(*c) = nullptr;
  if (a->kind == ActorKind::Body) --bodies;
  Recycle(a);
}

PhysicsActor* WorldImpl::NewActor() {
  if (spareActors.empty()) return new PhysicsActor;
  PhysicsActor* a = spareActors.back();
  spareActors.pop_back();
  return a;
}

void WorldImpl::Recycle(PhysicsActor* a) {
  // Back to a fresh actor's state, but its lists keep their room for the next one.
  std::vector<Collider*> colliders = std::move(a->colliders);
  std::vector<uint64_t> childStamps = std::move(a->childStamps);
  std::vector<std::unique_ptr<btCollisionShape>> shapes = std::move(a->shapes);
  a->object.reset();  // the body before the shapes it points at
  a->root.reset();
  shapes.clear();
  colliders.clear();
  childStamps.clear();
  // Constructing the actor anew at the same address resets each field without a list of them to
  // maintain. The address will be handed out again, so nobody may keep a pointer to a recycled
  // actor.
  a->~PhysicsActor();
  new (a) PhysicsActor;
  a->colliders = std::move(colliders);
  a->childStamps = std::move(childStamps);
  a->shapes = std::move(shapes);
  spareActors.push_back(a);
}

PhysicsActor* WorldImpl::CreateBodyActor(Rigidbody* b) {
  PhysicsActor* a = NewActor();
  a->kind = ActorKind::Body;
  a->body = b;
  a->gameObject = b->gameObject();
  a->transform = b->transform();
  a->motion.actor = a;
  a->movable = true;
  a->dynamic = !b->isKinematic();
  A::actor(*b) = a;
  AddActor(a);
  ++bodies;
  // No Bullet object exists yet. RebuildBody creates it later in the flush, when the body's
  // colliders have been attached.
  MarkShapeDirty(*a);
  return a;
}

void WorldImpl::Attach(Collider* c) {
  // Turns away colliders that were disabled or removed after being queued, and ones that already
  // have an actor, so a collider never belongs to two.
  if (!A::inWorld(*c) || !c->isActiveAndEnabled() || A::actor(*c)) return;
  Rigidbody* body = FindBody(*c);
  A::attachedBody(*c) = body;
  if (c->shapeKind() == ShapeKind::None) return;
  if (body && !c->isTrigger()) {
    PhysicsActor* ba = A::actor(*body);
    // A body's own queue entry may not have been handled yet, or its colliders may arrive first,
    // so the actor is created on demand.
    if (!ba) ba = CreateBodyActor(body);
    ba->colliders.push_back(c);
    A::actor(*c) = ba;
    MarkShapeDirty(*ba);
    return;
  }
  PhysicsActor* a = NewActor();
  a->kind = c->isTrigger() ? ActorKind::Trigger : ActorKind::Static;
  a->own = c;
  a->gameObject = c->gameObject();
  a->transform = c->transform();
  a->motion.actor = a;
  // Solid colliders with a body have returned above, so only a trigger that follows a body is
  // movable here.
  a->movable = body != nullptr;
  a->colliders.push_back(c);
  A::actor(*c) = a;
  AddActor(a);
  BuildSingle(*a);
}

void WorldImpl::Detach(Collider* c) {
  PhysicsActor* a = A::actor(*c);
  if (!a) return;
  A::actor(*c) = nullptr;
  if (a->kind == ActorKind::Body) {
    // The shape stays in the compound until the next flush (before any step or query).
    std::replace(a->colliders.begin(), a->colliders.end(), c, static_cast<Collider*>(nullptr));
    MarkShapeDirty(*a);
  } else {
    DestroyActor(a);
  }
}

void WorldImpl::BuildSingle(PhysicsActor& a) {
  Collider& c = *a.own;
  a.scale = a.transform->lossyScale();
  a.shapes.clear();
  a.shapes.push_back(BuildShape(c, a.scale, a.offset));
  a.object = std::make_unique<btCollisionObject>();
  a.object->setCollisionShape(a.shapes[0].get());
  // BuildShape fills in the offset, the shape's place relative to the transform. It is kept
  // because PushActor needs it each time the object moves.
  a.object->setWorldTransform(PoseOf(*a.transform) * a.offset);
  a.object->setFriction(c.friction());
  a.object->setRestitution(c.bounciness());
  int flags =
      a.movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (a.kind == ActorKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  a.object->setCollisionFlags(flags);
  // Static objects sleep like Bullet's static bodies: sleeping bodies on them cost nothing.
  a.object->forceActivationState(a.movable ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Records the transform state this pose was taken from, so that PushTransforms leaves the object
  // alone until it moves.
  a.stamp = a.transform->changeStamp();
  AddToWorld(a);
}

void WorldImpl::RebuildBody(PhysicsActor& a) {
  // Taking the body out first makes Bullet forget pairs and contacts that were computed for the
  // old shape.
  RemoveFromWorld(a);
  Rigidbody& b = *a.body;
  // Detached colliders go now, before the shapes are built, so that shape i, child i and
  // childStamps[i] all belong to collider i again.
  EraseValue(a.colliders, static_cast<Collider*>(nullptr));
  const Transform& t = *a.transform;
  a.scale = t.lossyScale();
  // Bullet places a body's origin at its centre of mass, so the offset leads from the transform to
  // that point. With centre (0, 1, 0) and scale (1, 2, 1) the offset is (0, 2, 0), and an
  // unrotated transform at (5, 0, 0) gives a body at (5, 2, 0).
  a.offset =
      btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(b.centerOfMass(), a.scale)));
  btTransform bodyPose = PoseOf(t) * a.offset;
  btTransform toBody = bodyPose.inverse();

  // Scratch lists that keep their room: bodies are rebuilt each time a pooled object is shown.
  static std::vector<std::unique_ptr<btCollisionShape>> shapes;
  static std::vector<btTransform> locals;
  shapes.clear();
  locals.clear();
  a.childStamps.assign(a.colliders.size(), 0);
  for (size_t i = 0; i < a.colliders.size(); ++i) {
    Collider* c = a.colliders[i];
    btTransform off;
    shapes.push_back(BuildShape(*c, c->transform()->lossyScale(), off));
    // Child poses are relative to the centre of mass and not to the transform. In the example
    // above, a shape centred on the transform's origin lands at (0, -2, 0).
    locals.push_back(toBody * (PoseOf(*c->transform()) * off));
    a.childStamps[i] = c->transform()->changeStamp();
  }
  std::unique_ptr<btCollisionShape> root;
  btCollisionShape* used = nullptr;
  // One collider may be used without a compound only if it sits on the body's own transform and
  // its shape is centred on the centre of mass with no turn. Otherwise the shape would be
  // simulated in the wrong place. The limit of 1e-12 is a squared length, so the tolerance is
  // 1e-6.
  bool single = shapes.size() == 1 && a.colliders[0]->transform() == a.transform &&
                locals[0].getOrigin().length2() < 1e-12f &&
                locals[0].getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f;
  if (single) {
    used = shapes[0].get();
  } else if (shapes.empty()) {
    // A body without colliders still moves and Bullet needs a shape for it, so it gets one that
    // touches nothing.
    root = std::make_unique<btEmptyShape>();
    used = root.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    // Children are added in collider order, because a query hit reports the child index and the
    // collider is found from it.
    for (size_t i = 0; i < shapes.size(); ++i) compound->addChildShape(locals[i], shapes[i].get());
    used = compound.get();
    root = std::move(compound);
  }
  a.compound = !single && !shapes.empty();

  bool created = !a.object;
  if (created) {
    // The btRigidBody constructor reads its start pose from the motion state, so the pose must be
    // there first.
    a.pose = bodyPose;
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), &a.motion, used);
    a.object = std::make_unique<btRigidBody>(info);
  } else {
    a.rigid()->setCollisionShape(used);
  }
  // The old shapes go only now that the body no longer points at them.
  a.shapes.swap(shapes);
  shapes.clear();
  a.root = std::move(root);

  btRigidBody* r = a.rigid();
  a.pose = bodyPose;
  r->setWorldTransform(bodyPose);
  // Setting both poses keeps Bullet from taking the difference between them as movement, which for
  // a kinematic body would become a velocity.
  r->setInterpolationWorldTransform(bodyPose);
  if (!a.colliders.empty()) {
    // A body has one friction and one bounciness in Bullet, so the first collider's values stand
    // for all of them.
    r->setFriction(a.colliders[0]->friction());
    r->setRestitution(a.colliders[0]->bounciness());
  }
  a.stamp = t.changeStamp();
  ApplyBodyProperties(a);
  if (created) {
    Vector3 v = A::pendingVelocity(b), w = A::pendingAngularVelocity(b);
    // Velocities set before the Bullet body existed are applied only on creation; a later rebuild
    // keeps the current ones. The factor removes frozen axes, so (1, 2, 3) with FreezePositionY
    // becomes (1, 0, 3).
    r->setLinearVelocity(ToBt(v) * r->getLinearFactor());
    r->setAngularVelocity(ToBt(w) * r->getAngularFactor());
    A::lastVelocity(b) = v;
  }
  AddToWorld(a);
  r->activate(true);
}

void WorldImpl::ApplyBodyProperties(PhysicsActor& a) {
  Rigidbody& b = *a.body;
  btRigidBody* r = a.rigid();
  a.dynamic = !b.isKinematic();
  // Both flags are cleared before one is set again, so a body that turns dynamic does not stay
  // marked as kinematic.
  int flags = r->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (!a.dynamic) {
    r->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    r->setMassProps(0, btVector3(0, 0, 0));
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body is moved by its transform and must not fall asleep, or Bullet could stop
    // following its pose.
    r->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    // An empty shape has no inertia to calculate, and zero would keep the body from turning. With
    // mass 12 each axis gets 2.
    if (a.colliders.empty())
      inertia = btVector3(1, 1, 1) * (b.mass() / 6.f);  // a unit cube's
    else
      r->getCollisionShape()->calculateLocalInertia(b.mass(), inertia);
    r->setMassProps(b.mass(), inertia);
    // Bullet's ordinary state change does not replace this state, so it has to be forced. A body
    // left with it after being kinematic would never sleep.
    if (r->getActivationState() == DISABLE_DEACTIVATION) r->forceActivationState(ACTIVE_TAG);
  }
  r->updateInertiaTensor();
  r->setDamping(BulletDamping(b.drag(), stepDt), BulletDamping(b.angularDrag(), stepDt));
  auto free = [&](RigidbodyConstraints f) { return HasAll(b.constraints(), f) ? 0.f : 1.f; };
  using RC = RigidbodyConstraints;
  btVector3 lin(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ));
  btVector3 ang(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ));
  r->setLinearFactor(lin);
  r->setAngularFactor(ang);
  // The factors limit later impulses only, so the speed the body already has along a newly frozen
  // axis is removed here.
  r->setLinearVelocity(r->getLinearVelocity() * lin);
  r->setAngularVelocity(r->getAngularVelocity() * ang);
  if (b.useGravity()) {
    // The flag decides whether Bullet may overwrite the body's gravity with the world's when it is
    // added. It must be set along with the vector, or a body without gravity would regain it on
    // re-entering the world.
    r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r->setGravity(ToBt(gravity));
  } else {
    r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r->setGravity(btVector3(0, 0, 0));
  }
}

void WorldImpl::SetGravity(const Vector3& g) {
  gravity = g;
  world.setGravity(ToBt(g));
  // Bullet only updates awake bodies; sleeping ones must wake up with the new value too.
  for (PhysicsActor* a : actors)
    if (a->kind == ActorKind::Body && a->object && a->body->useGravity())
      a->rigid()->setGravity(ToBt(g));
}

void WorldImpl::FlushSlow() {
  dirty = false;
  // The order matters: bodies get actors, then colliders attach to them, and shapes are built
  // last. A body that gains five colliders in one flush is thus built once, with all five.
  for (size_t i = 0; i < dirtyBodies.size(); ++i)
    if (Rigidbody* b = dirtyBodies[i].get())
      if (A::inWorld(*b) && b->isActiveAndEnabled() && !A::actor(*b)) CreateBodyActor(b);
  dirtyBodies.clear();
  for (size_t i = 0; i < dirtyColliders.size(); ++i) {
    Collider* c = dirtyColliders[i].get();
    if (!c) continue;
    A::queued(*c) = false;
    // Detaching and attaching again covers new, changed and reparented colliders alike, because
    // Attach looks up the owning body afresh.
    Detach(c);
    Attach(c);
  }
  dirtyColliders.clear();
  for (size_t i = 0; i < dirtyShapes.size(); ++i) {
    PhysicsActor* a = dirtyShapes[i];
    a->shapeDirty = false;
    RebuildBody(*a);
  }
  dirtyShapes.clear();
}

// ---- synchronisation ----

void WorldImpl::PushActor(PhysicsActor& a) {
  const Transform& t = *a.transform;
  a.stamp = t.changeStamp();
  // The scale is built into the shapes, so a change cannot be handled by moving the object. It is
  // queued for a rebuild, which takes the new pose as well.
  if (t.lossyScale() != a.scale) {
    if (a.kind == ActorKind::Body)
      MarkShapeDirty(a);
    else
      MarkDirty(a.own);
    return;
  }
  btTransform pose = PoseOf(t) * a.offset;
  if (a.kind != ActorKind::Body) {
    // Reparenting may have put the collider under a body, or out from under one.
    if (FindBody(*a.own) != A::attachedBody(*a.own).get()) {
      MarkDirty(a.own);
      return;
    }
    a.object->setWorldTransform(pose);
    if (a.inWorld) world.updateSingleAabb(a.object.get());
    return;
  }
  btRigidBody* r = a.rigid();
  if (!r) return;
  a.pose = pose;  // a kinematic body sweeps here during the step (Bullet reads the motion state)
  r->setWorldTransform(pose);
  // A dynamic body is placed outright and woken. For a kinematic one the interpolation pose stays
  // behind, so that Bullet can derive a velocity from the distance moved.
  if (a.dynamic) {
    r->setInterpolationWorldTransform(pose);
    r->activate(true);
  }
  // Automatic box updates for resting objects are switched off in the constructor, so without this
  // call queries would look for the object at its old place.
  if (a.inWorld) world.updateSingleAabb(r);
}

void WorldImpl::PushTransforms() {
  for (size_t i = 0; i < actors.size(); ++i) {
    PhysicsActor& a = *actors[i];
    if (a.transform->changeStamp() != a.stamp) PushActor(a);
    if (!a.compound) continue;
    for (size_t k = 0; k < a.colliders.size(); ++k) {
      Collider* c = a.colliders[k];
      // A collider on the body's own transform is already covered by the body's stamp. Only those
      // on other objects can shift within the compound.
      if (!c || c->transform() == a.transform) continue;
      uint64_t s = c->transform()->changeStamp();
      if (s == a.childStamps[k]) continue;
      a.childStamps[k] = s;
      // A collider that now has another owner must change actors, while one that merely moved
      // needs only this body's compound rebuilt.
      if (FindBody(*c) != a.body)
        MarkDirty(c);
      else
        MarkShapeDirty(a);  // moved, turned or scaled relative to the body
    }
  }
  for (PhysicsActor* a : pendingMoves) {
    btTransform pose = a->moveTarget * a->offset;
    btRigidBody* r = a->rigid();
    a->pose = pose;
    // A dynamic body jumps to its target now. A kinematic body gets only its motion state's pose,
    // and Bullet sweeps it there during the step. The list is kept, since WriteBack still needs
    // it.
    if (a->dynamic) {
      r->setWorldTransform(pose);
      r->setInterpolationWorldTransform(pose);
      r->activate(true);
    }
  }
}

void WorldImpl::WriteBack() {
  for (PhysicsActor* a : moved) {
    a->moved = false;
    // Kinematic bodies and single colliders take their pose from the transform, so writing
    // Bullet's pose back would reverse that.
    if (a->kind != ActorKind::Body || !a->dynamic) continue;
    btRigidBody* r = a->rigid();
    // Undoes the centre of mass offset. A body at (5, 2, 0) with offset (0, 2, 0) and no rotation
    // puts the transform at (5, 0, 0).
    btTransform tp = r->getWorldTransform() * a->offset.inverse();
    Transform* t = a->transform;
    t->SetPositionAndRotation(FromBt(tp.getOrigin()), FromBt(tp.getRotation()));
    // Our own write is not a user move: remember the stamp it produced.
    a->stamp = t->changeStamp();
    A::lastVelocity(*a->body) = FromBt(r->getLinearVelocity());
    for (size_t k = 0; k < a->childStamps.size(); ++k)
      if (Collider* c = a->colliders[k]) a->childStamps[k] = c->transform()->changeStamp();
  }
  moved.clear();
  for (PhysicsActor* a : pendingMoves) {
    a->pendingMove = false;
    // A dynamic body's transform comes from the simulated result above, which may differ from the
    // target. A kinematic one takes its target here, after the step has swept it there.
    if (a->dynamic) continue;
    Transform* t = a->transform;
    t->SetPositionAndRotation(FromBt(a->moveTarget.getOrigin()),
                              FromBt(a->moveTarget.getRotation()));
    a->stamp = t->changeStamp();
  }
  pendingMoves.clear();
}

void WorldImpl::Step(float dt) {
  // The damping values are worked out for one particular step length, so a new one means applying
  // the properties of each built body again.
  if (dt != stepDt) {
    stepDt = dt;
    for (PhysicsActor* a : actors)
      if (a->kind == ActorKind::Body && a->object) ApplyBodyProperties(*a);
  }
  // The first step in a newly loaded scene (its clock since the load starts again).
  const float sinceLoad = Time::timeSinceLevelLoad();
  if (sinceLoad < lastSinceLoad) KeepBulletRoom();
  lastSinceLoad = sinceLoad;
  Flush();
  PushTransforms();
  Flush();
  // With a substep limit of 0, Bullet simulates dt as a single step and does not save up remaining
  // time, so the poses read afterwards belong to this step exactly.
  world.stepSimulation(dt, 0, dt);
  contacts.Scan(*this);
  WriteBack();
  // Delivery comes last, so whatever reacts to a contact finds the transforms already at their new
  // poses.
  contacts.Deliver();
}

// ---- raw access ----

btDiscreteDynamicsWorld& BulletWorld() {
  WorldImpl& w = World();
  w.Flush();
  return w.world;
}

btRigidBody* BulletBody(Rigidbody& body) {
  World().Flush();
  PhysicsActor* a = A::actor(body);
  // Null means that the body has no actor or is not in the world. The pointer survives a shape
  // rebuild but not the body being disabled, so callers should ask again instead of keeping it.
  return a && a->inWorld ? a->rigid() : nullptr;
}

btCollisionObject* BulletObject(Collider& collider) {
  World().Flush();
  PhysicsActor* a = A::actor(collider);
  // For a solid collider under a rigid body this is the body's object, shared with its other
  // colliders. A single collider's object is replaced whenever the collider is changed, so the
  // pointer should not be kept.
  return a && a->inWorld ? a->object.get() : nullptr;
}

}  // namespace detail

// ---- the system ----

namespace {
PhysicsWorld* g_instance = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  if (!g_instance) {
    // Has to come before the world is constructed, so that the memory Bullet takes there is
    // obtained and later released through the same functions.
    InstallBulletAllocator();
    // Never deleted: objects may be torn down at exit after static destructors ran.
    g_instance = new PhysicsWorld();
    // Set before the system is registered, so that World() finds this world and does not enter Get
    // again.
    detail::g_impl = g_instance->impl_.get();
    Engine::AddSystem(g_instance);
  }
  return *g_instance;
}

PhysicsWorld* PhysicsWorld::GetIfCreated() { return g_instance; }

void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }

size_t PhysicsWorld::objectCount() const {
  // Counts what Bullet holds, including static colliders, triggers and objects added through
  // BulletWorld(), but nothing still waiting for a flush.
  return static_cast<size_t>(impl_->world.getNumCollisionObjects());
}

// Kept up by CreateBodyActor and DestroyActor, so it includes bodies whose Bullet object is not
// built yet.
size_t PhysicsWorld::bodyCount() const { return impl_->bodies; }

size_t PhysicsWorld::contactPairCount() const { return impl_->contacts.pairCount(); }

}  // namespace sc
