// Contact and trigger events: the touching pairs of each step diffed against the previous step.
#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc::detail {
namespace {

using A = PhysicsAccess;

uint64_t PairKey(const Collider* a, const Collider* b) {
  uint64_t ia = a->id().index, ib = b->id().index;
  return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

Vector3 VelocityOf(Collider* c) {
  Rigidbody* b = c ? A::attachedBody(*c).get() : nullptr;
  if (!b) return Vector3::zero();
  // Kinematic bodies move by their poses; Bullet derived this step's velocity from them.
  if (b->isKinematic()) return b->velocity();
  return A::lastVelocity(*b);
}

// Ends a pair: both colliders count one contact fewer, and the exit event is returned.
ContactEvent EndPair(const PairRecord& r) {
  --A::contactPairs(*r.a);
  --A::contactPairs(*r.b);
  ContactEvent e;
  e.kind = r.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit;
  e.a = r.a;
  e.b = r.b;
  e.velocityA = VelocityOf(r.a);
  e.velocityB = VelocityOf(r.b);
  return e;
}

void Collect(GameObject* go, std::vector<Ref<Behaviour>>& out) {
  for (const auto& comp : go->components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
}

}  // namespace

void ContactTracker::Scan(WorldImpl& w) {
  current_.clear();
  events_.clear();
  points_.clear();
  btCollisionDispatcher& d = w.dispatcher;
  const int manifolds = d.getNumManifolds();
  // At most one record per manifold; room to spare, since the two lists take turns and a busy
  // moment would otherwise grow each of them in play.
  if (current_.capacity() < static_cast<size_t>(manifolds))
    current_.reserve(static_cast<size_t>(manifolds) * 2 + 256);
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    auto* a0 = static_cast<PhysicsActor*>(m->getBody0()->getUserPointer());
    auto* a1 = static_cast<PhysicsActor*>(m->getBody1()->getUserPointer());
    // Bullet keeps the manifolds of pairs it skipped this step; the same rule drops them here.
    if (!a0 || !a1 || !w.Interacts(*a0, *a1)) continue;
    const btManifoldPoint& p = m->getContactPoint(0);
    Collider* c0 = a0->ColliderAt(p.m_index0);
    Collider* c1 = a1->ColliderAt(p.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    PairRecord r;
    r.key = PairKey(c0, c1);
    r.a = c0;
    r.b = c1;
    r.manifold = m;
    r.trigger = c0->isTrigger() || c1->isTrigger();
    current_.push_back(r);
  }
  std::sort(current_.begin(), current_.end(),
            [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
  current_.erase(
      std::unique(current_.begin(), current_.end(),
                  [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
      current_.end());

  auto exit = [&](const PairRecord& r) { events_.push_back(EndPair(r)); };
  auto enter = [&](const PairRecord& r) {
    ++A::contactPairs(*r.a);
    ++A::contactPairs(*r.b);
    ContactEvent e;
    e.kind = r.trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter;
    e.a = r.a;
    e.b = r.b;
    e.velocityA = VelocityOf(r.a);
    e.velocityB = VelocityOf(r.b);
    if (!r.trigger) {
      e.first = static_cast<uint32_t>(points_.size());
      for (int k = 0; k < r.manifold->getNumContacts(); ++k) {
        const btManifoldPoint& p = r.manifold->getContactPoint(k);
        RawContact c;
        c.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        c.normal = FromBt(p.m_normalWorldOnB);  // on body1 (b), pointing towards body0 (a)
        c.separation = p.getDistance();
        points_.push_back(c);
      }
      e.count = static_cast<uint32_t>(points_.size()) - e.first;
    }
    events_.push_back(e);
  };

  // Both lists are sorted by key: one merge finds the pairs that ended and the new ones.
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      exit(previous_[i++]);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      enter(current_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  for (PairRecord& r : current_) r.manifold = nullptr;
  previous_.swap(current_);
}

void ContactTracker::Deliver() {
  // Exits before enters: a behaviour whose contact moved from one collider to another in
  // one step hears of the end first.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < events_.size(); ++i) {
      const ContactEvent& e = events_[i];
      bool isExit = e.kind == ContactEvent::TriggerExit || e.kind == ContactEvent::CollisionExit;
      if (isExit == (pass == 0)) Emit(e);
    }
  events_.clear();
}

void ContactTracker::RemoveCollider(Collider* c) {
  if (A::contactPairs(*c) == 0) return;
  // An exit hook may take more colliders out of the world, which comes back here: each call
  // owns the tail of the shared list it appended, so the list is reused from step to step.
  const size_t first = removing_.size();
  auto end = std::remove_if(previous_.begin(), previous_.end(), [&](const PairRecord& r) {
    if (r.a != c && r.b != c) return false;
    removing_.push_back(EndPair(r));
    return true;
  });
  previous_.erase(end, previous_.end());
  const size_t last = removing_.size();
  // (A hook that clears the world empties the list as well.)
  for (size_t i = first; i < last && i < removing_.size(); ++i) {
    const ContactEvent e = removing_[i];  // a nested call may move the list
    Emit(e);
  }
  if (removing_.size() > first) removing_.resize(first);
}

void ContactTracker::Clear() {
  previous_.clear();
  removing_.clear();
  current_.clear();
  events_.clear();
  points_.clear();
}

void ContactTracker::Emit(const ContactEvent& e) {
  bool isEnter = e.kind == ContactEvent::TriggerEnter || e.kind == ContactEvent::CollisionEnter;
  if (isEnter) {
    // A hook earlier in this step may have taken one side out of the world (its exit ran).
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || !A::inWorld(*a) || !A::inWorld(*b) || !a->isActiveAndEnabled() ||
        !b->isActiveAndEnabled())
      return;
  }
  ++depth_;
  if (receivers_.size() < static_cast<size_t>(depth_)) {
    receivers_.resize(depth_);
    collisions_.resize(depth_);
  }
  DeliverSide(e, true);
  DeliverSide(e, false);
  --depth_;
}

void ContactTracker::DeliverSide(const ContactEvent& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).get();
  Collider* other = (sideA ? e.b : e.a).get();
  if (!self || !other) return;
  const size_t slot = static_cast<size_t>(depth_ - 1);
  std::vector<Ref<Behaviour>>& list = receivers_[slot];
  list.clear();
  GameObject* go = self->gameObject();
  Collect(go, list);
  Rigidbody* body = A::attachedBody(*self).get();
  if (body && body->gameObject() != go) Collect(body->gameObject(), list);
  bool isEnter = e.kind == ContactEvent::TriggerEnter || e.kind == ContactEvent::CollisionEnter;

  if (e.kind == ContactEvent::TriggerEnter || e.kind == ContactEvent::TriggerExit) {
    for (size_t i = 0; i < list.size(); ++i) {
      Behaviour* b = list[i].get();
      Collider* o = (sideA ? e.b : e.a).get();
      if (!b || !o) continue;
      if (isEnter && !b->gameObject()->activeInHierarchy()) continue;
      if (isEnter)
        Guarded(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*o); });
      else
        Guarded(b, "OnTriggerExit", [&] { b->OnTriggerExit(*o); });
    }
    return;
  }

  Collision& col = collisions_[slot];
  col.collider = other;
  col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  col.contacts.clear();
  for (uint32_t k = e.first; k < e.first + e.count; ++k) {
    const RawContact& rc = points_[k];
    ContactPoint cp;
    cp.point = rc.point;
    cp.normal = sideA ? rc.normal : -rc.normal;
    cp.thisCollider = self;
    cp.otherCollider = other;
    cp.separation = rc.separation;
    col.contacts.push_back(cp);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i].get();
    if (!b || !(sideA ? e.b : e.a).get()) continue;
    if (isEnter && !b->gameObject()->activeInHierarchy()) continue;
    if (isEnter)
      Guarded(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(col); });
    else
      Guarded(b, "OnCollisionExit", [&] { b->OnCollisionExit(col); });
  }
}

}  // namespace sc::detail
