#pragma once
// Plain data of the navigation module: build settings and input, query results and paths.
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

// How the walkable surface is voxelised. Units are metres and degrees. A finer cell is more
// exact around corners and slower to build; 0.3 m builds a 400 m x 400 m city well inside a
// loading screen on one thread.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;     // highest step an agent walks up
  float agentSlope = 45.0f;    // steepest walkable slope
  float cellSize = 0.3f;       // horizontal voxel size
  float cellHeight = 0.2f;     // vertical voxel size
  int tileSize = 128;          // tile edge in cells
  float minRegionArea = 4.0f;  // islands smaller than this (m^2) are dropped

  static void Reflect(Reflector<NavMeshBuildSettings>& r) {
    r.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
        .Field("agentSlope", &NavMeshBuildSettings::agentSlope)
        .Field("cellSize", &NavMeshBuildSettings::cellSize)
        .Field("cellHeight", &NavMeshBuildSettings::cellHeight)
        .Field("tileSize", &NavMeshBuildSettings::tileSize)
        .Field("minRegionArea", &NavMeshBuildSettings::minRegionArea);
  }
};

// World-space triangles of one piece of navigation geometry. Either face of a triangle may be
// walked on; area 1 (Not Walkable) makes the geometry a pure obstacle.
struct NavMeshBuildSource {
  std::vector<Vector3> triangles;  // three vertices per triangle
  int area = 0;
};

struct NavMeshHit {
  Vector3 position;
  Vector3 normal;
  float distance = 0;
  int mask = 0;  // the area bit of the polygon that was hit
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  // Straight-line corners from the start point to the end point (or to the reachable point
  // nearest the end when the status is PathPartial).
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  void ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
  }

 private:
  friend class NavMesh;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace sc
