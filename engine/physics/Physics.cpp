// Scene queries and global settings.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletAccess.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc {
namespace {

using detail::FromBt;
using detail::PhysicsActor;
using detail::ToBt;
using detail::World;
using detail::WorldImpl;

// Answers ray, sphere sweep and sphere overlap queries against the Bullet world, and reads or
// changes its global settings. A query checks its input, calls Flush so that pending collider
// changes count, and builds a QueryFilter, which is applied loosely to a whole Bullet object and
// then exactly to the collider that was hit. Rays go through RayWalk, which tests boxes here and
// hands other shapes to Bullet, while sweeps use Bullet's convexSweepTest and overlaps measure the
// distance to each candidate. Ray and sweep callbacks record hits as fractions of the cast
// segment, and the public methods turn these into distances, points and unit normals. Some scratch
// lists are static, so their contents last only until the next query that uses them.
struct QueryFilter {
  uint32_t mask;
  bool triggers;
  bool Accepts(const Collider* c) const {
    // The layer is used as a bit index, so mask ~(1u << 2) rejects a collider on layer 2 and lets
    // layer 3 through. A null collider is rejected before anything is read from it.
    return c && (mask & (1u << c->gameObject()->layer())) && (triggers || !c->isTrigger());
  }
  // Cheap test per Bullet object; compound children are tested one by one on a hit.
  bool MayAccept(const btBroadphaseProxy* proxy) const {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* a = static_cast<const PhysicsActor*>(obj->getUserPointer());
    // Without an actor or a collider there is nothing a hit could report, so the object is dropped
    // before any shape test.
    if (!a || a->colliders.empty()) return false;
    // The children of a compound may sit on different layers or differ in being wanted, so testing
    // the first one could wrongly hide the rest. The callbacks therefore repeat Accepts on the
    // child that was really hit.
    return a->compound || Accepts(a->colliders[0]);
  }
};

// Settles UseGlobal once, when the query starts, so the filter carries a plain flag and does not
// look at the global setting for each object. Ignore matches neither case and leaves the flag
// false.
QueryFilter MakeFilter(uint32_t mask, QueryTriggerInteraction triggers) {
  bool hit = triggers == QueryTriggerInteraction::Collide ||
             (triggers == QueryTriggerInteraction::UseGlobal && World().queriesHitTriggers);
  return {mask, hit};
}

// Finds the collider from the child index that RayWalk or Bullet leaves in m_triangleIndex. A hit
// without shape info is passed on as index -1, and an object without an actor gives null, which
// Accepts turns down.
Collider* HitCollider(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info) {
  auto* a = static_cast<const PhysicsActor*>(obj->getUserPointer());
  return a ? a->ColliderAt(info ? info->m_triangleIndex : -1) : nullptr;
}

// A query's length: maxDistance, or far enough to leave everything in the world (a finite
// length keeps Bullet's hit fractions precise).
float QueryLength(WorldImpl& w, const Vector3& origin, float maxDistance) {
  if (std::isfinite(maxDistance)) return maxDistance;
  btVector3 lo, hi;
  w.broadphase.getBroadphaseAabb(lo, hi);
  Vector3 o = origin;
  // Takes the farther side of the world's bounds on each axis, so the length reaches past the
  // farthest corner whatever the direction. With bounds of -100..100 on every axis and an origin
  // at x = 20, far is (120, 100, 100), about 185.5 long, and the result is about 186.5.
  Vector3 far(std::max(std::fabs(lo.x() - o.x), std::fabs(hi.x() - o.x)),
              std::max(std::fabs(lo.y() - o.y), std::fabs(hi.y() - o.y)),
              std::max(std::fabs(lo.z() - o.z), std::fabs(hi.z() - o.z)));
  float len = far.magnitude() + 1.f;
  // An origin or bounds that are not finite would make every later fraction meaningless, so a
  // fixed length takes over.
  return std::isfinite(len) ? len : 1e6f;
}

// Keeps only the nearest accepted hit. Lowering m_closestHitFraction shortens the ray for the
// tests that follow, so a later hit that gets here is nearer and may simply replace the stored
// one.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal;
  explicit ClosestRay(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the unchanged fraction ignores a rejected collider without shortening the ray, so
    // it cannot hide an accepted one behind it.
    if (!filter.Accepts(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Gathers every accepted hit in the order in which the walk meets them, which is not by distance.
// The list belongs to the caller and is emptied by the constructor, so its storage can be reused
// but its old contents are lost.
struct AllRays final : btCollisionWorld::RayResultCallback {
  struct Hit {
    Collider* collider;
    float fraction;
    btVector3 normal;
  };
  QueryFilter filter;
  std::vector<Hit>& hits;
  AllRays(QueryFilter f, std::vector<Hit>& into) : filter(f), hits(into) { hits.clear(); }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({c, static_cast<float>(r.m_hitFraction), n});
    // The closest fraction stays as it was on purpose: shortening the ray here would lose the hits
    // beyond this one.
    return m_closestHitFraction;
  }
};

// The ray against one box at `pose`, in fractions of from -> to: where it enters, if that is
// before `before`, and the face's outward normal in world space. A ray starting inside the box
// does not hit it. Exact where Bullet's iterative convex cast is only close, and a few times
// cheaper; boxes are most of what rays meet (buildings, cars, props).
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half,
            const btTransform& pose, btScalar before, btScalar& fraction, btVector3& normal) {
  // Both ends are taken into the box's own space, where its faces lie on the axes. Fractions along
  // the segment are the same in both spaces, so they need no conversion back.
  const btVector3 a = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - a;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them: it misses if it runs outside them,
    // and otherwise the axis sets no limit. This also avoids dividing by a value near zero.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    // Example for half extent 1 on an axis: from -5 to 5, d is 10, near is 0.4 and far is 0.6, and
    // the ray enters by the negative face. From 5 to -5 the two come out reversed, and the swap
    // also turns the side to +1.
    btScalar near = (-half[i] - a[i]) * inv, far = (half[i] - a[i]) * inv;
    btScalar s = -1;
    if (near > far) {
      std::swap(near, far);
      s = 1;
    }
    if (near > enter) {
      enter = near;
      axis = i;
      side = s;
    }
    leave = std::min(leave, far);
    // The ray is inside the box only while it is between all three pairs of faces. Once the latest
    // entry lies after the earliest exit, the remaining axes cannot bring it back.
    if (enter > leave) return false;
  }
  // A negative entry means that the ray starts inside the box or beyond it. The comparison with
  // before drops hits no nearer than the best so far, so on a tie the earlier one stays. With no
  // axis set, the ray had no length along any of them.
  if (axis < 0 || enter < 0 || enter >= before) return false;
  btVector3 local(0, 0, 0);
  local[axis] = side;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

// Tells a hit on compound child `index` apart, as Bullet's own compound ray test does.
struct ChildRay final : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback& user;
  int index;
  ChildRay(btCollisionWorld::RayResultCallback& u, int i) : user(u), index(i) {
    // Starts from the user's current best fraction, so the child's test already ignores anything
    // farther than a hit found on another child or object.
    m_closestHitFraction = u.m_closestHitFraction;
    m_flags = u.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* p) const override { return user.needsCollision(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = index;
    // The info lives on this stack frame, so the user callback has to read the index during the
    // call and must not keep the pointer.
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = user.addSingleResult(r, normalInWorld);
    // The user callback may have rejected the hit or shortened the ray. Copying its fraction back
    // keeps the rest of this child's test in step with that decision.
    m_closestHitFraction = user.m_closestHitFraction;
    return result;
  }
};

// The world's ray test (btCollisionWorld::rayTest walks the broadphase the same way), with
// boxes, alone or in a compound, tested directly; every other shape goes to Bullet as before.
struct RayWalk final : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& result;

  RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : from(f), to(t), result(r) {
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    // The broadphase wants a unit direction, its inverse, the signs and a length. For a ray from
    // the origin to (0, 0, 10) the inverse is (BT_LARGE_FLOAT, BT_LARGE_FLOAT, 1) and m_lambda_max
    // is 10. The two ends must differ, or there is no direction to normalise.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  void Box(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& pose,
           int child) {
    btScalar fraction;
    btVector3 normal;
    const auto* box = static_cast<const btBoxShape*>(shape);
    // Bullet keeps a box's margin apart from its stored half extents, so the full size has to be
    // asked for. Passing the current closest fraction makes RayBox drop farther boxes before the
    // callback is involved.
    if (!RayBox(from, to, box->getHalfExtentsWithMargin(), pose, result.m_closestHitFraction,
                fraction, normal))
      return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    // A box that is the whole shape carries no info, and HitCollider then looks up index -1. A
    // compound child passes its own index. The normal is already in world space, hence the true
    // below.
    btCollisionWorld::LocalRayResult hit(obj, child >= 0 ? &info : nullptr, normal, fraction);
    result.addSingleResult(hit, true);
  }

  // The ray against one object that passed the filter.
  void Narrow(btCollisionObject* obj) {
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& pose = obj->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      Box(obj, shape, pose, -1);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      // Children are tested in order with their own world poses, and the index i is what leads
      // from a hit back to a collider. All of them share one result, so each hit shortens the ray
      // for the children after it.
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* part = compound->getChildShape(i);
        const btTransform partPose = pose * compound->getChildTransform(i);
        if (part->getShapeType() == BOX_SHAPE_PROXYTYPE) {
          Box(obj, part, partPose, i);
          continue;
        }
        ChildRay child(result, i);
        btCollisionWorld::rayTestSingle(fromPose, toPose, obj, part, partPose, child);
      }
    } else {
      btCollisionWorld::rayTestSingle(fromPose, toPose, obj, shape, pose, result);
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at fraction zero, so the remaining objects need no test.
    if (result.m_closestHitFraction == btScalar(0)) return false;
    // Bullet's own walk hands out the same object without const.
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The callback's own needsCollision decides, so this walk also serves callbacks that use
    // something other than QueryFilter.
    if (result.needsCollision(obj->getBroadphaseHandle())) Narrow(obj);
    return true;
  }
};

