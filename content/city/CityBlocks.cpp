// The blocks of the city: districts, what each block is used for, the lots and buildings, the
// parks, the plaza and the football park, the street furniture, the verges outside the ring
// road, and the named spots.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/PlanGrid.h"

namespace sc::content::city {

StyleMetrics Metrics(BuildingStyle style) {
  switch (style) {
    case BuildingStyle::Tower:
      return {4.6f, 3.4f, 2.2f};
    case BuildingStyle::Office:
      return {4.2f, 3.4f, 1.1f};
    case BuildingStyle::Apartment:
      return {3.3f, 3.0f, 0.9f};
    case BuildingStyle::Townhouse:
      return {3.4f, 3.1f, 3.6f};
    case BuildingStyle::Shop:
      return {4.2f, 3.2f, 1.6f};
  }
  return {};
}

float BuildingHeight(const BuildingKey& key) {
  const StyleMetrics m = Metrics(key.style);
  return m.groundFloor + m.floor * static_cast<float>(std::max(0, key.floors - 1)) + m.crown;
}

const SpotPlan* CityPlan::Spot(const std::string& name) const {
  for (const SpotPlan& s : spots)
    if (s.name == name) return &s;
  return nullptr;
}

const DistrictPalette& Palette(District d) {
  static const DistrictPalette palettes[kDistrictCount] = {
      // Downtown: steel, sand and slate towers with deep blue glass.
      {{{0.56f, 0.66f, 0.80f}, {0.86f, 0.81f, 0.70f}, {0.47f, 0.52f, 0.60f}, {0.90f, 0.91f, 0.92f}},
       {0.20f, 0.34f, 0.52f},
       {0.30f, 0.42f, 0.55f},
       {0.20f, 0.24f, 0.30f},
       {0.46f, 0.48f, 0.52f},
       false},
      // Old town: brick, ochre and cream under terracotta roofs.
      {{{0.74f, 0.38f, 0.30f}, {0.88f, 0.67f, 0.38f}, {0.93f, 0.87f, 0.73f}, {0.62f, 0.45f, 0.36f}},
       {0.17f, 0.21f, 0.27f},
       {0.38f, 0.32f, 0.20f},
       {0.42f, 0.30f, 0.10f},
       {0.66f, 0.30f, 0.22f},
       true},
      // Residential: pastel houses with slate roofs.
      {{{0.64f, 0.86f, 0.75f},
        {0.95f, 0.72f, 0.74f},
        {0.96f, 0.89f, 0.58f},
        {0.78f, 0.72f, 0.90f},
        {0.67f, 0.81f, 0.94f}},
       {0.24f, 0.34f, 0.44f},
       {0.36f, 0.36f, 0.30f},
       {0.40f, 0.32f, 0.12f},
       {0.42f, 0.44f, 0.50f},
       true},
      // Market: bold teal, orange, white and yellow shop fronts.
      {{{0.26f, 0.64f, 0.64f}, {0.96f, 0.60f, 0.27f}, {0.94f, 0.94f, 0.92f}, {0.98f, 0.82f, 0.30f}},
       {0.30f, 0.46f, 0.58f},
       {0.40f, 0.50f, 0.56f},
       {0.26f, 0.26f, 0.22f},
       {0.52f, 0.52f, 0.54f},
       false},
  };
  return palettes[static_cast<int>(d)];
}

namespace detail {
namespace {

constexpr float kLotSetback = 0.6f;
constexpr float kLotGap = 1.2f;

struct Footprint {
  int w, d;
};

struct StyleTable {
  Footprint footprints[3];
  int floors[3];
};

const StyleTable& Table(BuildingStyle s) {
  static const StyleTable tables[kStyleCount] = {
      {{{16, 16}, {20, 20}, {18, 14}}, {10, 14, 18}},  // Tower
      {{{12, 12}, {16, 12}, {20, 14}}, {5, 7, 9}},     // Office
      {{{12, 10}, {14, 12}, {18, 12}}, {3, 4, 6}},     // Apartment
      {{{8, 8}, {8, 10}, {10, 12}}, {2, 3, 4}},        // Townhouse
      {{{10, 8}, {12, 10}, {14, 10}}, {1, 2, 2}},      // Shop
  };
  return tables[static_cast<int>(s)];
}

struct Weighted {
  BuildingStyle style;
  float weight;
};

std::vector<Weighted> Styles(District d) {
  switch (d) {
    case District::Downtown:
      return {{BuildingStyle::Tower, 0.55f}, {BuildingStyle::Office, 0.45f}};
    case District::OldTown:
      return {{BuildingStyle::Townhouse, 0.65f}, {BuildingStyle::Shop, 0.35f}};
    case District::Residential:
      return {{BuildingStyle::Apartment, 0.6f}, {BuildingStyle::Townhouse, 0.4f}};
    case District::Market:
      break;
  }
  return {{BuildingStyle::Office, 0.35f},
          {BuildingStyle::Shop, 0.35f},
          {BuildingStyle::Apartment, 0.3f}};
}

struct Pattern {
  int along, across;  // lots along the block's longer side, and across it
  float weight;
};

std::vector<Pattern> Patterns(District d) {
  switch (d) {
    case District::Downtown:
      return {{1, 1, 0.3f}, {2, 1, 0.35f}, {2, 2, 0.35f}};
    case District::OldTown:
      return {{3, 2, 0.5f}, {3, 3, 0.2f}, {2, 2, 0.3f}};
    case District::Residential:
      return {{2, 2, 0.6f}, {2, 1, 0.4f}};
    case District::Market:
      break;
  }
  return {{2, 2, 0.5f}, {3, 2, 0.25f}, {2, 1, 0.25f}};
}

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

// Yaw turning a building's front (local -z) to face `outward`.
float FrontHeading(int side) {
  static constexpr float headings[4] = {180.f, 270.f, 0.f, 90.f};  // +z, +x, -z, -x
  return headings[side];
}

// Yaw turning local +z toward a direction on the ground.
float HeadingTo(float dx, float dz) {
  float h = std::atan2(dx, dz) * 57.2957795f;
  if (h < 0) h += 360.f;
  return h;
}

class BlockPlanner {
 public:
  BlockPlanner(const Grid& g, uint32_t seed, CityPlan& plan)
      : g_(g), plan_(plan), rng_(Stream(seed, 2)), props_(Stream(seed, 3)) {}

