// The street grid and its road graph: junction and road nodes with their links and lane
// widths, the asphalt areas, the crossings, and the markings painted on the roads.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/PlanGrid.h"

namespace sc::content::city {
namespace detail {
namespace {

constexpr float kNodeSpacing = 18.f;  // at most this far between two nodes of a road
constexpr float kCrossingStart = 0.5f;
constexpr float kCrossingWidth = 2.5f;
constexpr float kNodeClearance = 5.f;  // first node of a road, past the junction box's edge
constexpr float kStopLine = 4.f;

float HalfLane(float width) { return width * 0.5f - kKerbRoom; }

// One direction of a street piece between two junction boxes.
struct Piece {
  bool alongX = true;    // runs along x (a horizontal line) or along z
  float cross = 0;       // the line's coordinate across its run
  float a0 = 0, a1 = 0;  // asphalt between the junction boxes, a0 < a1
  float width = kStreetWidth;
  int oneWay = 0;
  bool crossingAt0 = false, crossingAt1 = false;
  bool avenue = false;
};

Vector3 Point(const Piece& p, float along, float across, float y) {
  return p.alongX ? Vector3{along, y, p.cross + across} : Vector3{p.cross + across, y, along};
}

void Mark(CityPlan& plan, const Piece& p, float along, float across, float length, float width,
          bool lengthAlongRoad, bool yellow) {
  MarkingPlan m;
  m.center = Point(p, along, across, kMarkingLift);
  m.length = length;
  m.width = width;
  m.heading = (p.alongX == lengthAlongRoad) ? 90.f : 0.f;
  m.yellow = yellow;
  plan.markings.push_back(m);
}

void Dashes(CityPlan& plan, const Piece& p, float from, float to, float across, bool yellow) {
  constexpr float dash = 3.f, gap = 3.f;
  const float run = to - from;
  if (run < dash) return;
  const int n = static_cast<int>((run + gap) / (dash + gap));
  const float start = from + (run - (n * (dash + gap) - gap)) * 0.5f;
  for (int k = 0; k < n; ++k)
    Mark(plan, p, start + k * (dash + gap) + dash * 0.5f, across, dash, 0.15f, true, yellow);
}

// An arrow along the road, pointing toward +axis when dir > 0.
void Arrow(CityPlan& plan, const Piece& p, float along, float across, int dir) {
  Mark(plan, p, along - dir * 0.9f, across, 2.6f, 0.3f, true, false);
  MarkingPlan head;
  head.center = Point(p, along + dir * 1.1f, across, kMarkingLift);
  head.length = 1.4f;
  head.width = 1.3f;
  head.heading = p.alongX ? (dir > 0 ? 90.f : 270.f) : (dir > 0 ? 0.f : 180.f);
  head.arrow = true;
  plan.markings.push_back(head);
}

void Zebra(CityPlan& plan, const Piece& p, float at0) {
  const float half = p.width * 0.5f;
  const int stripes = static_cast<int>(p.width / 1.1f);
  const float first = -((stripes - 1) * 1.1f) * 0.5f;
  for (int k = 0; k < stripes; ++k) {
    const float across = first + k * 1.1f;
    if (std::abs(across) > half - 0.3f) continue;
    Mark(plan, p, at0 + kCrossingWidth * 0.5f, across, kCrossingWidth, 0.55f, true, false);
  }
}

void MarkPiece(CityPlan& plan, const Piece& p) {
  const float half = p.width * 0.5f;
  const float from = p.a0 + kStopLine + 0.6f, to = p.a1 - kStopLine - 0.6f;
  if (p.crossingAt0) Zebra(plan, p, p.a0 + kCrossingStart);
  if (p.crossingAt1) Zebra(plan, p, p.a1 - kCrossingStart - kCrossingWidth);
  // Edge lines, just inside the kerbs.
  for (float side : {-1.f, 1.f})
    Mark(plan, p, (from + to) * 0.5f, side * (half - 0.6f), to - from, 0.15f, true, false);
  if (p.oneWay == 0) {
    if (p.avenue) {
      for (float side : {-1.f, 1.f})
        Mark(plan, p, (from + to) * 0.5f, side * 0.2f, to - from, 0.15f, true, true);
    } else {
      Dashes(plan, p, from, to, 0, true);
    }
    // Right-hand traffic: cars heading toward +axis keep to the side their right points to.
    // Heading +x the right is -z; heading +z it is +x.
    const float rightOfPlus = p.alongX ? -1.f : 1.f;
    Mark(plan, p, p.a1 - kStopLine, rightOfPlus * half * 0.5f, half, 0.4f, false, false);
    Mark(plan, p, p.a0 + kStopLine, -rightOfPlus * half * 0.5f, half, 0.4f, false, false);
  } else {
    Dashes(plan, p, from, to, 0, false);
    const float stop = p.oneWay > 0 ? p.a1 - kStopLine : p.a0 + kStopLine;
    Mark(plan, p, stop, 0, p.width - 1.f, 0.4f, false, false);
    const float run = to - from;
    for (float f : {0.3f, 0.7f})
      for (float side : {-1.f, 1.f}) Arrow(plan, p, from + run * f, side * half * 0.5f, p.oneWay);
  }
}

class RoadBuilder {
 public:
  RoadBuilder(const Grid& g, CityPlan& plan) : g_(g), plan_(plan) {}

