/*
 * Registers the mesh built from the tagged geometry under one object in NavWorld, keyed by the
 * object's id; the surface holds no mesh itself, so removal and the data check go through that id
 * too.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/navigation/detail/NavWorld.h"

namespace sc {

bool NavMeshSurface::BuildNavMesh() {
  std::vector<NavMeshBuildSource> sources;
  NavMeshSourceTag::CollectFromTree(*transform(), sources);
  detail::NavBuildResult result = detail::BuildTiledNavMesh(settings, sources);
  if (!result.mesh) {
    Log::Error("NavMeshSurface on '" + name() + "': " + result.error +
               "; the surface keeps its previous mesh");
    return false;
  }
  detail::NavWorld::Get().SetSurfaceMesh(id(), std::move(result.mesh));
  return true;
}

void NavMeshSurface::RemoveData() { detail::NavWorld::Get().RemoveSurfaceMesh(id()); }

bool NavMeshSurface::hasData() const { return detail::NavWorld::Get().HasSurfaceMesh(id()); }

// OnDestroy may repeat this removal; NavWorld returns early when the id has no entry.
void NavMeshSurface::OnDisable() { RemoveData(); }

void NavMeshSurface::OnDestroy() { RemoveData(); }

}  // namespace sc