  void Plan() {
    Districts();
    Blocks();
    for (BlockPlan& b : plan_.blocks) {
      switch (b.use) {
        case BlockUse::Buildings:
          Lots(b);
          break;
        case BlockUse::Park:
          Park(b);
          break;
        case BlockUse::Plaza:
          Plaza(b);
          break;
        case BlockUse::FootballPark:
          FootballPark(b);
          break;
      }
      Sidewalk(b);
    }
    TrafficLights();
    Verges();
    Spots();
  }

 private:
  // ---- districts and blocks ----

  void Districts() {
    centres_[0] = {3.f + rng_.Range(0, 2), 3.f + rng_.Range(0, 2)};
    for (int d = 1; d < kDistrictCount; ++d) {
      for (int attempt = 0; attempt < 50; ++attempt) {
        const Vector2 c{static_cast<float>(rng_.Range(0, kCells)),
                        static_cast<float>(rng_.Range(0, kCells))};
        bool apart = true;
        for (int e = 0; e < d; ++e)
          if (Vector2::Distance(c, centres_[e]) < 3.5f) apart = false;
        centres_[d] = c;
        if (apart) break;
      }
    }
  }

  District DistrictOf(float cx, float cz) const {
    int best = 0;
    float bestD = 1e9f;
    for (int d = 0; d < kDistrictCount; ++d) {
      // Downtown reaches a little less far than the others.
      const float dist = Vector2::Distance({cx, cz}, centres_[d]) * (d == 0 ? 1.15f : 1.f);
      if (dist < bestD) {
        bestD = dist;
        best = d;
      }
    }
    return static_cast<District>(best);
  }