  void Build() {
    for (int i = 0; i < kLines; ++i)
      for (int j = 0; j < kLines; ++j) junction_[i][j] = -1;
    for (int i = 0; i < kLines; ++i)
      for (int j = 0; j < kLines; ++j)
        if (g_.Exists(i, j)) junction_[i][j] = AddJunction(g_.At(i, j), i, j);
    for (int j = 0; j < kLines; ++j)
      for (int i = 0; i < kCells; ++i)
        if (g_.h[j][i]) Segment(true, j, i);
    for (int i = 0; i < kLines; ++i)
      for (int j = 0; j < kCells; ++j)
        if (g_.v[i][j]) Segment(false, i, j);
    for (int s = 0; s < g_.stubCount; ++s) StubRoad(g_.stubs[s]);
    Crossings();
  }

 private:
  float HalfX(int i) const { return g_.vx[i].width * 0.5f; }
  float HalfZ(int j) const { return g_.hz[j].width * 0.5f; }

  int AddNode(Vector3 at, float widthDistance, bool oneWay, std::string name) {
    RoadNodePlan n;
    n.position = at;
    n.widthDistance = widthDistance;
    n.oneWay = oneWay;
    n.name = std::move(name);
    plan_.nodes.push_back(std::move(n));
    return static_cast<int>(plan_.nodes.size()) - 1;
  }

  int AddJunction(Vector3 at, int i, int j) {
    const float hx = HalfX(i), hz = HalfZ(j);
    const int node = AddNode(at, HalfLane(2 * std::min(hx, hz)), false, "Junction");
    JunctionPlan jp;
    jp.node = node;
    jp.stopDistance = std::max(hx, hz) + 1.5f;
    plan_.junctions.push_back(jp);
    plan_.nodes[node].junction = static_cast<int>(plan_.junctions.size()) - 1;
    plan_.roads.push_back({at.x - hx, at.z - hz, at.x + hx, at.z + hz});
    return node;
  }

  JunctionPlan& JunctionOf(int node) { return plan_.junctions[plan_.nodes[node].junction]; }

  // A chain of nodes from junction node `a` to junction node `b` (the direction traffic takes
  // on a one-way road), starting `clearA` past a and ending `clearB` before b.
  void Chain(int a, int b, float clearA, float clearB, float widthDistance, bool oneWay,
             std::vector<int>* out = nullptr) {
    const Vector3 pa = plan_.nodes[a].position, pb = plan_.nodes[b].position;
    const Vector3 d = pb - pa;
    const float length = d.magnitude();
    const Vector3 dir = d / length;
    const float s0 = clearA, s1 = length - clearB;
    const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / kNodeSpacing)));
    int previous = a;
    std::vector<int> chain;
    for (int k = 0; k <= steps; ++k) {
      const float s = s0 + (s1 - s0) * static_cast<float>(k) / static_cast<float>(steps);
      const char* name = k == 0 ? "1" : (k == steps ? "2" : "Node");
      const int n = AddNode(pa + dir * s, widthDistance, oneWay, name);
      plan_.nodes[n].previous = previous;
      if (previous != a) plan_.nodes[previous].next = n;
      previous = n;
      chain.push_back(n);
    }
    plan_.nodes[previous].next = b;
    JunctionOf(a).exits.push_back(chain.front());
    JunctionOf(a).exitOneWay.push_back(oneWay);
    if (!oneWay) {
      JunctionOf(b).exits.push_back(chain.back());
      JunctionOf(b).exitOneWay.push_back(false);
    }
    if (out) *out = std::move(chain);
  }

