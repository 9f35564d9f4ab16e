/*
 * Keeps the registered navigation meshes and runs the crowd that moves agents over the active one.
 * The entries work as a stack whose last element is active; when it changes, ActiveChanged drops
 * the query and the crowd, which point into the old mesh, and places the registered agents again.
 * An agent is tied to the crowd by crowdIndex_, which is -1 while it is off the mesh and may
 * change whenever the crowd is rebuilt. Each frame Animate handles transforms moved by game code,
 * passes on parameters, steps the crowd and lets AfterStep write the results back.
 */
#include "engine/navigation/detail/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/DetourAllocator.h"
#include "engine/navigation/NavMeshAgent.h"

namespace sc::detail {

namespace {

// Size of the search node pool. A search that uses it up ends with a partial path.
constexpr int kQueryNodes = 8192;
constexpr int kInitialCapacity = 64;
constexpr int kMaxCapacity = 4096;
constexpr float kMinCrowdRadius = 2.0f;
// Distance at which an agent without a stopping distance counts as arrived.
constexpr float kArrivalEpsilon = 0.05f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// True while the crowd is still working out a path, when its corners do not yet lead to the new
// target.
bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Path length to the goal from the crowd's steering corners; infinity when the goal lies
// beyond the corners the crowd looked ahead to.
float VisibleGoalDistance(const dtCrowdAgent& ca) {
  // Zero also reads as having arrived, so callers look at the target state before they trust this
  // distance.
  if (ca.ncorners == 0) return 0;
  if (!(ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END)) return kInfinity;
  float d = dtVdist(ca.npos, &ca.cornerVerts[0]);
  for (int i = 1; i < ca.ncorners; ++i)
    d += dtVdist(&ca.cornerVerts[(i - 1) * 3], &ca.cornerVerts[i * 3]);
  return d;
}

// Half sizes of the box searched for a polygon around an agent: a radius of 0.5 gives 1 m to each
// side, a radius of 0.8 gives 1.6 m.
void PlacementExtents(const NavMeshAgent& a, float* ext) {
  ext[0] = ext[2] = std::max(1.0f, a.radius * 2);
  ext[1] = std::max(2.0f, a.height);
}

std::string Describe(const Vector3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

}  // namespace

NavWorld& NavWorld::Get() {
  // The initialiser of the static runs once, on first use, so the system and the scene listener
  // are registered a single time.
  static NavWorld* world = [] {
    InstallDetourAllocator();
    auto* w = new NavWorld();  // lives as long as the engine's system list
    Engine::AddSystem(w);
    SceneManager::AddSceneLoadedListener([w](Scene& scene) { w->OnSceneLoaded(scene); });
    return w;
  }();
  return *world;
}

// ---- meshes ----

void NavWorld::SetSceneMesh(NavMeshPtr mesh, const Scene* scene) {
  // Entries without a surface id are scene meshes, and at most one is kept. Surface meshes stay,
  // but the new scene mesh goes on top of them and becomes active.
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.surface; }),
      entries_.end());
  entries_.push_back(Entry{std::move(mesh), scene, {}});
  ActiveChanged();
}

void NavWorld::SetSurfaceMesh(ObjectId surface, NavMeshPtr mesh) {
  // Erasing may free the mesh that query_ and crowd_ still point to, so ActiveChanged has to run
  // before either is used again. Pushing at the end also brings a rebuilt surface back to the top.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.surface == surface; }),
                 entries_.end());
  entries_.push_back(Entry{std::move(mesh), nullptr, surface});
  ActiveChanged();
}

void NavWorld::RemoveSurfaceMesh(ObjectId surface) {
  if (!HasSurfaceMesh(surface)) return;
  // Read before the erase, while back() is still the old active entry; the early return above
  // ensures there is one. Removing a mesh further down leaves the running crowd undisturbed.
  const bool wasActive = entries_.back().surface == surface;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.surface == surface; }),
                 entries_.end());
  if (wasActive) ActiveChanged();
}