void RayTest(WorldImpl& w, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
  RayWalk walk(from, to, cb);
  w.broadphase.rayTest(from, to, walk);
}

// Everything whose box meets the query box and that the filter may accept.
struct BoxCollect final : btBroadphaseAabbCallback {
  const QueryFilter* filter = nullptr;
  std::vector<btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    if (filter->MayAccept(proxy))
      out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Whether the segment from -> to meets the box lo..hi (the broadphase's own test per leaf).
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& lo,
                     const btVector3& hi) {
  // The range starts as the segment itself, 0..1, so a segment that begins inside the box counts
  // as meeting it. From x = 0 to x = 10 against a box at 12..14, enter becomes 1.2, which is past
  // leave at 1, and the box is skipped.
  btScalar enter = 0, leave = 1;
  const btVector3 d = to - from;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    btScalar a = (lo[i] - from[i]) / d[i], b = (hi[i] - from[i]) / d[i];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  return true;
}

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 point, normal;
  explicit ClosestSweep(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Colliders the sphere already overlaps at the start are not hits.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    Collider* c = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    // Shortens the sweep as ClosestRay shortens a ray, so the last accepted result is the nearest
    // one.
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    point = r.m_hitPointLocal;  // Bullet reports it in world space despite the name
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct AabbCollect final : btBroadphaseAabbCallback {
  std::vector<PhysicsActor*>* out;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (auto* a = static_cast<PhysicsActor*>(obj->getUserPointer())) out->push_back(a);
    return true;
  }
};

bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
  return false;
}