  // Segment `k` of a line: horizontal line `line` between vertical lines k and k + 1, or
  // vertical line `line` between horizontal lines k and k + 1.
  void Segment(bool alongX, int line, int k) {
    const Line& l = alongX ? g_.hz[line] : g_.vx[line];
    const int a = alongX ? junction_[k][line] : junction_[line][k];
    const int b = alongX ? junction_[k + 1][line] : junction_[line][k + 1];
    const float clearA = (alongX ? HalfX(k) : HalfZ(k)) + kNodeClearance;
    const float clearB = (alongX ? HalfX(k + 1) : HalfZ(k + 1)) + kNodeClearance;
    if (l.oneWay < 0)
      Chain(b, a, clearB, clearA, HalfLane(l.width), true);
    else
      Chain(a, b, clearA, clearB, HalfLane(l.width), l.oneWay != 0);

    Piece p;
    p.alongX = alongX;
    p.cross = l.coord;
    p.width = l.width;
    p.oneWay = l.oneWay;
    p.avenue = line == kCentreLine && l.width >= kAvenueWidth;
    const Vector3 pa = plan_.nodes[a].position, pb = plan_.nodes[b].position;
    p.a0 = (alongX ? pa.x : pa.z) + clearA - kNodeClearance;
    p.a1 = (alongX ? pb.x : pb.z) - clearB + kNodeClearance;
    // A crossing runs across this piece where blocks lie on both sides of it.
    Area unused;
    if (alongX) {
      const bool side0 = g_.BlockOfCell(k, line - 1, unused) && g_.BlockOfCell(k, line, unused);
      p.crossingAt0 = p.crossingAt1 = side0;
    } else {
      const bool side0 = g_.BlockOfCell(line - 1, k, unused) && g_.BlockOfCell(line, k, unused);
      p.crossingAt0 = p.crossingAt1 = side0;
    }
    pieces_.push_back(p);
    plan_.roads.push_back(
        alongX ? Area{p.a0, l.coord - p.width * 0.5f, p.a1, l.coord + p.width * 0.5f}
               : Area{l.coord - p.width * 0.5f, p.a0, l.coord + p.width * 0.5f, p.a1});
    MarkPiece(plan_, p);
  }

  // A dead-end road out of the ring, ending in a one-way loop around a lawn island.
  void StubRoad(const Stub& s) {
    static constexpr int dx[4] = {0, 1, 0, -1}, dz[4] = {1, 0, -1, 0};
    const bool vertical = s.side == 0 || s.side == 2;
    const int i = vertical ? s.line : (s.side == 1 ? kCells : 0);
    const int j = vertical ? (s.side == 0 ? kCells : 0) : s.line;
    const int ring = junction_[i][j];
    const Vector3 out{static_cast<float>(dx[s.side]), 0, static_cast<float>(dz[s.side])};
    const Vector3 origin = plan_.nodes[ring].position;
    const float ringHalf = vertical ? HalfZ(j) : HalfX(i);

    const int end = AddNode(origin + out * s.length, 2.f, false, "TurnAround");
    JunctionPlan jp;
    jp.node = end;
    jp.stopDistance = 6;
    jp.turnAround = true;
    plan_.junctions.push_back(jp);
    plan_.nodes[end].junction = static_cast<int>(plan_.junctions.size()) - 1;
    // The road out: its first exit at the ring, its last the way back from the loop.
    Chain(ring, end, ringHalf + kNodeClearance, 8.f, HalfLane(kStubWidth), false);

    // The loop, counter-clockwise seen from above, from the turn-around junction back to it.
    LoopPlan loop;
    loop.center = origin + out * (s.length + s.radius);
    loop.outer = s.radius + 4.5f;
    loop.island = s.radius - 4.5f;
    plan_.loops.push_back(loop);
    const float start = std::atan2(-out.z, -out.x);
    constexpr int kLoopNodes = 5;
    int previous = end;
    for (int k = 1; k <= kLoopNodes; ++k) {
      const float angle = start + static_cast<float>(k) * 2.f * 3.14159265f / (kLoopNodes + 1);
      const Vector3 at = loop.center + Vector3{std::cos(angle), 0, std::sin(angle)} * s.radius;
      const int n = AddNode(at, 2.f, true, k == 1 ? "1" : (k == kLoopNodes ? "2" : "Node"));
      plan_.nodes[n].previous = previous;
      if (previous != end) plan_.nodes[previous].next = n;
      if (k == 1) {
        JunctionOf(end).exits.insert(JunctionOf(end).exits.begin(), n);
        JunctionOf(end).exitOneWay.insert(JunctionOf(end).exitOneWay.begin(), true);
      }
      previous = n;
    }
    plan_.nodes[previous].next = end;

    // Asphalt: the road from the ring's kerb to the loop, and the loop's disc.
    const float w = kStubWidth * 0.5f;
    const Vector3 a = origin + out * ringHalf, b = loop.center;
    plan_.roads.push_back(
        {std::min(a.x, b.x) - (vertical ? w : 0.f), std::min(a.z, b.z) - (vertical ? 0.f : w),
         std::max(a.x, b.x) + (vertical ? w : 0.f), std::max(a.z, b.z) + (vertical ? 0.f : w)});
    plan_.roads.push_back({loop.center.x - loop.outer, loop.center.z - loop.outer,
                           loop.center.x + loop.outer, loop.center.z + loop.outer});
    Piece p;
    p.alongX = !vertical;
    p.cross = vertical ? origin.x : origin.z;
    p.width = kStubWidth;
    const float from = (vertical ? origin.z : origin.x), sign = vertical ? out.z : out.x;
    p.a0 = std::min(from + sign * ringHalf, from + sign * (s.length - 2));
    p.a1 = std::max(from + sign * ringHalf, from + sign * (s.length - 2));
    for (float side : {-1.f, 1.f})
      Mark(plan_, p, (p.a0 + p.a1) * 0.5f, side * (w - 0.6f), p.a1 - p.a0 - 2, 0.15f, true, false);
    Dashes(plan_, p, p.a0 + 1, p.a1 - 1, 0, true);
  }

