#pragma once
// Internals of the physics module, shared by its .cpp files only (includes Bullet).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace sc::detail {

// Vectors and quaternions are copied component by component. That is right for this
// left-handed engine: Bullet's formulas (quaternion to matrix, composition, cross products,
// integration of angular velocity) compute the same numbers whichever way the axes are drawn;
// handedness only changes how a positive rotation looks, not what the simulation does. So a
// rotation means the same matrix on both sides and results come back unchanged.
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Reaches the private state of the physics components.
struct PhysicsAccess {
  static PhysicsActor*& actor(Collider& c) { return c.actor_; }
  static PhysicsActor*& actor(Rigidbody& b) { return b.actor_; }
  static Ref<Rigidbody>& attachedBody(Collider& c) { return c.attachedBody_; }
  static int& contactPairs(Collider& c) { return c.contactPairs_; }
  static bool& inWorld(Collider& c) { return c.inWorld_; }
  static bool& queued(Collider& c) { return c.queued_; }
  static bool& inWorld(Rigidbody& b) { return b.inWorld_; }
  static Vector3& pendingVelocity(Rigidbody& b) { return b.velocity_; }
  static Vector3& pendingAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
  static Vector3& lastVelocity(Rigidbody& b) { return b.lastVelocity_; }
};

enum class ActorKind : uint8_t {
  Static,   // one collider without a body, follows its transform when moved
  Trigger,  // one trigger collider (with or without a body), follows its transform
  Body,     // a Rigidbody with the compound of its colliders
};

struct PhysicsActor;

// Bullet reads kinematic poses from it and reports the poses of bodies it moved to it, which
// is how only moved bodies are written back.
class ActorMotionState final : public btMotionState {
 public:
  void getWorldTransform(btTransform& t) const override;
  void setWorldTransform(const btTransform& t) override;
  PhysicsActor* actor = nullptr;
};

struct PhysicsActor {
  ActorKind kind = ActorKind::Static;
  Rigidbody* body = nullptr;         // Body: the owner
  Collider* own = nullptr;           // Static / Trigger: the owner
  GameObject* gameObject = nullptr;  // whose layer filters this actor
  Transform* transform = nullptr;    // the owner's transform
  uint64_t stamp = 0;                // transform's changeStamp after our last sync
  Vector3 scale;                     // transform's lossyScale the shapes were built with

  std::unique_ptr<btCollisionObject> object;              // a btRigidBody for Body actors
  std::unique_ptr<btCollisionShape> root;                 // compound or empty shape, when used
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // one per collider
  std::vector<Collider*> colliders;   // compound child index -> collider (null: removed)
  std::vector<uint64_t> childStamps;  // stamps of colliders on other transforms than ours
  // Static / Trigger: the shape's pose relative to the transform's pose.
  // Body: the Bullet pose relative to the transform's pose (centre of mass offset).
  btTransform offset = btTransform::getIdentity();
  btTransform pose = btTransform::getIdentity();  // Body: the pose the motion state holds
  ActorMotionState motion;

  bool movable = false;  // has a body (Body, or a Trigger following one)
  bool dynamic = false;  // Body and not kinematic
  bool compound = false;
  bool inWorld = false;
  bool moved = false;       // in WorldImpl::moved this step
  bool shapeDirty = false;  // in WorldImpl::dirtyShapes
  bool pendingMove = false;
  btTransform moveTarget = btTransform::getIdentity();  // transform pose for MovePosition
  int index = -1;                                       // in WorldImpl::actors

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  Collider* ColliderAt(int childIndex) const {
    if (!compound) return colliders.empty() ? nullptr : colliders[0];
    return childIndex >= 0 && childIndex < static_cast<int>(colliders.size())
               ? colliders[childIndex]
               : nullptr;
  }
};

// Touching pairs, keyed by the colliders' slots; sorted by key.
struct PairRecord {
  uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  const btPersistentManifold* manifold = nullptr;  // valid during the scan only
  bool aIsBody0 = true;
  bool trigger = false;
};

struct ContactEvent {
  enum Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Kind kind = TriggerEnter;
  Ref<Collider> a, b;
  Vector3 velocityA, velocityB;
  uint32_t first = 0, count = 0;  // contact points in ContactTracker::points, oriented for a
};

struct RawContact {
  Vector3 point;
  Vector3 normal;  // from b towards a
  float separation = 0;
};

struct WorldImpl;

class ContactTracker {
 public:
  // After a step: the touching pairs, diffed against the previous step into events.
  void Scan(WorldImpl& w);
  // Runs the events of the last scan.
  void Deliver();
  // The collider is leaving the world: its pairs end now and their exits run at once.
  void RemoveCollider(Collider* c);
  size_t pairCount() const { return previous_.size(); }
  void Clear();