// Collects colliders overlapping the sphere; stops at the first when `first` is set.
void Overlap(const Vector3& center, float radius, uint32_t mask, QueryTriggerInteraction triggers,
             bool first, std::vector<Collider*>& out) {
  // Written this way round so that a NaN radius is refused along with a negative one. Zero is
  // allowed and finds the colliders whose closest point is the centre itself.
  if (!(radius >= 0)) return;
  WorldImpl& w = World();
  w.Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  static thread_local std::vector<PhysicsActor*> candidates;
  candidates.clear();
  if (candidates.capacity() < 512) candidates.reserve(512);  // a crowded spot, from the first query
  AabbCollect cb;
  cb.out = &candidates;
  btVector3 r(radius, radius, radius);
  // The broadphase compares boxes only, so this gives a superset: actors whose bounds meet the
  // cube around the sphere. The filter and the true distance are applied below.
  w.broadphase.aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
  float r2 = radius * radius;
  for (PhysicsActor* a : candidates)
    for (Collider* c : a->colliders) {
      if (!filter.Accepts(c)) continue;
      // Compares squared lengths to avoid a root. With radius 2, a closest point at offset (1.5,
      // 1.5, 0) is inside the cube but gives 4.5 against 4 and is left out, while exactly 4 counts
      // as touching.
      if ((c->ClosestPoint(center) - center).sqrMagnitude() > r2) continue;
      out.push_back(c);
      if (first) return;
    }
}

}  // namespace