  void Crossings() {
    for (const Piece& p : pieces_) {
      const float half = p.width * 0.5f;
      auto add = [&](float at0) {
        plan_.crossings.push_back(
            p.alongX ? Area{at0, p.cross - half, at0 + kCrossingWidth, p.cross + half}
                     : Area{p.cross - half, at0, p.cross + half, at0 + kCrossingWidth});
      };
      if (p.crossingAt0) add(p.a0 + kCrossingStart);
      if (p.crossingAt1) add(p.a1 - kCrossingStart - kCrossingWidth);
    }
  }

  const Grid& g_;
  CityPlan& plan_;
  int junction_[kLines][kLines];
  std::vector<Piece> pieces_;
};

}  // namespace

// ---- the grid ----

Grid::Grid() {
  for (int k = 0; k < kLines; ++k) {
    const float c = static_cast<float>(k - kCentreLine) * kPitch;
    vx[k].coord = hz[k].coord = c;
    vx[k].width = hz[k].width = k == kCentreLine ? kAvenueWidth : kStreetWidth;
    for (int i = 0; i < kCells; ++i) v[k][i] = h[k][i] = true;
  }
}

int Grid::Degree(int i, int j) const {
  int d = 0;
  if (j < kCells && v[i][j]) ++d;
  if (j > 0 && v[i][j - 1]) ++d;
  if (i < kCells && h[j][i]) ++d;
  if (i > 0 && h[j][i - 1]) ++d;
  return d;
}

bool Grid::Exists(int i, int j) const { return Degree(i, j) > 0; }

void Grid::CellSpan(int bx, int bz, int& x0, int& z0, int& x1, int& z1) const {
  x0 = x1 = bx;
  z0 = z1 = bz;
  // Merges are single removed segments that never touch one another, so a block is at most
  // two cells.
  if (bx > 0 && !v[bx][bz]) x0 = bx - 1;
  if (bx + 1 < kCells && !v[bx + 1][bz]) x1 = bx + 1;
  if (bz > 0 && !h[bz][bx]) z0 = bz - 1;
  if (bz + 1 < kCells && !h[bz + 1][bx]) z1 = bz + 1;
}

Area Grid::BlockArea(int x0, int z0, int x1, int z1) const {
  return {vx[x0].coord + vx[x0].width * 0.5f, hz[z0].coord + hz[z0].width * 0.5f,
          vx[x1 + 1].coord - vx[x1 + 1].width * 0.5f, hz[z1 + 1].coord - hz[z1 + 1].width * 0.5f};
}

