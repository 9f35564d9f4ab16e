// The green and open blocks: parks with paths and trees, the plaza with its fountain, and the
// football park with its marked pitch and goals.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/BlockPlanner.h"

namespace sc::content::city::detail {

// Compares squared ground distances, so height plays no part. A point exactly `distance` away
// passes, and an empty list accepts any position.
bool BlockPlanner::FarFrom(const std::vector<Vector3>& points, float x, float z,
                           float distance) const {
  for (const Vector3& p : points)
    if ((p.x - x) * (p.x - x) + (p.z - z) * (p.z - z) < distance * distance) return false;
  return true;
}

// The negative shrink grows each area by `margin` on all four sides; a point on the grown edge
// still counts as blocked.
bool BlockPlanner::Clear(float x, float z, const std::vector<Area>& keepOut, float margin) const {
  for (const Area& a : keepOut)
    if (a.Shrunk(-margin).Contains(x, z)) return false;
  return true;
}

// Draws random points inside the lawn and drops those too near a kept-out area or an earlier
// plant. The attempt limit ends the search on a crowded lawn, so fewer plants than asked may
// appear. Rejected points also use up draws from `props_`, so changing a distance here shifts the
// random props that follow.
void BlockPlanner::Scatter(const Area& lawn, const std::vector<Area>& keepOut, int trees,
                           int bushes, float top) {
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
    // `placed` still holds the trees, so a bush keeps its distance from them too.
    if (!Clear(x, z, keepOut, 1.8f) || !FarFrom(placed, x, z, 3.5f)) continue;
    placed.push_back({x, top, z});
    AddProp(PropKind::Bush, x, top, z, props_.Range(0.f, 360.f), props_.Range(0, 2));
    --bushes;
  }
}

void BlockPlanner::Park(const BlockPlan& b) {
  const Area lawn = b.area.Shrunk(plan_.sidewalkWidth);
  plan_.lawns.push_back(lawn);
  const float top = plan_.pavementHeight + kTopping;
  const Area alongX{lawn.x0, lawn.cz() - 1.5f, lawn.x1, lawn.cz() + 1.5f};
  const Area alongZ{lawn.cx() - 1.5f, lawn.z0, lawn.cx() + 1.5f, lawn.z1};
  plan_.paths.push_back(alongX);
  plan_.paths.push_back(alongZ);
  const float area = lawn.width() * lawn.depth();
  // One tree per 110 square metres, rounded down: a 60 by 50 m lawn asks for 27. The paths reach
  // 1.5 m from their centre lines, so the 2.5 m tree margin keeps trunks 4 m away, behind the
  // benches at 2.3 m.
  Scatter(lawn, {alongX, alongZ}, static_cast<int>(area / 110.f), 5, top);
  // Benches face the paths near the middle; lamps light the crossing of the paths.
  const float pathTop = plan_.pavementHeight + kPathTopping;
  for (int k = 0; k < 4; ++k) {
    // The two low bits of k pick the signs, so 0 to 3 visit all four quadrants: k = 1 gives +x,
    // -z.
    const float sx = (k & 1) ? 1.f : -1.f, sz = (k & 2) ? 1.f : -1.f;
    AddProp(PropKind::Bench, lawn.cx() + sx * 7.f, top, lawn.cz() + sz * 2.3f, sz > 0 ? 180.f : 0.f,
            0);
    AddProp(PropKind::Lamp, lawn.cx() + sx * 2.2f, pathTop, lawn.cz() + sz * 2.2f,
            HeadingTo(-sx, -sz), 1);
  }
  // Keeps the block's address, not a copy, so the block must not move before Spots reads it.
  parks_.push_back(&b);
}

void BlockPlanner::Plaza(const BlockPlan& b) {
  const Area paving = b.area.Shrunk(plan_.sidewalkWidth);
  plan_.paths.push_back(paving);
  const float top = plan_.pavementHeight + kPathTopping;
  AddProp(PropKind::Fountain, paving.cx(), top, paving.cz(), 0, 0);
  // Planters and lamps go one to a quadrant, benches one to a half-axis: k = 0 and 1 lie 7 m out
  // along x, 2 and 3 along z.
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

void BlockPlanner::FootballPark(const BlockPlan& b) {
  const Area lawn = b.area.Shrunk(plan_.sidewalkWidth);
  plan_.lawns.push_back(lawn);
  const float top = plan_.pavementHeight + kTopping;
  const bool longX = lawn.width() >= lawn.depth();
  const float longSide = longX ? lawn.width() : lawn.depth();
  const float shortSide = longX ? lawn.depth() : lawn.width();
  // Leaves at least 7 m beyond each goal line and 3 m beyond each touchline: a 60 by 30 m lawn
  // gets lines of 44 by 24 m.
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
    // Swaps the axes when the pitch runs along z, so the layout below is written once for both
    // orientations.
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
    // On a 44 m pitch hl is 22: the box front lies at 15, and its sides, centred at 18.5, run from
    // there to the goal line.
    line(end * (hl - box), 0, boxW, false);
    line(end * (hl - box * 0.5f), -boxW * 0.5f, box, true);
    line(end * (hl - box * 0.5f), boxW * 0.5f, box, true);
    line(end * (hl - 2.5f), 0, 7.f, false);
    line(end * (hl - 1.25f), -3.5f, 2.5f, true);
    line(end * (hl - 1.25f), 3.5f, 2.5f, true);
    line(end * (hl - 5.5f), 0, 0.3f, true);  // penalty spot
    const Vector3 goal = at(end * hl, 0);
    // A goal's front is its local +z, so these headings turn both goals toward the centre spot.
    AddProp(PropKind::Goal, goal.x, pitchTop, goal.z,
            longX ? (end < 0 ? 90.f : 270.f) : (end < 0 ? 0.f : 180.f), 0);
  }
  constexpr int kCircle = 28;
  const float r = 4.5f;
  for (int k = 0; k < kCircle; ++k) {
    const float a = (k + 0.5f) * 2.f * 3.14159265f / kCircle;
    MarkingPlan m;
    m.center = at(std::cos(a) * r, std::sin(a) * r);
    // Each piece covers about 1.01 m of arc; the extra 5 cm makes neighbours overlap at the
    // joints.
    m.length = 2.f * 3.14159265f * r / kCircle + 0.05f;
    m.width = 0.12f;
    // Tangent to the circle.
    const float tu = -std::sin(a), tv = std::cos(a);
    // HeadingTo takes x before z, so the tangent's parts swap just as `at` swaps them.
    m.heading = longX ? HeadingTo(tu, tv) : HeadingTo(tv, tu);
    plan_.markings.push_back(m);
  }
  line(0, 0, 0.3f, true);  // centre spot
  Scatter(lawn, {pitch}, 10, 6, top);
  for (int k = -1; k <= 1; ++k) {
    const Vector3 p = at(k * 10.f, -hw - 3.2f);
    AddProp(PropKind::Bench, p.x, top, p.z, longX ? 0.f : 90.f, 0);
  }
  // Takes the marking lift off again, so the spot rests on the grass.
  plan_.spots.push_back({"FootballPitch", at(0, 0) - Vector3{0, kMarkingLift, 0}, along});
}

}  // namespace sc::content::city::detail