 private:
  void Emit(const ContactEvent& e);
  void DeliverSide(const ContactEvent& e, bool sideA);
  std::vector<PairRecord> previous_, current_;
  std::vector<ContactEvent> events_;
  std::vector<ContactEvent> removing_;  // exits of RemoveCollider, nested calls stacked
  std::vector<RawContact> points_;
  // Per nesting depth (a hook may end contacts, which delivers their exits inside it); deques
  // keep the outer levels' elements in place while inner levels are added.
  std::deque<std::vector<Ref<Behaviour>>> receivers_;
  std::deque<Collision> collisions_;
  int depth_ = 0;
};

class FilteringDispatcher final : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, WorldImpl* w)
      : btCollisionDispatcher(config), world_(w) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  WorldImpl* world_;
};

struct BroadphaseFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  btDefaultCollisionConfiguration config;
  FilteringDispatcher dispatcher{&config, this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  BroadphaseFilter broadphaseFilter;
  ContactTracker contacts;

  std::vector<PhysicsActor*> actors;
  std::vector<PhysicsActor*> moved;  // filled by motion states during a step
  std::vector<PhysicsActor*> pendingMoves;
  std::vector<PhysicsActor*> dirtyShapes;
  std::vector<Ref<Collider>> dirtyColliders;
  std::vector<Ref<Rigidbody>> dirtyBodies;
  // Actors given up, kept for reuse: pooled objects come and go all through play.
  std::vector<PhysicsActor*> spareActors;
  bool dirty = false;

  uint32_t collidesWith[32];
  bool queriesHitTriggers = true;
  Vector3 gravity{0.f, -9.81f, 0.f};
  float stepDt = 0.02f;
  float lastSinceLoad = 1e30f;  // seconds since the level load at the last step
  size_t bodies = 0;

  // Whether two actors may touch at all: layers, and that something can move.
  bool Interacts(const PhysicsActor& a, const PhysicsActor& b) const {
    if (!(collidesWith[a.gameObject->layer()] & (1u << b.gameObject->layer()))) return false;
    bool trigger = a.kind == ActorKind::Trigger || b.kind == ActorKind::Trigger;
    return trigger ? (a.movable || b.movable) : (a.dynamic || b.dynamic);
  }

  // Component notifications.
  void ColliderEnabled(Collider* c);
  void ColliderDisabled(Collider* c);
  void ColliderChanged(Collider* c);
  void BodyEnabled(Rigidbody* b);
  void BodyDisabled(Rigidbody* b);
  // Mass, kinematic, constraints, drag, gravity; `shape` also rebuilds the shape (centre of
  // mass moved).
  void BodyChanged(Rigidbody* b, bool shape = false);
  // Places the body (and its transform) at a transform pose now.
  void Teleport(Rigidbody* b, const Vector3* position, const Quaternion* rotation);
  // MovePosition / MoveRotation: applied during the next step.
  void QueueMove(Rigidbody* b, const Vector3* position, const Quaternion* rotation);

  // Builds what became dirty (new colliders and bodies, changed shapes). Runs before every step
  // and query; cheap when nothing changed.
  void Flush() {
    if (dirty) FlushSlow();
  }
  void FlushSlow();
  // Pushes moved transforms into Bullet: one stamp compare per actor.
  void PushTransforms();
  // Writes the poses of bodies Bullet moved into their transforms.
  void WriteBack();
  void Step(float dt);

  void ApplyBodyProperties(PhysicsActor& a);
  void SetGravity(const Vector3& g);

 private:
  void Attach(Collider* c);
  void Detach(Collider* c);
  PhysicsActor* CreateBodyActor(Rigidbody* b);
  void DestroyActor(PhysicsActor* a);
  PhysicsActor* NewActor();
  void Recycle(PhysicsActor* a);
  void AddActor(PhysicsActor* a);
  void RemoveFromWorld(PhysicsActor& a);
  void AddToWorld(PhysicsActor& a);
  void RebuildBody(PhysicsActor& a);
  void BuildSingle(PhysicsActor& a);
  void MarkShapeDirty(PhysicsActor& a);
  void MarkDirty(Collider* c);
  void PushActor(PhysicsActor& a);
};

// The world, created (and registered with the engine) on first use.
WorldImpl& World();
WorldImpl* WorldIfCreated();

// Shapes with the transform's scale baked in. `offset` receives the shape's pose relative to
// the collider transform's pose (its scaled centre). Null for colliders without a shape.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vector3& lossyScale,
                                             btTransform& offset);
// Nearest point of a convex hull (local points, scaled and posed) to `point`; `point` when
// inside.
Vector3 ClosestPointOnHull(const std::vector<Vector3>& localPoints, const Vector3& scale,
                           const Vector3& position, const Quaternion& rotation,
                           const Vector3& point);

// The nearest active, enabled Rigidbody on c's object or above it.
Rigidbody* FindBody(const Collider& c);

}  // namespace sc::detail