bool Grid::BlockOfCell(int bx, int bz, Area& out) const {
  if (bx < 0 || bz < 0 || bx >= kCells || bz >= kCells) return false;
  int x0, z0, x1, z1;
  CellSpan(bx, bz, x0, z0, x1, z1);
  out = BlockArea(x0, z0, x1, z1);
  return true;
}

void PlanRoads(const Grid& grid, CityPlan& plan) { RoadBuilder(grid, plan).Build(); }

namespace {

bool Drivable(const Grid& g) {
  CityPlan trial;
  PlanRoads(g, trial);
  return CheckLanes(trial.nodes, trial.junctions).empty();
}

// An endpoint of a removed segment may not be the endpoint of another: blocks stay at most
// two cells and every junction keeps at least three roads.
bool TouchesRemoved(const Grid& g, int i0, int j0, int i1, int j1) {
  for (int e = 0; e < 2; ++e) {
    const int i = e ? i1 : i0, j = e ? j1 : j0;
    if (g.Degree(i, j) < 4) return true;
  }
  return false;
}

}  // namespace

Grid PlanGrid(uint32_t layout) {
  Grid g;
  RandomStream rng = Stream(layout, 1);
  static constexpr int kInner[] = {1, 2, 3, 5, 6, 7};

  // Two dead ends out of the ring, one on a north or south side, one on an east or west side.
  for (int s = 0; s < 2; ++s) {
    Stub& stub = g.stubs[g.stubCount++];
    stub.side = s == 0 ? (rng.Range(0, 2) ? 0 : 2) : (rng.Range(0, 2) ? 1 : 3);
    stub.line = kInner[rng.Range(0, 6)];
  }

  // Merged cells: the first is the football park. Merges across the ring or the avenues are
  // not offered, nor ones next to another merge.
  struct Merge {
    bool vertical;  // removes a segment of a vertical line (merging cells side by side in x)
    int line, k;
  };
  std::vector<Merge> candidates;
  for (int line : kInner)
    for (int k = 1; k < kCells - 1; ++k) {
      candidates.push_back({true, line, k});
      candidates.push_back({false, line, k});
    }
  for (size_t i = candidates.size(); i > 1; --i)
    std::swap(candidates[i - 1],
              candidates[static_cast<size_t>(rng.Range(0, static_cast<int>(i)))]);
  int merges = 0;
  for (const Merge& m : candidates) {
    if (merges == 2) break;
    bool& seg = m.vertical ? g.v[m.line][m.k] : g.h[m.line][m.k];
    const bool touches = m.vertical ? TouchesRemoved(g, m.line, m.k, m.line, m.k + 1)
                                    : TouchesRemoved(g, m.k, m.line, m.k + 1, m.line);
    if (touches) continue;
    seg = false;
    if (Drivable(g)) {
      ++merges;
    } else {
      seg = true;
    }
  }

  // One-way lines, two each way, in alternating directions where they can be.
  for (int axis = 0; axis < 2; ++axis) {
    std::vector<int> lines(std::begin(kInner), std::end(kInner));
    for (size_t i = lines.size(); i > 1; --i)
      std::swap(lines[i - 1], lines[static_cast<size_t>(rng.Range(0, static_cast<int>(i)))]);
    int made = 0, dir = rng.Range(0, 2) ? 1 : -1;
    for (int line : lines) {
      if (made == 2) break;
      Line& l = axis == 0 ? g.vx[line] : g.hz[line];
      const Line before = l;
      l.oneWay = dir;
      l.width = kOneWayWidth;
      if (Drivable(g)) {
        ++made;
        dir = -dir;
      } else {
        l = before;
      }
    }
  }
  return g;
}

}  // namespace detail

// ---- the lanes ----

namespace {

double NameNumber(const std::string& name, bool& ok) {
  char* end = nullptr;
  const double v = std::strtod(name.c_str(), &end);
  ok = !name.empty() && end && *end == '\0';
  return v;
}

std::string Describe(const std::vector<RoadNodePlan>& nodes, int n) {
  const Vector3 p = nodes[static_cast<size_t>(n)].position;
  return "node " + std::to_string(n) + " '" + nodes[static_cast<size_t>(n)].name + "' at (" +
         std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
         std::to_string(static_cast<int>(std::lround(p.z))) + ")";
}

}  // namespace

