#pragma once
// Recast build of a tiled Detour mesh. Internal to the navigation module.
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshTypes.h"

class dtNavMesh;

namespace sc::detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
  NavMeshPtr mesh;
  std::string error;  // empty on success
  int tiles = 0;
  int polygons = 0;
};

// Voxelises the sources tile by tile and returns the finished mesh. Every error (bad
// settings, no walkable geometry, a world too large to address) comes back as a message.
NavBuildResult BuildTiledNavMesh(const NavMeshBuildSettings& settings,
                                 const std::vector<NavMeshBuildSource>& sources);

// Detour polygon flags for an area (see NavMesh.h for the shared bit of the high areas).
inline unsigned short AreaFlag(int area) {
  return static_cast<unsigned short>(1u << (area < 15 ? area : 15));
}
// The Detour include-flags for an area mask.
inline unsigned short MaskFlags(int areaMask) {
  unsigned m = static_cast<unsigned>(areaMask);
  unsigned short flags = static_cast<unsigned short>(m & 0x7fffu);
  if (m >> 15) flags |= 0x8000u;
  return flags;
}

}  // namespace sc::detail