Vector3 Physics::gravity() { return World().gravity; }
void Physics::gravity(const Vector3& value) { World().SetGravity(value); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::queriesHitTriggers(bool value) { World().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision"))
    return;
  uint32_t* m = World().collidesWith;
  if (ignore) {
    // Each pair is stored twice, and both bits have to change together to keep the matrix
    // symmetric. Ignoring layers 3 and 5 clears bit 5 of m[3] and bit 3 of m[5].
    m[layer1] &= ~(1u << layer2);
    m[layer2] &= ~(1u << layer1);
  } else {
    m[layer1] |= 1u << layer2;
    m[layer2] |= 1u << layer1;
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1, "GetIgnoreLayerCollision") ||
      !ValidLayer(layer2, "GetIgnoreLayerCollision"))
    return false;
  // A clear bit means the pair is ignored. A layer out of range has already been logged and
  // answered with false.
  return !(World().collidesWith[layer1] & (1u << layer2));
}

void Physics::SyncTransforms() {
  WorldImpl& w = World();
  // The first flush gives new colliders and bodies their actors, so that PushTransforms can see
  // them. Pushing may in turn mark shapes for rebuilding after a change of scale or parent, and
  // the second flush carries that out.
  w.Flush();
  w.PushTransforms();
  w.Flush();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir = direction.normalized();
  // Refuses a zero direction as well as a zero, negative or NaN distance. The hit argument is
  // written only on success, so after a miss the caller's old values are still there.
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  WorldImpl& w = World();
  w.Flush();
  float length = QueryLength(w, origin, maxDistance);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestRay cb(MakeFilter(layerMask, triggers));
  RayTest(w, from, to, cb);
  if (!cb.collider) return false;
  // The fraction is relative to the segment actually cast, so it is scaled by length and not by
  // maxDistance, which may be infinite. A fraction of 0.4 on a length of 50 gives 20.
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal).normalized();
  hit.collider = cb.collider;
  return true;
}