bool NavWorld::HasSurfaceMesh(ObjectId surface) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.surface == surface; });
}

void NavWorld::ClearMeshes() {
  if (entries_.empty()) return;
  entries_.clear();
  ActiveChanged();
}

void NavWorld::OnSceneLoaded(const Scene& active) {
  // Surface entries have a null scene and so do not go stale here; the surface removes them
  // itself.
  auto stale = [&](const Entry& e) { return e.scene && e.scene != &active; };
  if (std::none_of(entries_.begin(), entries_.end(), stale)) return;
  const bool activeStale = stale(entries_.back());
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), stale), entries_.end());
  if (activeStale) ActiveChanged();
}

// Costs are copied into the filter, so one filled earlier keeps its old costs until it is filled
// again. RefreshCosts does that for the crowd's slots.
void NavWorld::FillFilter(dtQueryFilter& filter, int areaMask) const {
  filter.setIncludeFlags(MaskFlags(areaMask));
  filter.setExcludeFlags(0);
  for (int a = 0; a < NavMesh::kMaxAreas; ++a) filter.setAreaCost(a, NavMesh::GetAreaCost(a));
}

void NavWorld::RefreshCosts() {
  if (!crowd_) return;
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    FillFilter(*crowd_->getEditableFilter(static_cast<int>(i)), filterMasks_[i]);
}

void NavWorld::ActiveChanged() {
  // The indices must be cleared before the crowd goes: RebuildCrowd reads the position of each
  // agent whose index is still set, and crowd_ is null by then.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  crowd_.reset();
  query_.reset();
  capacity_ = 0;
  if (entries_.empty()) return;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(entries_.back().mesh.get(), kQueryNodes))) {
    Log::Error("NavMesh: could not set up queries on the navigation mesh");
    query_.reset();
    return;
  }
  // Doubles from 64 until the agents fit, so 100 agents get 128 places, up to the limit of 4096.
  int capacity = kInitialCapacity;
  while (capacity < static_cast<int>(agents_.size()) && capacity < kMaxCapacity) capacity *= 2;
  float radius = kMinCrowdRadius;
  for (NavMeshAgent* a : agents_) radius = std::max(radius, a->radius);
  RebuildCrowd(capacity, radius);
  // Agents that were off the old mesh get a new chance here too. Those that still want a path have
  // it requested again by PlaceAgent.
  for (NavMeshAgent* a : agents_) {
    Vector3 p = a->transform()->position();
    PlaceAgent(*a, &p.x);
  }
}

// Replaces the crowd on the same mesh, since its capacity and largest radius are fixed at init.
// Agents in the crowd are carried over by position and lose their velocity; on failure crowd_ is
// null and they stay off the mesh, so callers must test crowd_ afterwards.
void NavWorld::RebuildCrowd(int capacity, float maxRadius) {
  struct Saved {
    NavMeshAgent* agent;
    Vector3 position;
  };
  std::vector<Saved> saved;
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) {
      // Copied out before the old crowd is freed. The crowd's position is used because the
      // transform does not follow it when updatePosition is off.
      saved.push_back({a, V(crowd_->getAgent(a->crowdIndex_)->npos)});
      a->crowdIndex_ = -1;
    }
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, maxRadius, entries_.back().mesh.get())) {
    Log::Error("NavMesh: could not set up a crowd of " + std::to_string(capacity) + " agents");
    crowd_.reset();
    capacity_ = 0;
    return;
  }
  capacity_ = capacity;
  crowdRadius_ = maxRadius;
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  filterMasks_.clear();
  // Claims slot 0 for the all-areas mask, which FilterSlot falls back on when the slots run out.
  FilterSlot(NavMesh::AllAreas);
  for (const Saved& s : saved) PlaceAgent(*s.agent, &s.position.x);
}