std::string CheckLanes(const std::vector<RoadNodePlan>& nodes,
                       const std::vector<JunctionPlan>& junctions) {
  const int n = static_cast<int>(nodes.size());
  if (n == 0) return "there are no road nodes";
  // States: 2n + d is a car at plain node n heading along next (d 0) or previous (d 1);
  // 2N + 2n + d is a car arriving at the junction that link leads to.
  const int states = 4 * n;
  auto isJunction = [&](int k) { return k >= 0 && nodes[static_cast<size_t>(k)].junction >= 0; };
  auto link = [&](int k, int d) {
    const RoadNodePlan& node = nodes[static_cast<size_t>(k)];
    return d == 0 ? node.next : node.previous;
  };
  std::vector<std::vector<int>> next(static_cast<size_t>(states));
  std::vector<char> wanted(static_cast<size_t>(states), 0);
  for (const JunctionPlan& j : junctions) {
    if (j.exits.empty() || j.exits.size() > 4)
      return Describe(nodes, j.node) + " has " + std::to_string(j.exits.size()) + " exits";
    for (int w : j.exits) {
      if (w < 0 || w >= n || isJunction(w))
        return Describe(nodes, j.node) + " has an exit that is not a road node";
      bool ok = false;
      NameNumber(nodes[static_cast<size_t>(w)].name, ok);
      if (!ok)
        return Describe(nodes, j.node) +
               " has an exit whose name is not a number: " + Describe(nodes, w);
    }
  }
  for (int k = 0; k < n; ++k) {
    if (isJunction(k)) continue;
    for (int d = 0; d < 2; ++d) {
      if (d == 1 && nodes[static_cast<size_t>(k)].oneWay) continue;
      const int s = 2 * k + d;
      wanted[static_cast<size_t>(s)] = 1;
      const int t = link(k, d);
      if (t < 0)
        return Describe(nodes, k) + " is a dead end (no " + (d ? "previous" : "next") + ")";
      if (!isJunction(t)) {
        next[static_cast<size_t>(s)].push_back(2 * t + d);
        continue;
      }
      const int arrive = 2 * n + s;
      wanted[static_cast<size_t>(arrive)] = 1;
      next[static_cast<size_t>(s)].push_back(arrive);
      const JunctionPlan& j =
          junctions[static_cast<size_t>(nodes[static_cast<size_t>(t)].junction)];
      for (int w : j.exits) {
        if (w == k) continue;  // never straight back into the road the car came from
        bool ok = false;
        const int dir = NameNumber(nodes[static_cast<size_t>(w)].name, ok) < 2 ? 0 : 1;
        next[static_cast<size_t>(arrive)].push_back(2 * w + dir);
      }
      if (next[static_cast<size_t>(arrive)].empty())
        return "a car reaching " + Describe(nodes, t) + " from " + Describe(nodes, k) +
               " can only turn back";
    }
  }
  auto reach = [&](const std::vector<std::vector<int>>& graph, int from) {
    std::vector<char> seen(graph.size(), 0);
    std::vector<int> stack{from};
    seen[static_cast<size_t>(from)] = 1;
    while (!stack.empty()) {
      const int s = stack.back();
      stack.pop_back();
      for (int t : graph[static_cast<size_t>(s)])
        if (!seen[static_cast<size_t>(t)]) {
          seen[static_cast<size_t>(t)] = 1;
          stack.push_back(t);
        }
    }
    return seen;
  };
  std::vector<std::vector<int>> back(static_cast<size_t>(states));
  for (int s = 0; s < states; ++s)
    for (int t : next[static_cast<size_t>(s)]) back[static_cast<size_t>(t)].push_back(s);
  int first = -1;
  for (int s = 0; s < states && first < 0; ++s)
    if (wanted[static_cast<size_t>(s)]) first = s;
  if (first < 0) return "there are no lanes";
  const auto forward = reach(next, first), backward = reach(back, first);
  for (int s = 0; s < states; ++s) {
    const int node = (s < 2 * n ? s : s - 2 * n) / 2;
    const bool wrongWay = !wanted[static_cast<size_t>(s)] && forward[static_cast<size_t>(s)] &&
                          s < 2 * n && !isJunction(node);
    if (wrongWay) return "a car can end up driving the wrong way at " + Describe(nodes, node);
    if (!wanted[static_cast<size_t>(s)]) continue;
    if (!forward[static_cast<size_t>(s)] || !backward[static_cast<size_t>(s)])
      return "the lane " + std::string(s % 2 ? "following previous" : "following next") + " at " +
             Describe(nodes, node) + " is cut off from the rest of the roads";
  }
  return {};
}

}  // namespace sc::content::city
