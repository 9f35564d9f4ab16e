#pragma once
// The street grid the plan is made from, shared by the road and the block planners.
//
// Lines k = 0..kCells run along z at x = lineX[k] ("vertical" lines) and along x at z =
// lineZ[k] ("horizontal" lines). A cell (bx, bz) lies between vertical lines bx, bx + 1 and
// horizontal lines bz, bz + 1. Segment v[k][i] is vertical line k between horizontal lines i
// and i + 1; h[k][i] is horizontal line k between vertical lines i and i + 1. A removed
// segment merges the two cells it separated.
#include <array>
#include <cstdint>

#include "content/city/CityPlan.h"
#include "engine/math/Random.h"

namespace sc::content::city::detail {

constexpr int kCells = 8;
constexpr int kLines = kCells + 1;
constexpr float kPitch = 50.f;
constexpr int kCentreLine = kCells / 2;
constexpr float kAvenueWidth = 18.f;
constexpr float kStreetWidth = 14.f;
constexpr float kOneWayWidth = 9.f;
constexpr float kStubWidth = 12.f;
// A car's half-width plus room to the kerb: lanes end this far inside the asphalt.
constexpr float kKerbRoom = 1.5f;
constexpr float kMarkingLift = 0.012f;
// Lawns, pitches and paths lie this thick on the pavement (paths and pitches on top).
constexpr float kTopping = 0.03f;
constexpr float kPitchTopping = 0.04f;
constexpr float kPathTopping = 0.045f;
constexpr float kVergeDepth = 52.f;
constexpr float kWallThickness = 0.8f;

struct Line {
  float coord = 0;
  float width = kStreetWidth;
  int oneWay = 0;  // 0 two-way; +1 / -1: traffic runs toward +axis / -axis
};

struct Stub {
  int line = 0;       // the vertical (side 0/2) or horizontal (side 1/3) line it continues
  int side = 0;       // 0 north (+z), 1 east (+x), 2 south (-z), 3 west (-x)
  float length = 32;  // from the ring's centre line to the turn-around junction
  float radius = 9;   // of the loop's lane
};

struct Grid {
  std::array<Line, kLines> vx;  // vertical lines (run along z)
  std::array<Line, kLines> hz;  // horizontal lines (run along x)
  bool v[kLines][kCells];
  bool h[kLines][kCells];
  std::array<Stub, 2> stubs;
  int stubCount = 0;

  Grid();
  // Intersection (i, j) is where vertical line i meets horizontal line j.
  bool Exists(int i, int j) const;
  int Degree(int i, int j) const;
  Vector3 At(int i, int j) const { return {vx[i].coord, 0, hz[j].coord}; }
  // The cells merged with (bx, bz), as the covering rectangle of cells.
  void CellSpan(int bx, int bz, int& x0, int& z0, int& x1, int& z1) const;
  // Kerb-to-kerb area of the block covering cells x0..x1, z0..z1.
  Area BlockArea(int x0, int z0, int x1, int z1) const;
  // The block area that contains cell (bx, bz), or false outside the grid.
  bool BlockOfCell(int bx, int bz, Area& out) const;
};

// Road nodes, junctions, asphalt areas, crossings and markings of a grid.
void PlanRoads(const Grid& grid, CityPlan& plan);
// The grid for a layout: one-way lines, merged cells and turn-around stubs, each kept only
// while every lane stays reachable from every other.
Grid PlanGrid(uint32_t layout);
// Blocks, buildings, parks, props and spots on a planned grid.
void PlanBlocks(const Grid& grid, uint32_t layout, CityPlan& plan);

// Streams of the plan, one per concern, so that changing how props are scattered does not
// move the roads.
inline RandomStream Stream(uint32_t layout, uint32_t concern) {
  return RandomStream(layout * 2654435761u ^ (concern * 40503u + 0x9e3779b9u));
}

}  // namespace sc::content::city::detail