  void Blocks() {
    for (int bz = 0; bz < kCells; ++bz)
      for (int bx = 0; bx < kCells; ++bx) {
        int x0, z0, x1, z1;
        g_.CellSpan(bx, bz, x0, z0, x1, z1);
        if (x0 != bx || z0 != bz) continue;
        BlockPlan b;
        b.area = g_.BlockArea(x0, z0, x1, z1);
        b.cellX = x0;
        b.cellZ = z0;
        b.cellsX = x1 - x0 + 1;
        b.cellsZ = z1 - z0 + 1;
        b.district = DistrictOf((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
        plan_.blocks.push_back(b);
      }
    // The first merged block holds the football park, a second one stays built up.
    for (BlockPlan& b : plan_.blocks)
      if (b.cellsX * b.cellsZ > 1) {
        b.use = BlockUse::FootballPark;
        break;
      }
    // The plaza by the centre, where the population gathers.
    static constexpr int centre[4][2] = {{4, 4}, {3, 4}, {4, 3}, {3, 3}};
    for (const auto& c : centre) {
      BlockPlan* b = BlockAt(c[0], c[1]);
      if (b && b->cellsX * b->cellsZ == 1) {
        b->use = BlockUse::Plaza;
        plaza_ = b;
        break;
      }
    }
    // Three parks away from the centre, preferring the quiet districts.
    std::vector<BlockPlan*> options;
    for (BlockPlan& b : plan_.blocks) {
      const bool central = b.cellX >= 3 && b.cellX <= 4 && b.cellZ >= 3 && b.cellZ <= 4;
      if (b.use != BlockUse::Buildings || central || b.cellsX * b.cellsZ > 1) continue;
      options.push_back(&b);
      if (b.district == District::Residential || b.district == District::OldTown)
        options.push_back(&b);
    }
    for (int parks = 0; parks < 3 && !options.empty();) {
      BlockPlan* b = options[static_cast<size_t>(rng_.Range(0, static_cast<int>(options.size())))];
      options.erase(std::remove(options.begin(), options.end(), b), options.end());
      b->use = BlockUse::Park;
      ++parks;
    }
  }

  BlockPlan* BlockAt(int bx, int bz) {
    for (BlockPlan& b : plan_.blocks)
      if (bx >= b.cellX && bx < b.cellX + b.cellsX && bz >= b.cellZ && bz < b.cellZ + b.cellsZ)
        return &b;
    return nullptr;
  }

  // ---- buildings ----

  void Lots(const BlockPlan& b) {
    // Green courtyards between the houses of the quieter quarters.
    if (b.district == District::Residential || b.district == District::OldTown)
      plan_.lawns.push_back(b.area.Shrunk(plan_.sidewalkWidth + 0.3f));
    const Area inner = b.area.Shrunk(plan_.sidewalkWidth + kLotSetback);
    const size_t firstBuilding = plan_.buildings.size();
    const Pattern pattern = PickWeighted(rng_, Patterns(b.district));
    const bool longX = inner.width() >= inner.depth();
    const int nx = longX ? pattern.along : pattern.across;
    const int nz = longX ? pattern.across : pattern.along;
    const float lw = (inner.width() - kLotGap * (nx - 1)) / nx;
    const float ld = (inner.depth() - kLotGap * (nz - 1)) / nz;
    for (int iz = 0; iz < nz; ++iz)
      for (int ix = 0; ix < nx; ++ix) {
        Area lot{inner.x0 + ix * (lw + kLotGap), inner.z0 + iz * (ld + kLotGap), 0, 0};
        lot.x1 = lot.x0 + lw;
        lot.z1 = lot.z0 + ld;
        Lot(b, lot);
      }
    // Downtown's towers stand on paved forecourts, with planters in the corners left free.
    if (b.district != District::Downtown) return;
    const Area paved = b.area.Shrunk(plan_.sidewalkWidth + 0.3f);
    plan_.paths.push_back(paved);
    const float top = plan_.pavementHeight + kPathTopping;
    for (int k = 0; k < 4; ++k) {
      const float x = (k & 1) ? paved.x1 - 2.f : paved.x0 + 2.f;
      const float z = (k & 2) ? paved.z1 - 2.f : paved.z0 + 2.f;
      bool free = true;
      for (size_t i = firstBuilding; i < plan_.buildings.size(); ++i) {
        const BuildingPlan& bp = plan_.buildings[i];
        const bool turned = std::fmod(bp.heading, 180.f) != 0.f;
        const float hx = (turned ? bp.key.depth : bp.key.width) * 0.5f + 1.6f;
        const float hz = (turned ? bp.key.width : bp.key.depth) * 0.5f + 1.6f;
        if (std::abs(x - bp.position.x) < hx && std::abs(z - bp.position.z) < hz) free = false;
      }
      if (free) AddProp(PropKind::Planter, x, top, z, 0, props_.Range(0, 3));
    }
  }

  // The side of the block (0 +z, 1 +x, 2 -z, 3 -x) nearest to a lot: its front.
  int FrontSide(const Area& block, const Area& lot) {
    const float gaps[4] = {block.z1 - lot.z1, block.x1 - lot.x1, lot.z0 - block.z0,
                           lot.x0 - block.x0};
    int best = 0;
    for (int s = 1; s < 4; ++s)
      if (gaps[s] < gaps[best] - 0.5f ||
          (std::abs(gaps[s] - gaps[best]) <= 0.5f && rng_.Range(0, 2)))
        best = s;
    return best;
  }

  void Lot(const BlockPlan& b, const Area& lot) {
    const int side = FrontSide(b.area, lot);
    const bool frontAlongX = side == 0 || side == 2;
    const float frontLen = frontAlongX ? lot.width() : lot.depth();
    const float deepLen = frontAlongX ? lot.depth() : lot.width();

    const bool carParkDistrict =
        b.district == District::Market || b.district == District::Residential;
    if (carParkDistrict && frontLen >= 10 && deepLen >= 10 && rng_.value() < 0.12f) {
      CarPark(lot, side);
      return;
    }

    std::vector<Weighted> styles = Styles(b.district);
    for (int attempt = 0; attempt < 3 && !styles.empty(); ++attempt) {
      const Weighted pick = PickWeighted(rng_, styles);
      const StyleTable& t = Table(pick.style);
      // The largest footprint that fits, now and then the next largest for a livelier street.
      std::vector<int> fits;
      for (int f = 0; f < 3; ++f)
        if (t.footprints[f].w <= frontLen && t.footprints[f].d <= deepLen) fits.push_back(f);
      std::sort(fits.begin(), fits.end(), [&](int a, int c) {
        return t.footprints[a].w * t.footprints[a].d > t.footprints[c].w * t.footprints[c].d;
      });
      if (fits.empty()) {
        styles.erase(std::remove_if(styles.begin(), styles.end(),
                                    [&](const Weighted& w) { return w.style == pick.style; }),
                     styles.end());
        continue;
      }
      const int best = fits[fits.size() > 1 && rng_.value() < 0.3f ? 1 : 0];
      BuildingPlan bp;
      bp.key.style = pick.style;
      bp.key.width = t.footprints[best].w;
      bp.key.depth = t.footprints[best].d;
      bp.key.floors = t.floors[Floors(pick.style, lot)];
      bp.district = b.district;
      bp.heading = FrontHeading(side);
      bp.facade = rng_.Range(0, static_cast<int>(Palette(b.district).facades.size()));
      bp.litWindows = rng_.value() < 0.35f;
      bp.height = BuildingHeight(bp.key);
      // Flush with the front of the lot, centred along it.
      const float halfDeep = bp.key.depth * 0.5f;
      float x = lot.cx(), z = lot.cz();
      switch (side) {
        case 0:
          z = lot.z1 - halfDeep;
          break;
        case 1:
          x = lot.x1 - halfDeep;
          break;
        case 2:
          z = lot.z0 + halfDeep;
          break;
        default:
          x = lot.x0 + halfDeep;
          break;
      }
      bp.position = {x, plan_.pavementHeight, z};
      plan_.buildings.push_back(bp);
      return;
    }
    // Nothing fits: a small garden.
    if (b.district != District::Residential && b.district != District::OldTown)
      plan_.lawns.push_back(lot);
    const float top = plan_.pavementHeight + kTopping;
    AddProp(PropKind::Tree, lot.cx(), top, lot.cz(), 0, props_.Range(0, 3));
    AddProp(PropKind::Bush, lot.cx() + 2.5f, top, lot.cz(), 0, 0);
  }

  int Floors(BuildingStyle style, const Area& lot) {
    // Taller toward the heart of downtown.
    const float cx = lot.cx() / kPitch + kCells * 0.5f - 0.5f;
    const float cz = lot.cz() / kPitch + kCells * 0.5f - 0.5f;
    const float d = Vector2::Distance({cx, cz}, centres_[0]);
    int level = rng_.Range(0, 3);
    if (style == BuildingStyle::Tower || style == BuildingStyle::Office)
      level = std::clamp(level + (d < 1.2f ? 1 : 0) - (d > 2.5f ? 1 : 0), 0, 2);
    return level;
  }

  void CarPark(const Area& lot, int side) {
    const float top = plan_.pavementHeight + kPathTopping;
    plan_.paths.push_back(lot);
    const bool rowAlongX = side == 0 || side == 2;
    const float run = rowAlongX ? lot.width() : lot.depth();
    const int bays = static_cast<int>((run - 1) / 2.9f);
    const float start = (rowAlongX ? lot.x0 : lot.z0) + (run - bays * 2.9f) * 0.5f;
    // Cars nose in from the street side, in one row at the back of the lot.
    const float rowAt = (side == 0 || side == 1) ? (rowAlongX ? lot.z0 : lot.x0) + 2.6f
                                                 : (rowAlongX ? lot.z1 : lot.x1) - 2.6f;
    const float facing = FrontHeading(side) + 180.f;
    for (int k = 0; k <= bays; ++k) {
      const float at = start + k * 2.9f;
      MarkingPlan m;
      m.center = rowAlongX ? Vector3{at, top + kMarkingLift, rowAt}
                           : Vector3{rowAt, top + kMarkingLift, at};
      m.length = 4.8f;
      m.width = 0.12f;
      m.heading = rowAlongX ? 0.f : 90.f;
      plan_.markings.push_back(m);
      if (k == bays || props_.value() < 0.3f) continue;
      const float mid = at + 1.45f;
      AddProp(PropKind::ParkedCar, rowAlongX ? mid : rowAt, top, rowAlongX ? rowAt : mid,
              std::fmod(facing + (props_.value() < 0.5f ? 0.f : 180.f), 360.f), props_.Range(0, 6));
    }
  }

  // ---- parks ----

  bool FarFrom(const std::vector<Vector3>& points, float x, float z, float distance) const {
    for (const Vector3& p : points)
      if ((p.x - x) * (p.x - x) + (p.z - z) * (p.z - z) < distance * distance) return false;
    return true;
  }

  bool Clear(float x, float z, const std::vector<Area>& keepOut, float margin) const {
    for (const Area& a : keepOut)
      if (a.Shrunk(-margin).Contains(x, z)) return false;
    return true;
  }

  // Trees and bushes scattered over a lawn, away from its paths and from one another.
  void Scatter(const Area& lawn, const std::vector<Area>& keepOut, int trees, int bushes,
               float top) {
    std::vector<Vector3> placed;
    const Area inside = lawn.Shrunk(2.f);
    for (int attempt = 0; attempt < trees * 12 && trees > 0; ++attempt) {
      const float x = props_.Range(inside.x0, inside.x1), z = props_.Range(inside.z0, inside.z1);
      if (!Clear(x, z, keepOut, 2.5f) || !FarFrom(placed, x, z, 6.f)) continue;
      placed.push_back({x, top, z});
      AddProp(props_.value() < 0.35f ? PropKind::Conifer : PropKind::Tree, x, top, z,
              props_.Range(0.f, 360.f), props_.Range(0, 3));
      --trees;
    }
    for (int attempt = 0; attempt < bushes * 12 && bushes > 0; ++attempt) {
      const float x = props_.Range(inside.x0, inside.x1), z = props_.Range(inside.z0, inside.z1);
      if (!Clear(x, z, keepOut, 1.8f) || !FarFrom(placed, x, z, 3.5f)) continue;
      placed.push_back({x, top, z});
      AddProp(PropKind::Bush, x, top, z, props_.Range(0.f, 360.f), props_.Range(0, 2));
      --bushes;
    }
  }

  void Park(const BlockPlan& b) {
    const Area lawn = b.area.Shrunk(plan_.sidewalkWidth);
    plan_.lawns.push_back(lawn);
    const float top = plan_.pavementHeight + kTopping;
    const Area alongX{lawn.x0, lawn.cz() - 1.5f, lawn.x1, lawn.cz() + 1.5f};
    const Area alongZ{lawn.cx() - 1.5f, lawn.z0, lawn.cx() + 1.5f, lawn.z1};
    plan_.paths.push_back(alongX);
    plan_.paths.push_back(alongZ);
    const float area = lawn.width() * lawn.depth();
    Scatter(lawn, {alongX, alongZ}, static_cast<int>(area / 110.f), 5, top);
    // Benches face the paths near the middle; lamps light the crossing of the paths.
    const float pathTop = plan_.pavementHeight + kPathTopping;
    for (int k = 0; k < 4; ++k) {
      const float sx = (k & 1) ? 1.f : -1.f, sz = (k & 2) ? 1.f : -1.f;
      AddProp(PropKind::Bench, lawn.cx() + sx * 7.f, top, lawn.cz() + sz * 2.3f,
              sz > 0 ? 180.f : 0.f, 0);
      AddProp(PropKind::Lamp, lawn.cx() + sx * 2.2f, pathTop, lawn.cz() + sz * 2.2f,
              HeadingTo(-sx, -sz), 1);
    }
    parks_.push_back(&b);
  }

  void Plaza(const BlockPlan& b) {
    const Area paving = b.area.Shrunk(plan_.sidewalkWidth);
    plan_.paths.push_back(paving);
    const float top = plan_.pavementHeight + kPathTopping;
    AddProp(PropKind::Fountain, paving.cx(), top, paving.cz(), 0, 0);
    for (int k = 0; k < 4; ++k) {
      const float sx = (k & 1) ? 1.f : -1.f, sz = (k & 2) ? 1.f : -1.f;
      const float qx = paving.cx() + sx * paving.width() * 0.3f;
      const float qz = paving.cz() + sz * paving.depth() * 0.3f;
      AddProp(PropKind::Planter, qx, top, qz, 0, k % 3);
      AddProp(PropKind::Lamp, paving.cx() + sx * 8.f, top, paving.cz() + sz * 8.f,
              HeadingTo(-sx, -sz), 1);
      // Benches around the fountain, facing it.
      const float bx = (k < 2) ? paving.cx() + (k == 0 ? -7.f : 7.f) : paving.cx();
      const float bz = (k < 2) ? paving.cz() : paving.cz() + (k == 2 ? -7.f : 7.f);
      AddProp(PropKind::Bench, bx, top, bz, HeadingTo(paving.cx() - bx, paving.cz() - bz), 0);
    }
  }

  void FootballPark(const BlockPlan& b) {
    const Area lawn = b.area.Shrunk(plan_.sidewalkWidth);
    plan_.lawns.push_back(lawn);
    const float top = plan_.pavementHeight + kTopping;
    const bool longX = lawn.width() >= lawn.depth();
    const float longSide = longX ? lawn.width() : lawn.depth();
    const float shortSide = longX ? lawn.depth() : lawn.width();
    const float length = std::min(44.f, longSide - 14.f);
    const float width = std::min(26.f, shortSide - 6.f);
    const float hl = length * 0.5f, hw = width * 0.5f;
    const float cx = lawn.cx(), cz = lawn.cz();
    const Area pitch = longX ? Area{cx - hl - 2, cz - hw - 2, cx + hl + 2, cz + hw + 2}
                             : Area{cx - hw - 2, cz - hl - 2, cx + hw + 2, cz + hl + 2};
    plan_.pitches.push_back(pitch);
    const float pitchTop = plan_.pavementHeight + kPitchTopping;
    const float lineY = pitchTop + kMarkingLift;
    const float along = longX ? 90.f : 0.f, across = longX ? 0.f : 90.f;
    // (u, v): u along the pitch's length, v across it.
    auto at = [&](float u, float v) {
      return longX ? Vector3{cx + u, lineY, cz + v} : Vector3{cx + v, lineY, cz + u};
    };
    auto line = [&](float u, float v, float len, bool alongLength) {
      MarkingPlan m;
      m.center = at(u, v);
      m.length = len;
      m.width = 0.12f;
      m.heading = alongLength ? along : across;
      plan_.markings.push_back(m);
    };
    line(0, -hw, length, true);
    line(0, hw, length, true);
    line(-hl, 0, width, false);
    line(hl, 0, width, false);
    line(0, 0, width, false);
    for (float end : {-1.f, 1.f}) {
      const float box = 7.f, boxW = std::min(14.f, width - 4.f);
      line(end * (hl - box), 0, boxW, false);
      line(end * (hl - box * 0.5f), -boxW * 0.5f, box, true);
      line(end * (hl - box * 0.5f), boxW * 0.5f, box, true);
      line(end * (hl - 2.5f), 0, 7.f, false);
      line(end * (hl - 1.25f), -3.5f, 2.5f, true);
      line(end * (hl - 1.25f), 3.5f, 2.5f, true);
      line(end * (hl - 5.5f), 0, 0.3f, true);  // penalty spot
      const Vector3 goal = at(end * hl, 0);
      AddProp(PropKind::Goal, goal.x, pitchTop, goal.z,
              longX ? (end < 0 ? 90.f : 270.f) : (end < 0 ? 0.f : 180.f), 0);
    }
    constexpr int kCircle = 28;
    const float r = 4.5f;
    for (int k = 0; k < kCircle; ++k) {
      const float a = (k + 0.5f) * 2.f * 3.14159265f / kCircle;
      MarkingPlan m;
      m.center = at(std::cos(a) * r, std::sin(a) * r);
      m.length = 2.f * 3.14159265f * r / kCircle + 0.05f;
      m.width = 0.12f;
      // Tangent to the circle.
      const float tu = -std::sin(a), tv = std::cos(a);
      m.heading = longX ? HeadingTo(tu, tv) : HeadingTo(tv, tu);
      plan_.markings.push_back(m);
    }
    line(0, 0, 0.3f, true);  // centre spot
    Scatter(lawn, {pitch}, 10, 6, top);
    for (int k = -1; k <= 1; ++k) {
      const Vector3 p = at(k * 10.f, -hw - 3.2f);
      AddProp(PropKind::Bench, p.x, top, p.z, longX ? 0.f : 90.f, 0);
    }
    plan_.spots.push_back({"FootballPitch", at(0, 0) - Vector3{0, kMarkingLift, 0}, along});
  }

  // ---- street furniture ----

  void AddProp(PropKind kind, float x, float y, float z, float heading, int variant) {
    plan_.props.push_back({kind, {x, y, z}, heading, variant});
  }

  void Sidewalk(const BlockPlan& b) {
    const Area& a = b.area;
    const float w = plan_.sidewalkWidth, top = plan_.pavementHeight;
    plan_.sidewalks.push_back({a.x0, a.z0, a.x1, a.z0 + w});
    plan_.sidewalks.push_back({a.x0, a.z1 - w, a.x1, a.z1});
    plan_.sidewalks.push_back({a.x0, a.z0, a.x0 + w, a.z1});
    plan_.sidewalks.push_back({a.x1 - w, a.z0, a.x1, a.z1});
    const bool trees = Palette(b.district).streetTrees && b.use == BlockUse::Buildings;
    for (int side = 0; side < 4; ++side) {
      // Along the kerb from one corner to the next; `in` points into the block.
      Vector3 start, t, in;
      float length;
      switch (side) {
        case 0:
          start = {a.x0, top, a.z1}, t = {1, 0, 0}, in = {0, 0, -1}, length = a.width();
          break;
        case 1:
          start = {a.x1, top, a.z0}, t = {0, 0, 1}, in = {-1, 0, 0}, length = a.depth();
          break;
        case 2:
          start = {a.x0, top, a.z0}, t = {1, 0, 0}, in = {0, 0, 1}, length = a.width();
          break;
        default:
          start = {a.x0, top, a.z0}, t = {0, 0, 1}, in = {1, 0, 0}, length = a.depth();
          break;
      }
      const float outward = HeadingTo(-in.x, -in.z);
      auto put = [&](PropKind kind, float s, float depth, float heading, int variant) {
        const Vector3 p = start + t * s + in * depth;
        AddProp(kind, p.x, p.y, p.z, heading, variant);
      };
      const int lamps = std::max(1, static_cast<int>(std::lround((length - 12.f) / 20.f)));
      const float step = (length - 12.f) / lamps;
      std::vector<float> used;
      for (int k = 0; k < lamps; ++k) {
        const float s = 6.f + step * (k + 0.5f);
        put(PropKind::Lamp, s, 0.55f, outward, 0);
        used.push_back(s);
        if (k % 2 == 0) {
          put(PropKind::Bin, s + 1.4f, 0.5f, outward, 0);
          used.push_back(s + 1.4f);
        }
        if (trees && k + 1 < lamps) {
          put(PropKind::Tree, s + step * 0.5f, 1.1f, props_.Range(0.f, 360.f), props_.Range(0, 3));
          used.push_back(s + step * 0.5f);
        }
      }
      if (props_.value() < 0.5f) {
        const float s = props_.Range(8.f, length - 8.f);
        bool free = true;
        for (float u : used) free = free && std::abs(u - s) > 2.f;
        if (free) put(PropKind::Hydrant, s, 0.45f, outward, 0);
      }
      if (b.use == BlockUse::Buildings && lamps >= 2 && props_.value() < 0.35f) {
        const float s = 6.f + step;
        put(PropKind::Bench, s, w - 0.55f, outward, 0);
      }
    }
  }

  void TrafficLights() {
    for (int i = 0; i < kLines; ++i)
      for (int j = 0; j < kLines; ++j) {
        if (g_.Degree(i, j) < 3) continue;
        const Vector3 c = g_.At(i, j);
        const float hx = g_.vx[i].width * 0.5f, hz = g_.hz[j].width * 0.5f;
        // Two lights on opposite corners, turning between the diagonals from one junction to
        // the next.
        const int flip = (i + j) % 2;
        for (int k = 0; k < 2; ++k) {
          const float sx = (k == 0) == (flip == 0) ? 1.f : -1.f;
          const float sz = k == 0 ? 1.f : -1.f;
          const int cellX = sx > 0 ? i : i - 1, cellZ = sz > 0 ? j : j - 1;
          Area block;
          if (!g_.BlockOfCell(cellX, cellZ, block)) continue;
          const float cornerX = c.x + sx * hx, cornerZ = c.z + sz * hz;
          // Only where the block's corner is really there (not across a merged segment).
          const float bx = sx > 0 ? block.x0 : block.x1, bz = sz > 0 ? block.z0 : block.z1;
          if (std::abs(bx - cornerX) > 0.1f || std::abs(bz - cornerZ) > 0.1f) continue;
          AddProp(PropKind::TrafficLight, cornerX + sx * 0.7f, plan_.pavementHeight,
                  cornerZ + sz * 0.7f, HeadingTo(-sx, -sz), 0);
        }
      }
  }

  // ---- outside the ring ----

  void Verges() {
    const float s = plan_.streets.x1;  // the ring road's outer kerb (square city)
    const float far = s + kVergeDepth;
    std::vector<Area> cuts;
    for (const LoopPlan& l : plan_.loops) {
      const float r = l.outer + 1.f;
      const Area disc{l.center.x - r, l.center.z - r, l.center.x + r, l.center.z + r};
      // The cut reaches from the ring road's kerb over the loop.
      Area cut = disc;
      if (disc.z0 > s) cut.z0 = s;
      if (disc.z1 < -s) cut.z1 = -s;
      if (disc.x0 > s) cut.x0 = s;
      if (disc.x1 < -s) cut.x1 = -s;
      cuts.push_back(cut);
    }
    const Area sides[4] = {
        {-far, s, far, far}, {-far, -far, far, -s}, {s, -s, far, s}, {-far, -s, -s, s}};
    for (const Area& side : sides) {
      std::vector<Area> pieces{side};
      for (const Area& cut : cuts) {
        std::vector<Area> next;
        for (const Area& p : pieces) {
          if (!p.Overlaps(cut)) {
            next.push_back(p);
            continue;
          }
          if (cut.x0 > p.x0) next.push_back({p.x0, p.z0, cut.x0, p.z1});
          if (cut.x1 < p.x1) next.push_back({cut.x1, p.z0, p.x1, p.z1});
          const float lx0 = std::max(p.x0, cut.x0), lx1 = std::min(p.x1, cut.x1);
          if (cut.z0 > p.z0) next.push_back({lx0, p.z0, lx1, cut.z0});
          if (cut.z1 < p.z1) next.push_back({lx0, cut.z1, lx1, p.z1});
        }
        pieces = std::move(next);
      }
      for (const Area& p : pieces)
        if (p.width() > 1.f && p.depth() > 1.f) plan_.verges.push_back(p);
    }
    // A row of trees along the kerb and a looser one further out.
    const float top = plan_.pavementHeight;
    for (const Area& v : plan_.verges) {
      const bool alongX = v.width() >= v.depth();
      const float run = alongX ? v.width() : v.depth();
      for (float d = 7.f; d < run - 4.f; d += 14.f) {
        for (int row = 0; row < 2; ++row) {
          const float depth = row == 0 ? 5.f : props_.Range(18.f, 40.f);
          if (row == 1 && props_.value() < 0.4f) continue;
          float x, z;
          if (alongX) {
            x = v.x0 + d + (row ? props_.Range(-4.f, 4.f) : 0.f);
            z = (v.z0 >= s - 0.1f) ? v.z0 + depth : v.z1 - depth;
          } else {
            z = v.z0 + d + (row ? props_.Range(-4.f, 4.f) : 0.f);
            x = (v.x0 >= s - 0.1f) ? v.x0 + depth : v.x1 - depth;
          }
          if (!v.Shrunk(2.f).Contains(x, z)) continue;
          AddProp(row == 0 ? PropKind::Tree : PropKind::Conifer, x, top, z,
                  props_.Range(0.f, 360.f), props_.Range(0, 3));
        }
      }
    }
  }

  // ---- spots ----

  void Spots() {
    // The player starts around the central crossing, each spot facing along an avenue.
    plan_.spots.push_back({"PlayerSpawn", {0, 0.1f, -8}, 0});
    plan_.spots.push_back({"PlayerSpawn", {-8, 0.1f, 0}, 90});
    plan_.spots.push_back({"PlayerSpawn", {8, 0.1f, 0}, 270});
    if (plaza_) {
      const Area& a = plaza_->area;
      // The plaza corner nearest the centre, on its sidewalk.
      const float x = std::abs(a.x0) < std::abs(a.x1) ? a.x0 + 1.75f : a.x1 - 1.75f;
      const float z = std::abs(a.z0) < std::abs(a.z1) ? a.z0 + 1.75f : a.z1 - 1.75f;
      plan_.spots.push_back({"SpawnCenter", {x, plan_.pavementHeight, z}, 0});
      const float top = plan_.pavementHeight + kPathTopping;
      // Between the benches round the fountain and the paving's edge: open sky to take off.
      plan_.spots.push_back({"ChairSpot_Fly", {a.cx() + 11.5f, top, a.cz()}, 270});
    }
    const BlockPlan* park = parks_.empty() ? plaza_ : parks_.front();
    if (park) {
      const Area lawn = park->area.Shrunk(plan_.sidewalkWidth);
      const float top = plan_.pavementHeight + kPathTopping;
      plan_.spots.push_back(
          {"ChairSpot_Blade", {lawn.cx() + lawn.width() * 0.3f, top, lawn.cz()}, 90});
    }
    // The rescue starts on the south ring road, in the lane heading east.
    const float ringZ = g_.hz[0].coord;
    plan_.spots.push_back(
        {"RescueStart", {(g_.vx[2].coord + g_.vx[3].coord) * 0.5f, 0.1f, ringZ - 3.5f}, 90});
    // Interactable spots on sidewalks spread over the city: each the built-up block furthest
    // from those chosen so far.
    std::vector<const BlockPlan*> chosen;
    for (int k = 0; k < 6; ++k) {
      const BlockPlan* best = nullptr;
      float bestD = -1;
      for (const BlockPlan& b : plan_.blocks) {
        if (b.use != BlockUse::Buildings) continue;
        float d = 1e9f;
        for (const BlockPlan* c : chosen)
          d = std::min(d, std::hypot(b.area.cx() - c->area.cx(), b.area.cz() - c->area.cz()));
        if (chosen.empty()) d = -std::hypot(b.area.cx() - 60.f, b.area.cz() - 60.f);
        if (d > bestD || !best) {
          bestD = d;
          best = &b;
        }
      }
      if (!best) break;
      chosen.push_back(best);
      const Area& a = best->area;
      plan_.spots.push_back(
          {"InteractableSpot",
           {a.cx() + 5.f, plan_.pavementHeight, a.z0 + plan_.sidewalkWidth * 0.5f},
           0});
    }
  }

  const Grid& g_;
  CityPlan& plan_;
  RandomStream rng_, props_;
  Vector2 centres_[kDistrictCount];
  const BlockPlan* plaza_ = nullptr;
  std::vector<const BlockPlan*> parks_;
};

}  // namespace

void PlanBlocks(const Grid& grid, uint32_t seed, CityPlan& plan) {
  BlockPlanner(grid, seed, plan).Plan();
}

}  // namespace detail

CityPlan PlanCity(uint32_t seed) {
  CityPlan plan;
  plan.seed = seed;
  const detail::Grid grid = detail::PlanGrid(seed);
  const float s = grid.vx[detail::kCells].coord + grid.vx[detail::kCells].width * 0.5f;
  plan.streets = {-s, -s, s, s};
  const float b = s + detail::kVergeDepth + detail::kWallThickness;
  plan.bounds = {-b, -b, b, b};
  detail::PlanRoads(grid, plan);
  detail::PlanBlocks(grid, seed, plan);
  return plan;
}

}  // namespace sc::content::city
