#pragma once
// The plan of the open city, worked out from a layout before any object exists: the street grid
// with its one-way lines, merged blocks and turn-arounds; the road graph traffic drives on;
// the blocks with their use, lots, buildings and props; the road markings; and the named spots
// the player, the population and the activities start from.
//
//   CityPlan plan = PlanCity(7);           // the same plan for the same layout, on every run
//   const Area& road = plan.roads.front();  // what the objects of city::Build(7, ...) stand on
//
// Everything here is plain data made by the plan's own seeded streams, never by the engine's
// shared Random, so building a city does not disturb (and is not disturbed by) anything else.
// Units are metres; the city lies around the world origin with the ground's top at y = 0.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace sc::content::city {

// A rectangle on the ground, x0 <= x1 and z0 <= z1.
struct Area {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;

  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
  float cx() const { return (x0 + x1) * 0.5f; }
  float cz() const { return (z0 + z1) * 0.5f; }
  Area Shrunk(float by) const { return {x0 + by, z0 + by, x1 - by, z1 - by}; }
  bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  // Touching edges do not count: blocks and roads share theirs.
  bool Overlaps(const Area& o, float slack = 0.01f) const {
    return x0 < o.x1 - slack && o.x0 < x1 - slack && z0 < o.z1 - slack && o.z0 < z1 - slack;
  }
};

// City quarters, each with its own palette, heights and street furniture.
enum class District : uint8_t { Downtown, OldTown, Residential, Market };
constexpr int kDistrictCount = 4;

enum class BlockUse : uint8_t { Buildings, Park, Plaza, FootballPark };

enum class BuildingStyle : uint8_t {
  Tower,      // glass bands, chamfered corners, a setback and a crown
  Office,     // glass bands, parapet
  Apartment,  // punched windows with sills, parapet, roof boxes
  Townhouse,  // punched windows, cornice, hipped roof
  Shop,       // shop front under an awning, a sign on the roof
};
constexpr int kStyleCount = 5;

// A building's shape: buildings with equal keys share one mesh.
struct BuildingKey {
  BuildingStyle style = BuildingStyle::Office;
  int width = 10, depth = 10;  // footprint in whole metres (local x, local z)
  int floors = 3;
  bool operator==(const BuildingKey&) const = default;
};

// Storey heights of a style and what stands on its walls (parapet, roof, sign); shared by the
// plan (colliders, obstacles) and the meshes.
struct StyleMetrics {
  float groundFloor = 4, floor = 3.2f, crown = 1;
};
StyleMetrics Metrics(BuildingStyle style);
// Height of the walls and their crown: the building's collider. Roof boxes may stand above.
float BuildingHeight(const BuildingKey& key);

struct BuildingPlan {
  BuildingKey key;
  District district = District::Market;
  // Centre of the footprint on the pavement; the front (local -z) faces the street.
  Vector3 position;
  float heading = 0;  // degrees about +y: 0, 90, 180 or 270
  int facade = 0;     // index into the district's facade colours
  bool litWindows = false;
  float height = 0;  // top of the highest part, above `position`
};

enum class PropKind : uint8_t {
  Lamp,
  Bench,
  Hydrant,
  Bin,
  TrafficLight,
  ParkedCar,
  Tree,
  Conifer,
  Bush,
  Fountain,
  Goal,
  Planter,
};
constexpr int kPropKindCount = 12;

struct PropPlan {
  PropKind kind = PropKind::Lamp;
  Vector3 position;  // on the surface it stands on
  float heading = 0;
  int variant = 0;  // colour or shape variant
};

// A road node. A road between two junctions is a chain first -> ... -> last along `next`
// (`previous` back); the first node's `previous` and the last node's `next` are the junctions.
// Junctions are nodes too (with `junction` set) and link to nothing themselves: their exits do.
struct RoadNodePlan {
  Vector3 position;
  int next = -1, previous = -1;
  float widthDistance = 4;  // the furthest lane offset a car keeps from the centre line
  bool oneWay = false;
  // The traffic driver reads exits' names as numbers: below 2 means "follow next" (the road
  // leaves the junction at its first node), otherwise "follow previous" (it leaves at its last).
  std::string name;
  int junction = -1;  // index into CityPlan::junctions
};

struct JunctionPlan {
  int node = -1;
  std::vector<int> exits;  // first nodes of the roads leaving, at most 4
  std::vector<bool> exitOneWay;
  float stopDistance = 8;
  bool turnAround = false;  // the end of a dead-end road: a one-way loop and the road back
};

// A flat marking painted on a surface: a rectangle, or a triangle (arrow heads) when `arrow`.
struct MarkingPlan {
  Vector3 center;  // on the surface
  float length = 1, width = 0.15f;
  float heading = 0;  // degrees; length runs along the heading
  bool yellow = false;
  bool arrow = false;
};

struct SpotPlan {
  std::string name;
  Vector3 position;
  float heading = 0;
};

struct BlockPlan {
  Area area;  // the raised pavement, kerb to kerb
  District district = District::Market;
  BlockUse use = BlockUse::Buildings;
  int cellX = 0, cellZ = 0, cellsX = 1, cellsZ = 1;  // grid cells covered
};

// A disc of asphalt at the end of a dead-end road, with a lawn island in the middle.
struct LoopPlan {
  Vector3 center;
  float outer = 13, island = 4.5f;
};

struct CityPlan {
  uint32_t layout = 0;
  Area bounds;   // everything built, margin and boundary wall included
  Area streets;  // the asphalt under the grid, out to the ring road's outer kerb
  float pavementHeight = 0.15f;
  float sidewalkWidth = 3.5f;

  std::vector<Area> roads;      // asphalt traffic uses: road pieces, junction boxes, stubs, loops
  std::vector<Area> sidewalks;  // the walking strips along every kerb
  std::vector<Area> crossings;  // zebra crossings joining sidewalks across a road
  std::vector<BlockPlan> blocks;
  std::vector<Area> verges;  // raised lawns between the ring road and the boundary
  std::vector<LoopPlan> loops;
  std::vector<Area> lawns;    // park grass on top of blocks
  std::vector<Area> paths;    // park paths and plaza paving on top of blocks
  std::vector<Area> pitches;  // football pitch grass on top of a park
  std::vector<BuildingPlan> buildings;
  std::vector<PropPlan> props;
  std::vector<RoadNodePlan> nodes;
  std::vector<JunctionPlan> junctions;
  std::vector<MarkingPlan> markings;
  std::vector<SpotPlan> spots;

  // The first spot of that name, or null.
  const SpotPlan* Spot(const std::string& name) const;
};

// The whole plan for a layout. Equal layouts give equal plans.
CityPlan PlanCity(uint32_t layout);

// Why the road graph cannot be driven everywhere, or empty when it can: every lane of every
// road (both lanes of a two-way road, the one lane of a one-way road) must reach every other
// following the links and the junction exits the way the traffic driver takes them (never
// straight back into the road it came from).
std::string CheckLanes(const std::vector<RoadNodePlan>& nodes,
                       const std::vector<JunctionPlan>& junctions);

// Colours of a district: facades, window glass (dark and lit), roofs, and street trees.
struct DistrictPalette {
  std::vector<Color> facades;
  Color glass, glassLit, glow, roof;
  bool streetTrees = false;
};
const DistrictPalette& Palette(District d);

}  // namespace sc::content::city