// Agents with equal masks share a slot. Slots are not released one by one; the list starts afresh
// when the crowd is rebuilt.
int NavWorld::FilterSlot(int areaMask) {
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    if (filterMasks_[i] == areaMask) return static_cast<int>(i);
  if (static_cast<int>(filterMasks_.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    Log::Error("NavMeshAgent: more than 16 different area masks in use; using all areas for mask " +
               std::to_string(areaMask));
    return 0;
  }
  filterMasks_.push_back(areaMask);
  const int slot = static_cast<int>(filterMasks_.size()) - 1;
  FillFilter(*crowd_->getEditableFilter(slot), areaMask);
  return slot;
}

// ---- agents ----

void NavWorld::AddAgent(NavMeshAgent& agent) {
  if (agent.registered_) return;
  agent.registered_ = true;
  agents_.push_back(&agent);
  // Without a crowd the agent just stays registered, and ActiveChanged places it once a mesh
  // arrives.
  if (!crowd_) return;
  Vector3 p = agent.transform()->position();
  PlaceAgent(agent, &p.x);
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
  if (!agent.registered_) return;
  TakeOutOfCrowd(agent);
  agent.registered_ = false;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavWorld::TakeOutOfCrowd(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

// Adds an agent to the crowd at the mesh point nearest to position. Its crowdIndex_ must be -1 on
// entry, otherwise its old place in the crowd would be left behind. A false result leaves it
// registered but off the mesh.
bool NavWorld::PlaceAgent(NavMeshAgent& agent, const float* position) {
  if (!crowd_ || !query_) return false;
  dtQueryFilter filter;
  FillFilter(filter, agent.areaMask);
  float ext[3];
  PlacementExtents(agent, ext);
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(position, ext, &filter, &ref, nearest);
  // A zero reference means the search box holds no polygon the agent's area mask allows.
  if (!ref) {
    Log::Warning("NavMeshAgent on '" + agent.name() + "': no navigation mesh near " +
                 Describe(V(position)) + "; the agent stays off the mesh");
    return false;
  }
  int active = 0;
  for (NavMeshAgent* a : agents_) active += a->crowdIndex_ >= 0;
  const bool full = active >= capacity_;
  if (full || agent.radius > crowdRadius_) {
    if (full && capacity_ >= kMaxCapacity) {
      Log::Error("NavMeshAgent on '" + agent.name() + "': the crowd is full (" +
                 std::to_string(kMaxCapacity) + " agents); the agent stays off the mesh");
      return false;
    }
    // A full crowd of 64 grows to 128, while one that is merely too narrow keeps its capacity.
    // This agent still has index -1, so the rebuild does not carry it over and it is added below.
    RebuildCrowd(full ? capacity_ * 2 : capacity_, std::max(crowdRadius_, agent.radius));
    if (!crowd_) return false;
  }
  dtCrowdAgentParams params{};
  params.radius = agent.radius;
  params.height = agent.height;
  params.maxAcceleration = agent.acceleration;
  params.maxSpeed = agent.speed;
  params.collisionQueryRange = agent.radius * 12.0f;
  params.pathOptimizationRange = agent.radius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = 0;
  // Looked up after a possible rebuild, which renumbers the slots.
  params.queryFilterType = static_cast<unsigned char>(FilterSlot(agent.areaMask));
  params.userData = &agent;
  const int idx = crowd_->addAgent(nearest, &params);
  if (idx < 0) {
    Log::Error("NavMeshAgent on '" + agent.name() + "': the crowd refused the agent");
    return false;
  }
  agent.crowdIndex_ = idx;
  // Stays false until AfterStep has written the transform, so Animate does not mistake the
  // placement for a move by game code.
  agent.wrote_ = false;
  // Resumes a destination that outlived the previous crowd, and gives it up if this mesh has no
  // polygon near it.
  if (agent.wantsPath_ && !RequestDestination(agent, &agent.destination_.x))
    agent.wantsPath_ = false;
  return true;
}

const dtCrowdAgent* NavWorld::CrowdAgent(const NavMeshAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !crowd_) return nullptr;
  return crowd_->getAgent(agent.crowdIndex_);
}

// Sends the agent to the mesh point nearest to target. The agent's state changes only once the
// crowd accepts the request, so a refused target leaves the previous destination in place.
// destination_ then holds the snapped point, not the one asked for.
bool NavWorld::RequestDestination(NavMeshAgent& agent, const float* target) {
  if (agent.crowdIndex_ < 0 || !crowd_) return false;
  const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
  const float ext[3] = {std::max(2.0f, agent.radius * 4), std::max(4.0f, agent.height * 2),
                        std::max(2.0f, agent.radius * 4)};
  dtPolyRef ref = 0;
  float nearest[3];
  crowd_->getNavMeshQuery()->findNearestPoly(
      target, ext, crowd_->getFilter(ca->params.queryFilterType), &ref, nearest);
  if (!ref || !crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest)) return false;
  agent.destination_ = V(nearest);
  agent.wantsPath_ = true;
  agent.arrived_ = false;
  return true;
}

void NavWorld::ResetDestination(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) crowd_->resetMoveTarget(agent.crowdIndex_);
  agent.wantsPath_ = false;
  agent.arrived_ = false;
}

