// Street furniture along every kerb (lamps, bins, hydrants, benches, street trees), traffic
// lights at the junctions, the verges outside the ring road, and the named spots.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/BlockPlanner.h"

namespace sc::content::city::detail {

void BlockPlanner::Sidewalk(const BlockPlan& b) {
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
      // A quarter of the way from the first lamp to the next: clear of the street tree midway,
      // so that walkers keep a lane between the two.
      const float s = 6.f + step * 0.75f;
      put(PropKind::Bench, s, w - 0.55f, outward, 0);
    }
  }
}

void BlockPlanner::TrafficLights() {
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

void BlockPlanner::Verges() {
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
        AddProp(row == 0 ? PropKind::Tree : PropKind::Conifer, x, top, z, props_.Range(0.f, 360.f),
                props_.Range(0, 3));
      }
    }
  }
}

void BlockPlanner::Spots() {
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
    plan_.spots.push_back({"InteractableSpot",
                           {a.cx() + 5.f, plan_.pavementHeight, a.z0 + plan_.sidewalkWidth * 0.5f},
                           0});
  }
}

}  // namespace sc::content::city::detail
