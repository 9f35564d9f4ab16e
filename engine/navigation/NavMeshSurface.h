#pragma once
// A navigation mesh built from the geometry under one object (a race track, an arena). Its
// mesh becomes the one queries and agents use when built; disabling or destroying the
// surface removes it and hands back the previous mesh.
#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshTypes.h"

namespace sc {

class NavMeshSurface : public Behaviour {
  SC_OBJECT(NavMeshSurface, Behaviour)

  NavMeshBuildSettings settings;

  static void Reflect(Reflector<NavMeshSurface>& r) {
    r.Field("settings", &NavMeshSurface::settings)
        .Method("BuildNavMesh", &NavMeshSurface::BuildNavMeshMessage)
        .Method("RemoveData", &NavMeshSurface::RemoveData);
  }

  // Builds from the NavMeshSourceTags in this object's active sub-tree. On failure it logs an
  // error and keeps the surface's previous mesh.
  bool BuildNavMesh();
  void RemoveData();
  bool hasData() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildNavMeshMessage() { BuildNavMesh(); }
};

}  // namespace sc
