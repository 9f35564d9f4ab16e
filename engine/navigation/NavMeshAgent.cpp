/*
 * Passes an agent's requests to the NavWorld singleton and reads its state back from its Detour
 * crowd entry. Velocity, path state and simulated position are looked up on each call; without an
 * entry they fall back to zero, false and the transform's position.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/detail/NavWorld.h"

namespace sc {

namespace {
Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

void NavMeshAgent::OnEnable() {
  // Replaces any target left from an earlier enable.
  destination_ = transform()->position();
  detail::NavWorld::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  detail::NavWorld::Get().RemoveAgent(*this);
  // Cleared so that a re-enabled agent does not start out believing it still has a path or has
  // arrived.
  wantsPath_ = false;
  arrived_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isOnNavMesh()) {
    Log::Error("NavMeshAgent on '" + name() +
               "': SetDestination needs an enabled agent placed on a navigation mesh");
    return false;
  }
  return detail::NavWorld::Get().RequestDestination(*this, &target.x);
}

Vector3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ca = detail::NavWorld::Get().CrowdAgent(*this);
  return ca ? V(ca->vel) : Vector3::zero();
}

float NavMeshAgent::remainingDistance() const {
  return detail::NavWorld::Get().RemainingDistance(*this);
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ca = detail::NavWorld::Get().CrowdAgent(*this);
  // A valid crowd target is not enough: wantsPath_ must also still be set.
  return ca && wantsPath_ && ca->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ca = detail::NavWorld::Get().CrowdAgent(*this);
  if (!ca || !wantsPath_) return false;
  // Requested, queued and running searches all count as pending; a failed one is neither pending
  // nor a path.
  return ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 NavMeshAgent::nextPosition() const {
  const dtCrowdAgent* ca = detail::NavWorld::Get().CrowdAgent(*this);
  return ca ? V(ca->npos) : transform()->position();
}

bool NavMeshAgent::Warp(const Vector3& position) {
  return detail::NavWorld::Get().WarpAgent(*this, &position.x);
}

void NavMeshAgent::ResetPath() { detail::NavWorld::Get().ResetDestination(*this); }

}  // namespace sc