bool NavWorld::WarpAgent(NavMeshAgent& agent, const float* position) {
  if (!agent.registered_ || !crowd_ || !query_) return false;
  dtQueryFilter filter;
  FillFilter(filter, agent.areaMask);
  float ext[3];
  PlacementExtents(agent, ext);
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(position, ext, &filter, &ref, nearest);
  // The target is checked before the agent leaves the crowd, so a warp to a place without mesh
  // leaves it where it was.
  if (!ref) return false;
  TakeOutOfCrowd(agent);
  // Cleared before PlaceAgent, which would otherwise request the old destination again.
  agent.wantsPath_ = false;
  agent.arrived_ = false;
  if (!PlaceAgent(agent, nearest)) return false;
  if (agent.updatePosition) agent.transform()->position(V(nearest));
  return true;
}

float NavWorld::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ca = CrowdAgent(agent);
  if (!ca) return 0;
  // AfterStep has reset the crowd's target on arrival, so the straight line to the stored
  // destination is all that remains to measure.
  if (agent.arrived_) return Vector3::Distance(V(ca->npos), agent.destination_);
  if (!agent.wantsPath_) return 0;
  if (Pending(ca->targetState)) return kInfinity;
  const float visible = VisibleGoalDistance(*ca);
  if (visible < kInfinity) return visible;
  // The crowd looks only a few corners ahead. For a goal beyond them the whole corridor is
  // straightened, up to 256 corners, and its legs are added up.
  constexpr int kMaxCorners = 256;
  float verts[kMaxCorners * 3];
  int n = 0;
  crowd_->getNavMeshQuery()->findStraightPath(ca->npos, ca->corridor.getTarget(),
                                              ca->corridor.getPath(), ca->corridor.getPathCount(),
                                              verts, nullptr, nullptr, &n, kMaxCorners);
  if (n == 0) return kInfinity;
  float d = dtVdist(ca->npos, verts);
  for (int i = 1; i < n; ++i) d += dtVdist(&verts[(i - 1) * 3], &verts[i * 3]);
  return d;
}

