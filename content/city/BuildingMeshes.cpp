// Building meshes: a lofted shell (plinth, storeys, glass bands, setbacks, cornice, parapet or
// hipped roof) with chamfered vertical edges, punched windows and roof boxes as separate
// closed solids, all in one mesh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/city/CityMeshes.h"
#include "content/city/MeshBuilder.h"
#include "engine/math/Random.h"

namespace sc::content::city {
namespace {

constexpr float kBay = 3.2f;  // width of one window bay

// Column points along the straight part of an edge, as fractions of it: pairs around each
// bay's glass, so that odd cells are glass and even cells are the piers between.
std::vector<float> GlassColumns(float straight, float mullion) {
  const int bays = std::max(1, static_cast<int>(std::lround(straight / kBay)));
  const float g = std::min(0.25f, mullion * 0.5f * bays / straight);
  std::vector<float> f;
  for (int b = 0; b < bays; ++b) {
    f.push_back((b + g) / bays);
    f.push_back((b + 1 - g) / bays);
  }
  return f;
}

// The footprint outline at height y with half extents (hw, hd) and 45-degree corners of
// `chamfer`, counter-clockwise from the front-left corner. `xs` and `zs` are column fractions
// for the edges along x and along z (the back and left edges run the other way round).
LoftRing Outline(float hw, float hd, float chamfer, const std::vector<float>& xs,
                 const std::vector<float>& zs, float y) {
  const float c = std::clamp(chamfer, 0.04f, 0.6f * std::min(hw, hd));
  LoftRing r;
  r.y = y;
  auto& p = r.points;
  const float sx = 2 * (hw - c), sz = 2 * (hd - c);
  p.push_back({-hw + c, -hd});
  for (float f : xs) p.push_back({-hw + c + f * sx, -hd});
  p.push_back({hw - c, -hd});
  p.push_back({hw, -hd + c});
  for (float f : zs) p.push_back({hw, -hd + c + f * sz});
  p.push_back({hw, hd - c});
  p.push_back({hw - c, hd});
  for (float f : xs) p.push_back({hw - c - f * sx, hd});
  p.push_back({-hw + c, hd});
  p.push_back({-hw, hd - c});
  for (float f : zs) p.push_back({-hw, hd - c - f * sz});
  p.push_back({-hw, -hd + c});
  return r;
}

// Which edge (0 front, 1 right, 2 back, 3 left) and cell a ring segment is, or -1 for a corner.
struct Cell {
  int edge = -1, index = 0;
};

Cell CellOf(int segment, int nx, int nz) {
  int start = 0;
  for (int e = 0; e < 4; ++e) {
    const int cells = (e % 2 == 0 ? nx : nz) + 1;
    if (segment < start + cells) return {e, segment - start};
    if (segment == start + cells) return {};
    start += cells + 1;
  }
  return {};
}

Color Grey(float v) { return {v, v, v, 1}; }

class Shell {
 public:
  Shell(MeshBuilder& b, float hw, float hd, float chamfer, std::vector<float> xs,
        std::vector<float> zs)
      : b_(b), hw_(hw), hd_(hd), chamfer_(chamfer), xs_(std::move(xs)), zs_(std::move(zs)) {}

  // The next ring, `grow` outside the footprint (negative: inside), joined to the previous one
  // by a band of `sub` in `shade`.
  void To(float y, float grow, int sub, float shade) {
    Add(y, hw_ + grow, hd_ + grow, Plain(sub), shade);
  }
  void ToSize(float y, float hw, float hd, int sub, float shade) {
    Add(y, hw, hd, Plain(sub), shade);
  }
  // A band whose odd cells on the chosen edges are glass and the rest facade.
  void Glass(float y, float grow, bool allEdges) {
    const int nx = static_cast<int>(xs_.size()), nz = static_cast<int>(zs_.size());
    Add(
        y, hw_ + grow, hd_ + grow,
        [nx, nz, allEdges](int s) {
          const Cell c = CellOf(s, nx, nz);
          if (c.edge < 0 || (!allEdges && c.edge != 0)) return static_cast<int>(kFacade);
          return c.index % 2 == 1 ? static_cast<int>(kGlass) : static_cast<int>(kFacade);
        },
        1.f);
  }
  void Start(float y, float grow) { Add(y, hw_ + grow, hd_ + grow, nullptr, 1.f); }
  // Closes the shell with a cap of `topSub`.
  void Finish(int topSub) {
    b_.Loft(rings_, bands_, {kFacade, Grey(0.6f)}, {topSub, Grey(topSub == kRoof ? 1.f : 0.9f)});
  }

