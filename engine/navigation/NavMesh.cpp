/*
 * Answers navigation queries against the mesh that NavWorld currently offers, and keeps the
 * process-wide table of area names and costs. The point queries share one route: fetch the Detour
 * query object, fail if there is none, snap the input to a polygon through Nearest with a filter
 * made from the area mask, then read or search from that polygon. Both Build overloads end in
 * BuildSceneMesh, which swaps the mesh only after a successful build.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/navigation/detail/NavWorld.h"

namespace sc {

namespace {

// Areas without a name hold an empty string, which GetAreaFromName skips; every cost starts at 1.
struct AreaTable {
  std::array<std::string, NavMesh::kMaxAreas> names;
  std::array<float, NavMesh::kMaxAreas> costs;
  AreaTable() {
    costs.fill(1.0f);
    names[NavMesh::kWalkable] = "Walkable";
    names[NavMesh::kNotWalkable] = "Not Walkable";
    names[NavMesh::kJump] = "Jump";
  }
};

AreaTable& Areas() {
  static AreaTable table;
  return table;
}

bool ValidArea(int area) { return area >= 0 && area < NavMesh::kMaxAreas; }

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// The polygon nearest `point` inside a box of half-size `reach`, or 0.
dtPolyRef Nearest(const dtNavMeshQuery& q, const Vector3& point, float reach, int areaMask,
                  float* nearest, dtQueryFilter& filter) {
  // The filter belongs to the caller, so that CalculatePath and Raycast can search with the same
  // one that chose the polygon.
  detail::NavWorld::Get().FillFilter(filter, areaMask);
  const float ext[3] = {reach, reach, reach};
  dtPolyRef ref = 0;
  // The status is not read: ref was preset to 0, so a lookup that finds nothing returns 0. Passing
  // &point.x relies on x, y and z lying next to each other as three floats.
  q.findNearestPoly(&point.x, ext, &filter, &ref, nearest);
  return ref;
}

bool BuildSceneMesh(const NavMeshBuildSettings& settings,
                    const std::vector<NavMeshBuildSource>& sources, const Scene* scene) {
  detail::NavBuildResult result = detail::BuildTiledNavMesh(settings, sources);
  if (!result.mesh) {
    Log::Error(result.error + "; the previous navigation mesh is kept");
    return false;
  }
  detail::NavWorld::Get().SetSceneMesh(std::move(result.mesh), scene);
  return true;
}

}  // namespace

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
  Scene& scene = SceneManager::GetActiveScene();
  std::vector<NavMeshBuildSource> sources;
  NavMeshSourceTag::CollectFromScene(scene, sources);
  return BuildSceneMesh(settings, sources, &scene);
}

bool NavMesh::Build(const NavMeshBuildSettings& settings,
                    const std::vector<NavMeshBuildSource>& sources) {
  return BuildSceneMesh(settings, sources, nullptr);
}

void NavMesh::Clear() { detail::NavWorld::Get().ClearMeshes(); }

bool NavMesh::hasData() { return detail::NavWorld::Get().query() != nullptr; }

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  hit = NavMeshHit{};
  // Set before the early returns, so a failed sample reports an infinite distance rather than 0.
  hit.distance = std::numeric_limits<float>::infinity();
  const dtNavMeshQuery* q = detail::NavWorld::Get().query();
  // Written as a negated >= so that a NaN maxDistance is refused too. The squared length is a
  // single test for NaN or infinity in any coordinate.
  if (!q || !(maxDistance >= 0) || !std::isfinite(sourcePosition.sqrMagnitude())) return false;
  dtQueryFilter filter;
  float nearest[3];
  const dtPolyRef ref = Nearest(*q, sourcePosition, maxDistance, areaMask, nearest, filter);
  if (!ref) return false;
  const float d = Vector3::Distance(sourcePosition, V(nearest));
  // The search box extends maxDistance along each axis, so its corners lie farther away than that.
  // With maxDistance 2, a mesh point offset by (1.5, 0, 1.5) is inside the box but about 2.12
  // away, and is refused here.
  if (d > maxDistance) return false;
  unsigned char area = 0;
  q->getAttachedNavMesh()->getPolyArea(ref, &area);
  hit.position = V(nearest);
  // World up, not the slope of the polygon.
  hit.normal = Vector3::up();
  hit.distance = d;
  hit.mask = 1 << area;
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                            NavMeshPath& path) {
  // Cleared before anything can fail, so a false return leaves no corners from an earlier plan.
  path.ClearCorners();
  const dtNavMeshQuery* q = detail::NavWorld::Get().query();
  if (!q) return false;
  // Ends are snapped from about an agent's height away, as agents' destinations are.
  constexpr float kReach = 2.0f;
  dtQueryFilter filter;
  float start[3], end[3];
  const dtPolyRef startRef = Nearest(*q, from, kReach, areaMask, start, filter);
  const dtPolyRef endRef = Nearest(*q, to, kReach, areaMask, end, filter);
  if (!startRef || !endRef) return false;

  constexpr int kMaxPolys = 2048;
  std::vector<dtPolyRef> polys(kMaxPolys);
  int npolys = 0;
  const dtStatus status =
      q->findPath(startRef, endRef, start, end, &filter, polys.data(), &npolys, kMaxPolys);
  if (dtStatusFailed(status) || npolys == 0) return false;
  float target[3];
  dtVcopy(target, end);
  // When the goal cannot be reached, Detour ends the corridor at the polygon it found closest to
  // it; a corridor cut off at kMaxPolys also stops short. Either way the last polygon differs from
  // endRef, and the target moves to the point of that polygon closest to the goal so that the
  // corners stay inside the corridor.
  bool partial = polys[static_cast<size_t>(npolys - 1)] != endRef;
  if (partial) q->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], end, target, nullptr);

  constexpr int kMaxCorners = 256;
  std::vector<float> corners(kMaxCorners * 3);
  int ncorners = 0;
  if (dtStatusFailed(q->findStraightPath(start, target, polys.data(), npolys, corners.data(),
                                         nullptr, nullptr, &ncorners, kMaxCorners)))
    return false;
  // Corners are packed as three floats each, so corner 2 starts at index 6.
  for (int i = 0; i < ncorners; ++i)
    path.corners_.push_back(V(&corners[static_cast<size_t>(i) * 3]));
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  const dtNavMeshQuery* q = detail::NavWorld::Get().query();
  if (!q) return false;
  dtQueryFilter filter;
  float start[3];
  const dtPolyRef startRef = Nearest(*q, source, 2.0f, areaMask, start, filter);
  if (!startRef) return false;
  float t = 0;
  float normal[3] = {0, 0, 0};
  dtPolyRef polys[256];
  int npolys = 0;
  if (dtStatusFailed(
          q->raycast(startRef, start, &target.x, &filter, &t, normal, polys, &npolys, 256)))
    return false;
  // Detour reports t as the fraction of the way at which a wall was hit, and as a huge value when
  // the ray reaches its end unobstructed.
  const bool blocked = t <= 1.0f;
  const Vector3 from = V(start);
  // Detour casts in the xz plane, so the hit is interpolated at the start's height: from (0, 1, 0)
  // toward (10, 5, 0) with t = 0.25 gives (2.5, 1, 0). The height is then taken from the last
  // polygon visited, and stays as it is if that lookup fails.
  Vector3 reached = blocked ? from + (Vector3(target.x, from.y, target.z) - from) * t : target;
  if (npolys > 0) {
    float h = reached.y;
    if (dtStatusSucceed(q->getPolyHeight(polys[npolys - 1], &reached.x, &h))) reached.y = h;
  }
  unsigned char area = 0;
  q->getAttachedNavMesh()->getPolyArea(npolys > 0 ? polys[npolys - 1] : startRef, &area);
  hit.position = reached;
  hit.normal = blocked ? V(normal) : Vector3::zero();
  // Measured from the snapped start, not from source.
  hit.distance = Vector3::Distance(from, reached);
  hit.mask = 1 << area;
  hit.hit = blocked;
  return blocked;
}

int NavMesh::GetAreaFromName(std::string_view name) {
  const AreaTable& t = Areas();
  // If two areas share a name, the lowest index wins.
  for (int a = 0; a < kMaxAreas; ++a)
    if (!t.names[static_cast<size_t>(a)].empty() && t.names[static_cast<size_t>(a)] == name)
      return a;
  return -1;
}

void NavMesh::SetAreaName(int area, std::string name) {
  // The three built-in names are fixed: 2 is refused, 3 is accepted, 32 is refused.
  if (area <= kJump || area >= kMaxAreas) {
    Log::Error("NavMesh.SetAreaName: area " + std::to_string(area) + " is not a user area (3..31)");
    return;
  }
  Areas().names[static_cast<size_t>(area)] = std::move(name);
}

void NavMesh::SetAreaCost(int area, float cost) {
  // The negated comparison also catches NaN. Detour estimates the remaining cost from
  // straight-line distance, so a multiplier below 1 could make its search miss the cheapest route.
  if (!ValidArea(area) || !(cost >= 1.0f) || !std::isfinite(cost)) {
    Log::Error("NavMesh.SetAreaCost: area " + std::to_string(area) + " cost " +
               std::to_string(cost) + " refused (areas 0..31, costs >= 1)");
    return;
  }
  Areas().costs[static_cast<size_t>(area)] = cost;
  detail::NavWorld::Get().RefreshCosts();
}

float NavMesh::GetAreaCost(int area) {
  // An area out of range reads as the default cost, without a log entry.
  return ValidArea(area) ? Areas().costs[static_cast<size_t>(area)] : 1.0f;
}

}  // namespace sc