// Copies the agent's public settings to the crowd before each step, so changes made by game code
// take effect in the same frame. The agent must have a valid crowdIndex_.
void NavWorld::ApplyParams(NavMeshAgent& agent) {
  const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
  dtCrowdAgentParams params = ca->params;
  float maxSpeed = agent.isStopped_ ? 0.0f : std::max(0.0f, agent.speed);
  if (agent.autoBraking && agent.wantsPath_ && ca->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // The speed from which the agent's deceleration stops it right at the stopping distance.
    const float left = VisibleGoalDistance(*ca) - agent.stoppingDistance;
    // Braking follows v = sqrt(2 * a * d): with an acceleration of 8 and 1 m left the limit is 4
    // m/s. Inside the stopping distance it is 0, and a goal out of sight sets no limit.
    if (left < kInfinity)
      maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * agent.acceleration * std::max(0.0f, left)));
  }
  params.maxSpeed = maxSpeed;
  params.maxAcceleration = std::max(0.0f, agent.acceleration);
  params.radius = agent.radius;
  params.height = agent.height;
  params.collisionQueryRange = agent.radius * 12.0f;
  params.pathOptimizationRange = agent.radius * 30.0f;
  params.queryFilterType = static_cast<unsigned char>(FilterSlot(agent.areaMask));
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavWorld::AfterStep(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
  if (agent.wantsPath_) {
    if (ca->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      agent.wantsPath_ = false;
    } else if (ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
               VisibleGoalDistance(*ca) <= std::max(agent.stoppingDistance, kArrivalEpsilon)) {
      // The crowd drops its target, while arrived_ lets RemainingDistance go on reporting the
      // distance to the goal.
      crowd_->resetMoveTarget(agent.crowdIndex_);
      agent.wantsPath_ = false;
      agent.arrived_ = true;
    }
  }
  // One transform write per frame: each write walks the transform's hierarchy.
  Transform* t = agent.transform();
  Vector3 position = t->position();
  Quaternion rotation = t->rotation();
  bool moved = false;
  if (agent.updatePosition) {
    const Vector3 p = V(ca->npos);
    // Squared, so moves of up to 0.01 mm cause no write.
    if ((p - position).sqrMagnitude() > 1e-10f) {
      position = p;
      moved = true;
    }
  }
  if (agent.updateRotation) {
    const Vector3 flat(ca->vel[0], 0, ca->vel[2]);
    // Below 0.01 m/s the velocity gives no dependable heading, so the agent keeps its rotation.
    if (flat.sqrMagnitude() > 1e-4f) {
      const Quaternion turned = Quaternion::RotateTowards(rotation, Quaternion::LookRotation(flat),
                                                          agent.angularSpeed * dt);
      if (Quaternion::Dot(turned, rotation) < 1.0f - 1e-9f) {
        rotation = turned;
        moved = true;
      }
    }
  }
  if (moved) t->SetPositionAndRotation(position, rotation);
  // Recorded after the write, even when nothing moved, so Animate compares against the transform
  // as this step left it. With updatePosition off the game may move the transform freely without
  // causing a teleport.
  agent.wrote_ = agent.updatePosition;
  agent.lastWritten_ = t->position();
  agent.writtenStamp_ = t->changeStamp();
}

void NavWorld::Animate() {
  if (!crowd_ || agents_.empty()) return;
  const float dt = Time::deltaTime();
  // While time stands still neither the crowd nor the transforms are touched.
  if (dt <= 0) return;
  float radius = crowdRadius_;
  // An agent's radius may have grown since the crowd was set up, and the crowd cannot take a
  // larger one without a rebuild.
  for (NavMeshAgent* a : agents_) radius = std::max(radius, a->radius);
  if (radius > crowdRadius_) RebuildCrowd(capacity_, radius);
  if (!crowd_) return;

  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    Transform* t = a->transform();
    // Game code moved the transform since our last write: teleport to the nearest mesh point.
    if (a->wrote_ && t->changeStamp() != a->writtenStamp_ &&
        (t->position() - a->lastWritten_).sqrMagnitude() > 1e-6f) {
      // Saved first because WarpAgent clears the path. If no mesh is near the new spot, the agent
      // keeps its place in the crowd and AfterStep moves the transform back there.
      const bool hadPath = a->wantsPath_;
      const Vector3 goal = a->destination_;
      const Vector3 p = t->position();
      if (WarpAgent(*a, &p.x) && hadPath) RequestDestination(*a, &goal.x);
      // The warp can take the agent out of the crowd and then fail to place it again.
      if (a->crowdIndex_ < 0) continue;
    }
    ApplyParams(*a);
  }
  // Runs once all parameters are set, and transforms are written only after the whole crowd has
  // moved.
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) AfterStep(*a, dt);
}

}  // namespace sc::detail
