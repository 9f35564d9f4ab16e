#pragma once
// The navigation module's state: built meshes, the query and crowd of the active mesh, and
// the enabled agents. Internal: only the module's .cpp files include it (Detour types).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/navigation/detail/NavMeshBuilder.h"

namespace sc {
class NavMeshAgent;
class Scene;
}  // namespace sc

namespace sc::detail {

struct NavQueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

class NavWorld final : public EngineSystem {
 public:
  // The one world; registers itself with the engine on first use.
  static NavWorld& Get();

  // Before animators, so that they read this frame's agent velocities.
  int order() const override { return -100; }
  void Animate() override;
  void OnEngineReset() override { ClearMeshes(); }

  // ---- meshes ----
  // The scene mesh (built from `scene`), replacing the previous one and becoming active.
  void SetSceneMesh(NavMeshPtr mesh, const Scene* scene);
  void SetSurfaceMesh(ObjectId surface, NavMeshPtr mesh);
  void RemoveSurfaceMesh(ObjectId surface);
  bool HasSurfaceMesh(ObjectId surface) const;
  void ClearMeshes();
  // Drops the scene mesh when it was built from a scene other than `active`.
  void OnSceneLoaded(const Scene& active);
  // The query of the active mesh, or null when there is none.
  const dtNavMeshQuery* query() const { return query_.get(); }
  const dtNavMesh* activeMesh() const {
    return entries_.empty() ? nullptr : entries_.back().mesh.get();
  }
  void FillFilter(dtQueryFilter& filter, int areaMask) const;
  void RefreshCosts();

  // ---- agents ----
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  bool RequestDestination(NavMeshAgent& agent, const float* target);
  void ResetDestination(NavMeshAgent& agent);
  bool WarpAgent(NavMeshAgent& agent, const float* position);
  float RemainingDistance(const NavMeshAgent& agent) const;
  int crowdCapacity() const { return capacity_; }

 private:
  struct Entry {
    NavMeshPtr mesh;
    const Scene* scene = nullptr;  // set for the scene mesh
    ObjectId surface;              // set for a surface's mesh
  };

  NavWorld() = default;
  // The active mesh changed: new query, new crowd, agents placed again.
  void ActiveChanged();
  void RebuildCrowd(int capacity, float maxRadius);
  bool PlaceAgent(NavMeshAgent& agent, const float* position);
  void TakeOutOfCrowd(NavMeshAgent& agent);
  int FilterSlot(int areaMask);
  void ApplyParams(NavMeshAgent& agent);
  void AfterStep(NavMeshAgent& agent, float dt);

  std::vector<Entry> entries_;  // the last one is active
  std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int capacity_ = 0;
  float crowdRadius_ = 0;
  std::vector<NavMeshAgent*> agents_;  // enabled agents, on the mesh or not
  std::vector<int> filterMasks_;       // crowd filter slot -> area mask
};

}  // namespace sc::detail