  float hw() const { return hw_; }
  float hd() const { return hd_; }

 private:
  static std::function<int(int)> Plain(int sub) {
    return [sub](int) { return sub; };
  }
  void Add(float y, float hw, float hd, std::function<int(int)> sub, float shade) {
    rings_.push_back(Outline(hw, hd, chamfer_, xs_, zs_, y));
    if (sub) bands_.push_back({std::move(sub), Grey(shade)});
  }

  MeshBuilder& b_;
  float hw_, hd_, chamfer_;
  std::vector<float> xs_, zs_;
  std::vector<LoftRing> rings_;
  std::vector<LoftBand> bands_;
};

struct Wall {
  // A flat wall of the footprint: centre line point, outward normal, direction along it and its
  // usable length (between the chamfers).
  Vector3 origin, out, along;
  float length;
};

std::vector<Wall> Walls(float hw, float hd, float chamfer) {
  const float c = std::clamp(chamfer, 0.04f, 0.6f * std::min(hw, hd));
  return {{{0, 0, -hd}, {0, 0, -1}, {1, 0, 0}, 2 * (hw - c)},
          {{hw, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2 * (hd - c)},
          {{0, 0, hd}, {0, 0, 1}, {-1, 0, 0}, 2 * (hw - c)},
          {{-hw, 0, 0}, {-1, 0, 0}, {0, 0, -1}, 2 * (hd - c)}};
}

// A box standing out of a wall: `width` along it, `height` up from `y`, `depth` out of it.
void WallBox(MeshBuilder& b, int sub, const Wall& w, float at, float y, float width, float height,
             float depth, float outFrom, const Color& color) {
  const Vector3 c =
      w.origin + w.along * at + w.out * (outFrom + depth * 0.5f) + Vector3{0, y + height * 0.5f, 0};
  const Vector3 size =
      std::abs(w.out.x) > 0.5f ? Vector3{depth, height, width} : Vector3{width, height, depth};
  b.Box(sub, c, size, color);
}

// Punched windows with sills on every wall, storey by storey from `firstFloor`; the front's
// ground floor gets a door in its middle bay instead.
void PunchedWindows(MeshBuilder& b, const std::vector<Wall>& walls, int firstFloor, int floors,
                    float ground, float floor, float wide, float tall, bool door,
                    const Color& doorColor) {
  for (size_t e = 0; e < walls.size(); ++e) {
    const Wall& w = walls[e];
    const int bays = std::max(1, static_cast<int>(w.length / kBay));
    const float bay = w.length / bays;
    for (int f = firstFloor; f < floors; ++f) {
      const float y0 = f == 0 ? 0.f : ground + (f - 1) * floor;
      const float h = f == 0 ? ground : floor;
      for (int k = 0; k < bays; ++k) {
        const float at = -w.length * 0.5f + bay * (k + 0.5f);
        if (door && e == 0 && f == 0 && k == bays / 2) {
          WallBox(b, kTrim, w, at, 0.3f, 1.5f, 2.5f, 0.1f, 0, doorColor);
          WallBox(b, kTrim, w, at, 2.9f, 2.2f, 0.15f, 0.9f, 0, Grey(0.95f));  // canopy
          continue;
        }
        const float sill = y0 + std::max(0.8f, (h - tall) * 0.55f);
        WallBox(b, kGlass, w, at, sill, wide, tall, 0.06f, 0, Color::white());
        WallBox(b, kTrim, w, at, sill - 0.14f, wide + 0.3f, 0.14f, 0.18f, 0, Grey(0.96f));
      }
    }
  }
}

struct RoofArea {
  float y, hw, hd;  // the flat roof's level and half extents inside the parapet
};

void RoofBoxes(MeshBuilder& b, const RoofArea& r, BuildingStyle style, RandomStream& rng) {
  const float mx = r.hw - 1.4f, mz = r.hd - 1.4f;
  if (mx < 1.f || mz < 1.f) return;
  auto spot = [&](float halfX, float halfZ) {
    return Vector3{rng.Range(-mx + halfX, mx - halfX), r.y, rng.Range(-mz + halfZ, mz - halfZ)};
  };
  std::vector<Vector3> used;
  auto free = [&](const Vector3& p, float radius) {
    for (const Vector3& u : used)
      if (std::abs(u.x - p.x) < radius + 1.6f && std::abs(u.z - p.z) < radius + 1.6f) return false;
    used.push_back(p);
    return true;
  };
  if (style == BuildingStyle::Tower || style == BuildingStyle::Office) {
    // A lift and stair housing, taller on towers.
    const float h = style == BuildingStyle::Tower ? 3.2f : 2.4f;
    const float sx = std::min(2.2f, mx * 0.5f), sz = std::min(1.8f, mz * 0.5f);
    const Vector3 p{0, r.y, 0};
    used.push_back(p);
    b.BevelBox(kFacade, p + Vector3{0, h * 0.5f, 0}, {sx * 2, h, sz * 2}, 0.15f, Grey(0.8f));
    if (style == BuildingStyle::Tower) {
      b.Box(kTrim, p + Vector3{sx * 0.5f, h + 3.f, 0}, {0.14f, 6.f, 0.14f}, Grey(0.55f));
      b.Box(kTrim, p + Vector3{sx * 0.5f, h + 6.15f, 0}, {0.3f, 0.3f, 0.3f}, {0.95f, 0.2f, 0.15f});
    }
  }
  if (style == BuildingStyle::Apartment || style == BuildingStyle::Townhouse) {
    const Vector3 p = spot(1.f, 1.f);
    if (free(p, 1.2f)) {
      for (int leg = 0; leg < 4; ++leg)
        b.Box(kTrim, p + Vector3{(leg & 1 ? 0.6f : -0.6f), 0.4f, (leg & 2 ? 0.6f : -0.6f)},
              {0.14f, 0.8f, 0.14f}, Grey(0.35f));
      b.Cylinder(kTrim, p + Vector3{0, 0.8f, 0}, Vector3::up(), 1.0f, 1.5f, 10,
                 {0.62f, 0.45f, 0.32f});
      b.Lathe(kTrim, p + Vector3{0, 2.3f, 0}, {{1.05f, 0}, {0.9f, 0.15f}, {0.f, 0.55f}}, 10,
              {0.45f, 0.32f, 0.24f});
    }
  }
  const int units = style == BuildingStyle::Shop ? 1 : rng.Range(2, 4);
  for (int k = 0; k < units; ++k) {
    const Vector3 p = spot(0.9f, 0.7f);
    if (!free(p, 0.9f)) continue;
    b.BevelBox(kTrim, p + Vector3{0, 0.55f, 0}, {1.7f, 1.1f, 1.3f}, 0.08f, Grey(0.78f));
    b.Cylinder(kTrim, p + Vector3{0, 1.1f, 0}, Vector3::up(), 0.42f, 0.06f, 12, Grey(0.3f));
  }
}

uint32_t Hash(const BuildingKey& k) {
  return static_cast<uint32_t>(k.style) * 73856093u ^ static_cast<uint32_t>(k.width) * 19349663u ^
         static_cast<uint32_t>(k.depth) * 83492791u ^ static_cast<uint32_t>(k.floors) * 2654435761u;
}

// Flat-roof crown on an outline `grow` outside the footprint: cornice, parapet and roof;
// returns the roof inside the parapet.
RoofArea Parapet(Shell& s, float top, float crown, float cornice, float grow = 0) {
  const float parapet = 0.35f;
  if (cornice > 0) {
    s.To(top, grow + cornice, kFacade, 0.85f);
    s.To(top + 0.4f, grow + cornice, kFacade, 1.f);
    s.To(top + 0.4f, grow, kFacade, 0.9f);
  }
  s.To(top + crown, grow, kFacade, 1.f);
  s.To(top + crown, grow - parapet, kRoof, 0.8f);
  s.To(top + 0.3f, grow - parapet, kFacade, 0.75f);
  s.Finish(kRoof);
  return {top + 0.3f, s.hw() + grow - parapet, s.hd() + grow - parapet};
}

void Plinth(Shell& s, float height) {
  s.Start(0, 0.25f);
  s.To(height, 0.25f, kFacade, 0.68f);
  s.To(height, 0, kFacade, 0.8f);
}

// Towers and offices: storeys of glass bands between spandrels.
void Banded(MeshBuilder& b, const BuildingKey& key, RandomStream& rng) {
  const StyleMetrics m = Metrics(key.style);
  const bool tower = key.style == BuildingStyle::Tower;
  const float hw = key.width * 0.5f, hd = key.depth * 0.5f;
  const float chamfer = tower ? 1.4f : 0.35f;
  const float mullion = tower ? 0.3f : 0.5f;
  Shell s(b, hw, hd, chamfer, GlassColumns(2 * (hw - chamfer), mullion),
          GlassColumns(2 * (hd - chamfer), mullion));
  Plinth(s, 0.6f);
  // The lobby: a tall recessed glass band under a fascia.
  s.To(0.6f, -0.3f, kFacade, 0.85f);
  s.Glass(m.groundFloor - 0.9f, -0.3f, true);
  s.To(m.groundFloor - 0.9f, 0, kFacade, 0.8f);
  float grow = 0;
  const int setback = tower ? std::max(3, key.floors * 2 / 3) : -1;
  const float sill = tower ? 0.7f : 1.f, head = 0.3f, recess = 0.22f;
  for (int f = 1; f < key.floors; ++f) {
    const float y = m.groundFloor + (f - 1) * m.floor;
    if (f == setback) {
      s.To(y, grow, kFacade, 0.95f);
      grow -= 1.6f;
      s.To(y, grow, kRoof, 0.9f);  // the terrace
    }
    s.To(y + sill, grow, kFacade, f == 1 ? 1.f : 0.95f);
    s.To(y + sill, grow - recess, kFacade, 0.85f);
    s.Glass(y + m.floor - head, grow - recess, true);
    s.To(y + m.floor - head, grow, kFacade, 0.75f);
  }
  const float top = m.groundFloor + (key.floors - 1) * m.floor;
  s.To(top, grow, kFacade, 0.95f);
  const RoofArea roof = Parapet(s, top, m.crown, tower ? 0.3f : 0.2f, grow);
  RoofBoxes(b, roof, key.style, rng);
}

void Apartment(MeshBuilder& b, const BuildingKey& key, RandomStream& rng) {
  const StyleMetrics m = Metrics(key.style);
  const float hw = key.width * 0.5f, hd = key.depth * 0.5f, chamfer = 0.3f;
  Shell s(b, hw, hd, chamfer, {}, {});
  Plinth(s, 0.7f);
  // A belt course at every floor line.
  for (int f = 1; f < key.floors; ++f) {
    const float y = m.groundFloor + (f - 1) * m.floor;
    s.To(y - 0.12f, 0, kFacade, 0.92f);
    s.To(y - 0.12f, 0.08f, kFacade, 0.85f);
    s.To(y + 0.12f, 0.08f, kFacade, 1.f);
    s.To(y + 0.12f, 0, kFacade, 0.9f);
  }
  const float top = m.groundFloor + (key.floors - 1) * m.floor;
  s.To(top, 0, kFacade, 0.92f);
  const RoofArea roof = Parapet(s, top, m.crown, 0);
  const std::vector<Wall> walls = Walls(hw, hd, chamfer);
  PunchedWindows(b, walls, 0, key.floors, m.groundFloor, m.floor, 1.3f, 1.5f, true,
                 {0.45f, 0.3f, 0.2f});
  // Balconies on the front's upper floors, every other bay.
  const Wall& front = walls[0];
  const int bays = std::max(1, static_cast<int>(front.length / kBay));
  const float bay = front.length / bays;
  for (int f = 1; f < key.floors; ++f) {
    const float y = m.groundFloor + (f - 1) * m.floor;
    for (int k = (f % 2); k < bays; k += 2) {
      const float at = -front.length * 0.5f + bay * (k + 0.5f);
      WallBox(b, kTrim, front, at, y, bay * 0.8f, 0.14f, 1.f, 0.f, Grey(0.9f));
      WallBox(b, kTrim, front, at, y + 0.14f, bay * 0.76f, 0.85f, 0.06f, 0.92f, Grey(0.97f));
    }
  }
  RoofBoxes(b, roof, key.style, rng);
}

void Townhouse(MeshBuilder& b, const BuildingKey& key, RandomStream& rng) {
  const StyleMetrics m = Metrics(key.style);
  const float hw = key.width * 0.5f, hd = key.depth * 0.5f, chamfer = 0.2f;
  Shell s(b, hw, hd, chamfer, {}, {});
  Plinth(s, 0.8f);
  const float top = m.groundFloor + (key.floors - 1) * m.floor;
  s.To(top - 0.5f, 0, kFacade, 0.92f);
  // A moulded cornice, then the eaves and the hipped roof up to a short ridge.
  s.To(top - 0.5f, 0.12f, kFacade, 0.9f);
  s.To(top - 0.2f, 0.12f, kFacade, 1.f);
  s.To(top - 0.2f, 0, kFacade, 0.9f);
  s.To(top, 0, kFacade, 0.92f);
  const float eave = 0.45f;
  s.To(top, eave, kFacade, 0.7f);
  s.To(top + 0.22f, eave, kTrim, 0.95f);
  const float shrink = std::min(hw, hd) + eave - 0.3f;
  s.ToSize(top + m.crown, hw + eave - shrink, hd + eave - shrink, kRoof, 1.f);
  s.Finish(kRoof);
  PunchedWindows(b, Walls(hw, hd, chamfer), 0, key.floors, m.groundFloor, m.floor, 1.1f, 1.8f, true,
                 {0.3f, 0.45f, 0.35f});
  // A chimney through the roof slope.
  const float cx = rng.Range(-hw * 0.4f, hw * 0.4f);
  b.Box(kTrim, {cx, top + m.crown * 0.55f, hd * 0.25f}, {0.8f, m.crown * 1.1f + 0.6f, 0.8f},
        {0.62f, 0.34f, 0.26f});
}

void Shop(MeshBuilder& b, const BuildingKey& key, RandomStream& rng) {
  const StyleMetrics m = Metrics(key.style);
  const float hw = key.width * 0.5f, hd = key.depth * 0.5f, chamfer = 0.25f;
  Shell s(b, hw, hd, chamfer, GlassColumns(2 * (hw - chamfer), 0.3f), {});
  Plinth(s, 0.4f);
  // The shop front: recessed glass across the front, plain elsewhere.
  s.To(0.4f, -0.25f, kFacade, 0.8f);
  s.Glass(m.groundFloor - 0.8f, -0.25f, false);
  s.To(m.groundFloor - 0.8f, 0, kFacade, 0.8f);
  const float top = m.groundFloor + (key.floors - 1) * m.floor;
  s.To(top, 0, kFacade, 0.95f);
  const RoofArea roof = Parapet(s, top, 0.9f, 0.15f);
  const float signHeight = m.crown - 0.9f;
  const std::vector<Wall> walls = Walls(hw, hd, chamfer);
  if (key.floors > 1)
    PunchedWindows(b, walls, 1, key.floors, m.groundFloor, m.floor, 1.2f, 1.5f, false, {});
  // A striped awning over the shop front and a sign on the roof's edge.
  static const Color kAwnings[] = {
      {0.86f, 0.22f, 0.2f}, {0.2f, 0.55f, 0.3f}, {0.2f, 0.4f, 0.78f}, {0.95f, 0.6f, 0.15f}};
  const Color awning = kAwnings[Hash(key) % 4];
  const Wall& front = walls[0];
  const int stripes = std::max(2, static_cast<int>(front.length / 1.1f));
  const float stripe = (front.length - 0.6f) / stripes;
  const float y0 = m.groundFloor - 0.75f, drop = 0.45f, reach = 1.4f;
  for (int k = 0; k < stripes; ++k) {
    // A hair's gap between slats keeps each one a solid of its own.
    const float a0 = -front.length * 0.5f + 0.3f + stripe * k + 0.01f, a1 = a0 + stripe - 0.02f;
    // A sloping slat: high against the wall, low at its front edge.
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
      const float along = (i & 1) ? a1 : a0;
      const float out = (i & 4) ? reach : 0.f;
      const float y = y0 + ((i & 2) ? 0.12f : 0.f) + (out > 0 ? -drop : 0.f);
      c[i] = front.origin + front.along * along + front.out * out + Vector3{0, y, 0};
    }
    b.Hexahedron(kTrim, c, k % 2 ? Grey(0.97f) : awning);
  }
  static const Color kSigns[] = {
      {0.98f, 0.85f, 0.2f}, {0.95f, 0.35f, 0.55f}, {0.3f, 0.8f, 0.9f}, {0.98f, 0.55f, 0.2f}};
  const float signW = std::min(front.length * 0.6f, 7.f);
  // On the parapet's top, inside the collider's height.
  WallBox(b, kTrim, front, 0, top + 0.9f, signW, signHeight, 0.25f, -0.3f,
          kSigns[(Hash(key) / 4) % 4]);
  RoofBoxes(b, roof, key.style, rng);
}

}  // namespace

MeshPtr BuildingMesh(const BuildingKey& key) {
  MeshBuilder b(kBuildingParts, kBay);
  RandomStream rng(Hash(key));
  switch (key.style) {
    case BuildingStyle::Tower:
    case BuildingStyle::Office:
      Banded(b, key, rng);
      break;
    case BuildingStyle::Apartment:
      Apartment(b, key, rng);
      break;
    case BuildingStyle::Townhouse:
      Townhouse(b, key, rng);
      break;
    case BuildingStyle::Shop:
      Shop(b, key, rng);
      break;
  }
  static const char* kNames[kStyleCount] = {"Tower", "Office", "Apartment", "Townhouse", "Shop"};
  return b.Finish(std::string(kNames[static_cast<int>(key.style)]) + "_" +
                  std::to_string(key.width) + "x" + std::to_string(key.depth) + "_" +
                  std::to_string(key.floors));
}

}  // namespace sc::content::city
