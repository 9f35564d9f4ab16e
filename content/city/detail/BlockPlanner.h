#pragma once
// The planner of the city's blocks (see PlanGrid.h for the grid it works on): districts, block
// uses, lots and buildings (CityBlocks.cpp), parks, the plaza and the football park
// (CityParks.cpp), street furniture, the verges and the named spots (CityFurniture.cpp).
#include <cstdint>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/PlanGrid.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"

namespace sc::content::city::detail {

constexpr float kLotSetback = 0.6f;
constexpr float kLotGap = 1.2f;

struct Footprint {
  int w, d;
};

// The footprints a style comes in, and its storey counts from low to high.
struct StyleTable {
  Footprint footprints[3];
  int floors[3];
};
const StyleTable& Table(BuildingStyle s);

struct Weighted {
  BuildingStyle style;
  float weight;
};
// The styles a district builds, with their odds.
std::vector<Weighted> Styles(District d);

struct Pattern {
  int along, across;  // lots along the block's longer side, and across it
  float weight;
};
// How a district divides its blocks into lots, with the odds.
std::vector<Pattern> Patterns(District d);

template <class T>
T PickWeighted(RandomStream& rng, const std::vector<T>& items) {
  float total = 0;
  for (const T& t : items) total += t.weight;
  float r = rng.Range(0.f, total);
  for (const T& t : items) {
    if (r <= t.weight) return t;
    r -= t.weight;
  }
  return items.back();
}

// Yaw turning a building's front (local -z) to face block side `side` (0 +z, 1 +x, 2 -z, 3 -x).
float FrontHeading(int side);
// Yaw turning local +z toward a direction on the ground.
float HeadingTo(float dx, float dz);

class BlockPlanner {
 public:
  BlockPlanner(const Grid& g, uint32_t layout, CityPlan& plan)
      : g_(g), plan_(plan), rng_(Stream(layout, 2)), props_(Stream(layout, 3)) {}

  void Plan();

 private:
  // ---- districts and blocks ----
  void Districts();
  District DistrictOf(float cx, float cz) const;
  void Blocks();
  BlockPlan* BlockAt(int bx, int bz);

  // ---- buildings ----
  void Lots(const BlockPlan& b);
  // The side of the block (0 +z, 1 +x, 2 -z, 3 -x) nearest to a lot: its front.
  int FrontSide(const Area& block, const Area& lot);
  void Lot(const BlockPlan& b, const Area& lot);
  int Floors(BuildingStyle style, const Area& lot);
  void CarPark(const Area& lot, int side);

  // ---- parks ----
  bool FarFrom(const std::vector<Vector3>& points, float x, float z, float distance) const;
  bool Clear(float x, float z, const std::vector<Area>& keepOut, float margin) const;
  // Trees and bushes scattered over a lawn, away from its paths and from one another.
  void Scatter(const Area& lawn, const std::vector<Area>& keepOut, int trees, int bushes,
               float top);
  void Park(const BlockPlan& b);
  void Plaza(const BlockPlan& b);
  void FootballPark(const BlockPlan& b);

  // ---- street furniture ----
  void AddProp(PropKind kind, float x, float y, float z, float heading, int variant);
  void Sidewalk(const BlockPlan& b);
  void TrafficLights();

  // ---- outside the ring ----
  void Verges();

  // ---- spots ----
  void Spots();

  const Grid& g_;
  CityPlan& plan_;
  // Layout and street furniture draw from separate streams.
  RandomStream rng_, props_;
  Vector2 centres_[kDistrictCount];
  const BlockPlan* plaza_ = nullptr;
  std::vector<const BlockPlan*> parks_;
};

}  // namespace sc::content::city::detail
