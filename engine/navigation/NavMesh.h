#pragma once
// The navigation mesh of the running game and its queries.
//
// There is one mesh built from the active scene (Build) plus one per NavMeshSurface. Queries
// and agents use the most recently built one that still exists: a race track's surface built
// at the start of its level takes over, and removing it hands the city's mesh back.
//
// Areas: 0 Walkable, 1 Not Walkable (obstacle only, never on the mesh), 2 Jump, user areas up
// to 31. An area mask has bit `area` set for each allowed area. Areas 15..31 share one filter
// bit, so a mask either allows all of them or none (the per-area costs stay separate).
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/NavMeshTypes.h"

namespace sc {

class Scene;

class NavMesh {
 public:
  static constexpr int AllAreas = ~0;
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;
  static constexpr int kMaxAreas = 32;

  // Builds the scene mesh from the active scene's NavMeshSourceTags, replacing the previous
  // scene mesh. On bad settings or no geometry it logs an error, keeps what was there and
  // returns false.
  static bool Build(const NavMeshBuildSettings& settings = {});
  // Builds the scene mesh from explicit sources (content generators, tools).
  static bool Build(const NavMeshBuildSettings& settings,
                    const std::vector<NavMeshBuildSource>& sources);
  // Drops every mesh, the scene's and the surfaces'. Agents stay, off the mesh.
  static void Clear();
  // Whether any mesh is available to queries.
  static bool hasData();

  // The nearest point of the mesh within maxDistance of `sourcePosition` on an allowed area.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  // Plans a path between the mesh points nearest `from` and `to`. False (and an invalid path)
  // when either end is off the mesh; a partial path counts as found.
  static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                            NavMeshPath& path);
  // Walks the mesh surface from `source` toward `target`; true when an edge of the mesh stops
  // the walk, with the hit point in `hit`. The hit is the reached point either way.
  static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);

  // -1 for an unknown name.
  static int GetAreaFromName(std::string_view name);
  // Names a user area (3..31) so that GetAreaFromName finds it.
  static void SetAreaName(int area, std::string name);
  // Path cost multiplier of an area (1 by default); read by paths planned afterwards.
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);
};

}  // namespace sc