uint32_t Physics::RaycastGroup(const RayProbe* rays, int count, RaycastHit* hits,
                               uint32_t layerMask, QueryTriggerInteraction triggers) {
  // The result has one bit per ray, so rays beyond the 32nd are not cast. If rays 0 and 2 hit, the
  // result is 5.
  count = std::clamp(count, 0, 32);
  uint32_t result = 0;
  struct Segment {
    Vector3 dir;
    float length;
    btVector3 from, to;
  };
  Segment segments[32];
  bool any = false;
  // Starts as an inside-out box, so the first end point sets both corners and later ones only
  // widen it.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < count; ++i) {
    const RayProbe& r = rays[i];
    Segment& s = segments[i];
    s.dir = r.direction.normalized();
    // A length of zero marks a ray that the second loop must skip, either because it is invalid or
    // because it has already been answered.
    s.length = 0.f;
    if (s.dir.sqrMagnitude() == 0 || !(r.maxDistance > 0)) continue;
    if (!std::isfinite(r.maxDistance)) {
      // An unbounded ray would stretch the shared box over the whole world and spoil it for the
      // others, so it is cast on its own right away.
      if (Raycast(r.origin, r.direction, hits[i], r.maxDistance, layerMask, triggers))
        result |= 1u << i;
      continue;
    }
    s.length = r.maxDistance;
    s.from = ToBt(r.origin);
    s.to = ToBt(r.origin + s.dir * s.length);
    lo.setMin(s.from);
    lo.setMin(s.to);
    hi.setMax(s.from);
    hi.setMax(s.to);
    any = true;
  }
  if (!any) return result;
  WorldImpl& w = World();
  w.Flush();
  const QueryFilter filter = MakeFilter(layerMask, triggers);
  // Main thread only, like every query.
  static std::vector<btCollisionObject*> near;
  near.clear();
  BoxCollect collect;
  collect.filter = &filter;
  collect.out = &near;
  w.broadphase.aabbTest(lo, hi, collect);
  for (int i = 0; i < count; ++i) {
    const Segment& s = segments[i];
    if (s.length <= 0.f) continue;
    ClosestRay cb(filter);
    RayWalk walk(s.from, s.to, cb);
    for (btCollisionObject* obj : near) {
      if (cb.m_closestHitFraction == btScalar(0)) break;
      const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
      // The shared box may hold objects that are nowhere near this ray, so its own segment is
      // checked against the object's bounds before the costlier shape test. The layer filter was
      // already applied during collection.
      if (!SegmentMeetsBox(s.from, s.to, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      walk.Narrow(obj);
    }
    if (!cb.collider) continue;
    RaycastHit& hit = hits[i];
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * s.length;
    hit.point = rays[i].origin + s.dir * hit.distance;
    hit.normal = FromBt(cb.normal).normalized();
    hit.collider = cb.collider;
    result |= 1u << i;
  }
  return result;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  RaycastNonAlloc(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
  results.clear();
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return 0;
  WorldImpl& w = World();
  w.Flush();
  float length = QueryLength(w, origin, maxDistance);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  // Main thread only, like every query: one scratch list serves them all.
  static std::vector<AllRays::Hit> scratch;
  AllRays cb(MakeFilter(layerMask, triggers), scratch);
  RayTest(w, from, to, cb);
  // Sorting comes before the duplicate check below, so the first entry met for a collider is its
  // nearest. One reported at 0.2 and again at 0.6 keeps only the hit at 0.2.
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
  for (const AllRays::Hit& h : cb.hits) {
    if (std::any_of(results.begin(), results.end(),
                    [&](const RaycastHit& o) { return o.collider == h.collider; }))
      continue;
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(h.normal).normalized();
    hit.collider = h.collider;
    results.push_back(hit);
  }
  return static_cast<int>(results.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
  Vector3 dir = direction.normalized();
  // A zero radius is refused here, unlike in the overlap queries; a ray covers that case.
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  WorldImpl& w = World();
  w.Flush();
  float length = QueryLength(w, origin, maxDistance);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  ClosestSweep cb(MakeFilter(layerMask, triggers));
  w.world.convexSweepTest(&sphere, from, to, cb, 0.f);
  if (!cb.collider) return false;
  // The fraction measures the path of the sphere's centre, so the distance is generally not that
  // from the origin to hit.point, which lies on the touched surface.
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
  hit.point = FromBt(cb.point);
  hit.normal = FromBt(cb.normal).normalized();
  hit.collider = cb.collider;
  return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  Overlap(center, radius, layerMask, triggers, false, out);
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::vector<Collider*>& results, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
  results.clear();
  Overlap(center, radius, layerMask, triggers, false, results);
  return static_cast<int>(results.size());
}

bool Physics::CheckSphere(const Vector3& center, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
  // The list is kept between calls, so a repeated check reuses its storage. Overlap is told to
  // stop at the first match, since only the yes or no matters.
  static thread_local std::vector<Collider*> found;
  found.clear();
  Overlap(center, radius, layerMask, triggers, true, found);
  return !found.empty();
}

namespace detail {

// Gives code that has only a Bullet world and its own callback the same walk as the queries above.
// It does not flush, so the caller sees the world as it stands.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  RayWalk walk(from, to, result);
  world.getBroadphase()->rayTest(from, to, walk);
}

}  // namespace detail

}  // namespace sc
