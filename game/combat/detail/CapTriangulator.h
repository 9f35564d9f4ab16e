#pragma once
// Triangulates the cap of a cut: the planar region to the left of a set of directed boundary
// edges (outer loops counter-clockwise, holes clockwise), in 2D coordinates of the plane.
//
// The one promise that matters most: every point is used (new ones only where `taken` forces
// it, see steiner()), each given edge is used once in its own direction, and every new edge
// once in each direction, none of them one of the `taken` pairs. A surface
// whose open border is the given edges (reversed) therefore stays closed whatever the
// geometry, even where the loops touch, run through collinear points or overlap. For
// well-formed regions the triangles also cover the region exactly, counter-clockwise.
//
// Loops are traced by always taking the leftmost turn where several edges leave one point
// (so loops touching at a point stay apart and a hole touching its outer loop joins it);
// holes go to the smallest outer loop that contains them and are joined to it by bridge
// edges; the result is ear-clipped. Collinear points are never dropped (dropping one would
// open a crack beside the cut): they simply cannot be an ear's tip while a better ear exists.
// Where clipping gets stuck or turns a triangle over (loops that touch in the middle of an
// edge, edges the surface already has), a ring of up to 96 points is triangulated by an
// exhaustive search instead; an edge of the surface that the cap cannot avoid is split by a
// point of the cap's own (see steiner()).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/combat/detail/SliceTables.h"

namespace sc::detail {

struct CapEdge {
  uint32_t from, to;
};

class CapTriangulator {
 public:
  // xy holds x, y for each point id; tris receives three ids per triangle. `taken` lists point
  // pairs already joined by an edge elsewhere in the surface (either way round): the cap
  // makes no edge between them where it can help it, as that edge would then belong to four
  // triangles.
  // Points the cap had to add, numbered on from the given points: each is the middle of the
  // pair listed here.
  const std::vector<CapEdge>& steiner() const { return steiner_; }

  void Run(const std::vector<double>& xy, const std::vector<CapEdge>& edges,
           const std::vector<CapEdge>& taken, std::vector<uint32_t>& tris) {
    tris.clear();
    steiner_.clear();
    xy_ = &xy;
    pointCount_ = static_cast<uint32_t>(xy.size() / 2);
    taken_.Reset(taken.size() + edges.size() + 16);
    for (const CapEdge& e : taken) Take(e.from, e.to);
    const uint32_t n = static_cast<uint32_t>(xy.size() / 2);
    if (edges.empty() || n == 0) return;
    // Loops that enclose a negative area in all come from an inside-out surface: cap it as
    // the right way round, then turn the triangles over.
    double area = 0;
    for (const CapEdge& e : edges) area += X(e.from) * Y(e.to) - X(e.to) * Y(e.from);
    const bool inverted = area < 0;
    if (inverted) {
      reversed_.clear();
      for (const CapEdge& e : edges) reversed_.push_back({e.to, e.from});
    }
    TraceLoops(n, inverted ? reversed_ : edges);
    Nest();
    for (size_t r = 0; r < regionOuter_.size(); ++r) TriangulateRegion(r, tris);
    if (inverted)
      for (size_t t = 0; t < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
  }

 private:
  struct Node {
    uint32_t id;
    double x, y;
    int prev, next;
    bool alive;
    bool blocker;  // reflex or flat: may sit inside another vertex's ear
    bool listed;   // in blockers_
  };

  static uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
  }
  void Take(uint32_t a, uint32_t b) {
    bool inserted;
    taken_.FindOrInsert(PairKey(a, b), 1, inserted);
  }
  void Make(uint32_t a, uint32_t b) {
    bool inserted;
    made_.FindOrInsert(PairKey(a, b), 1, inserted);
  }
  bool Taken(uint32_t a, uint32_t b) {
    return taken_.Find(PairKey(a, b)) != nullptr || made_.Find(PairKey(a, b)) != nullptr;
  }

  double X(uint32_t id) const { return (*xy_)[2 * id]; }
  double Y(uint32_t id) const { return (*xy_)[2 * id + 1]; }

  static double Orient(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  }

  // --- loops -------------------------------------------------------------------------------

  void TraceLoops(uint32_t n, const std::vector<CapEdge>& edges) {
    const size_t m = edges.size();
    outStart_.assign(n + 1, 0);
    for (const CapEdge& e : edges) ++outStart_[e.from + 1];
    for (uint32_t i = 0; i < n; ++i) outStart_[i + 1] += outStart_[i];
    outEdge_.resize(m);
    fill_.assign(outStart_.begin(), outStart_.end() - 1);
    for (uint32_t e = 0; e < m; ++e) outEdge_[fill_[edges[e].from]++] = e;
    used_.assign(m, 0);

    loopPts_.clear();
    loopStart_.clear();
    for (uint32_t e0 = 0; e0 < m; ++e0) {
      if (used_[e0]) continue;
      used_[e0] = 1;
      const uint32_t start = edges[e0].from;
      loopStart_.push_back(static_cast<uint32_t>(loopPts_.size()));
      loopPts_.push_back(start);
      uint32_t cur = e0;
      for (;;) {
        const uint32_t from = edges[cur].from, v = edges[cur].to;
        int best = -1;
        double bestTurn = -10;
        const double dx = X(v) - X(from), dy = Y(v) - Y(from);
        const uint32_t begin = outStart_[v], end = outStart_[v + 1];
        for (uint32_t k = begin; k < end; ++k) {
          const uint32_t f = outEdge_[k];
          if (used_[f] && f != e0) continue;
          double turn = 0;
          if (end - begin > 1) {
            const double ex = X(edges[f].to) - X(v), ey = Y(edges[f].to) - Y(v);
            turn = std::atan2(dx * ey - dy * ex, dx * ex + dy * ey);
          }
          if (turn > bestTurn) {
            bestTurn = turn;
            best = static_cast<int>(f);
          }
        }
        // Back at the start (or stuck on a broken chain, which closed input never gives).
        if (best < 0 || static_cast<uint32_t>(best) == e0) break;
        used_[best] = 1;
        loopPts_.push_back(v);
        cur = static_cast<uint32_t>(best);
      }
    }
    loopStart_.push_back(static_cast<uint32_t>(loopPts_.size()));
  }

  size_t LoopCount() const { return loopStart_.size() - 1; }
  uint32_t LoopBegin(size_t l) const { return loopStart_[l]; }
  uint32_t LoopEnd(size_t l) const { return loopStart_[l + 1]; }

  double LoopArea(size_t l) const {
    const uint32_t b = LoopBegin(l), e = LoopEnd(l);
    if (e - b < 3) return 0;
    const double ox = X(loopPts_[b]), oy = Y(loopPts_[b]);
    double a = 0;
    for (uint32_t i = b + 1; i + 1 < e; ++i)
      a += Orient(ox, oy, X(loopPts_[i]), Y(loopPts_[i]), X(loopPts_[i + 1]), Y(loopPts_[i + 1]));
    return a * 0.5;
  }

  // Even-odd test of a point against loop l.
  bool LoopContains(size_t l, double px, double py) const {
    bool inside = false;
    const uint32_t b = LoopBegin(l), e = LoopEnd(l);
    for (uint32_t i = b, j = e - 1; i < e; j = i++) {
      const double xi = X(loopPts_[i]), yi = Y(loopPts_[i]);
      const double xj = X(loopPts_[j]), yj = Y(loopPts_[j]);
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  }

  void Nest() {
    const size_t loops = LoopCount();
    area_.resize(loops);
    box_.resize(loops * 4);
    for (size_t l = 0; l < loops; ++l) {
      area_[l] = LoopArea(l);
      double* bx = &box_[l * 4];
      bx[0] = bx[1] = INFINITY;
      bx[2] = bx[3] = -INFINITY;
      for (uint32_t i = LoopBegin(l); i < LoopEnd(l); ++i) {
        const double x = X(loopPts_[i]), y = Y(loopPts_[i]);
        bx[0] = std::min(bx[0], x);
        bx[1] = std::min(bx[1], y);
        bx[2] = std::max(bx[2], x);
        bx[3] = std::max(bx[3], y);
      }
    }
    regionOuter_.clear();
    regionFlipped_.clear();
    regionHoles_.clear();
    for (size_t l = 0; l < loops; ++l) {
      if (LoopEnd(l) - LoopBegin(l) < 3 || area_[l] < 0) continue;
      regionOuter_.push_back(static_cast<uint32_t>(l));
      regionFlipped_.push_back(0);
      regionHoles_.emplace_back();
    }
    mark_.assign(xy_->size() / 2, 0);
    uint32_t stamp = 0;
    for (size_t h = 0; h < loops; ++h) {
      if (LoopEnd(h) - LoopBegin(h) < 3 || area_[h] >= 0) continue;
      int best = -1;
      for (size_t r = 0; r < regionOuter_.size(); ++r) {
        const size_t o = regionOuter_[r];
        if (area_[o] < -area_[h]) continue;
        if (best >= 0 && area_[o] >= area_[regionOuter_[best]]) continue;
        // (With some slack: a hole may touch its outer loop, and rounding then puts it a
        // hair outside the outer loop's box.)
        const double* hb = &box_[h * 4];
        const double* ob = &box_[o * 4];
        const double slack = 1e-6 * (ob[2] - ob[0] + ob[3] - ob[1]);
        if (hb[0] < ob[0] - slack || hb[1] < ob[1] - slack || hb[2] > ob[2] + slack ||
            hb[3] > ob[3] + slack)
          continue;
        if (HoleInside(h, o, ++stamp)) best = static_cast<int>(r);
      }
      if (best >= 0) {
        regionHoles_[best].push_back(static_cast<uint32_t>(h));
      } else {
        // A clockwise loop in no outer loop (an inside-out shell): its own region, turned.
        regionOuter_.push_back(static_cast<uint32_t>(h));
        regionFlipped_.push_back(1);
        regionHoles_.emplace_back();
      }
    }
  }

  bool HoleInside(size_t h, size_t o, uint32_t stamp) {
    for (uint32_t i = LoopBegin(o); i < LoopEnd(o); ++i) mark_[loopPts_[i]] = stamp;
    // Hole points that are not also on the outer loop vote (one of them may still lie on the
    // outer loop's edge, where the test can go either way).
    const uint32_t b = LoopBegin(h), e = LoopEnd(h);
    const uint32_t step = std::max(1u, (e - b) / 7);
    int inside = 0, votes = 0;
    for (uint32_t i = b; i < e && votes < 7; i += step) {
      const uint32_t p = loopPts_[i];
      if (mark_[p] == stamp) continue;
      ++votes;
      inside += LoopContains(o, X(p), Y(p)) ? 1 : 0;
    }
    if (votes > 0) return 2 * inside > votes;
    // Every point is shared: test just beside the middle of the first edge, on its left (the
    // side outside the hole).
    const uint32_t p = loopPts_[b], q = loopPts_[b + 1];
    const double mx = (X(p) + X(q)) * 0.5, my = (Y(p) + Y(q)) * 0.5;
    const double dx = X(q) - X(p), dy = Y(q) - Y(p);
    return LoopContains(o, mx - dy * 1e-6, my + dx * 1e-6);
  }

  // --- one region: an outer loop and its holes -----------------------------------------------

  int NewNode(uint32_t id) {
    nodes_.push_back(Node{id, X(id), Y(id), -1, -1, true, false, false});
    return static_cast<int>(nodes_.size()) - 1;
  }

  // A ring of nodes for loop l (reversed when `reverse`); returns one of its nodes.
  int MakeRing(size_t l, bool reverse) {
    const uint32_t b = LoopBegin(l), e = LoopEnd(l);
    int first = -1, last = -1;
    for (uint32_t k = 0; k < e - b; ++k) {
      const uint32_t id = loopPts_[reverse ? e - 1 - k : b + k];
      const int node = NewNode(id);
      if (first < 0) first = node;
      if (last >= 0) {
        nodes_[last].next = node;
        nodes_[node].prev = last;
      }
      last = node;
    }
    nodes_[last].next = first;
    nodes_[first].prev = last;
    return first;
  }

  void TriangulateRegion(size_t r, std::vector<uint32_t>& tris) {
    nodes_.clear();
    repeats_.clear();
    const bool flipped = regionFlipped_[r] != 0;
    int ring = MakeRing(regionOuter_[r], flipped);
    int count = static_cast<int>(LoopEnd(regionOuter_[r]) - LoopBegin(regionOuter_[r]));

    // Holes from left to right, each bridged from its leftmost point.
    holeOrder_.clear();
    for (uint32_t h : regionHoles_[r]) {
      uint32_t left = LoopBegin(h);
      for (uint32_t i = LoopBegin(h); i < LoopEnd(h); ++i) {
        const uint32_t p = loopPts_[i], q = loopPts_[left];
        if (X(p) < X(q) || (X(p) == X(q) && Y(p) < Y(q))) left = i;
      }
      holeOrder_.push_back({X(loopPts_[left]), h, left - LoopBegin(h)});
    }
    std::sort(holeOrder_.begin(), holeOrder_.end(),
              [](const HoleRef& a, const HoleRef& b) { return a.x < b.x; });
    holeRings_.clear();
    bridges_.clear();
    for (const HoleRef& hr : holeOrder_) {
      int node = MakeRing(hr.loop, false);
      for (uint32_t k = 0; k < hr.leftmost; ++k) node = nodes_[node].next;
      holeRings_.push_back(node);
    }
    for (size_t k = 0; k < holeRings_.size(); ++k) {
      count += static_cast<int>(LoopEnd(holeOrder_[k].loop) - LoopBegin(holeOrder_[k].loop));
      count += Bridge(ring, holeRings_[k], k + 1);
    }

    const size_t firstTri = tris.size();
    EarClip(ring, count, tris);
    SplitRepeats(firstTri, tris);
    if (flipped)
      for (size_t t = firstTri; t < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
  }

  struct HoleRef {
    double x;
    uint32_t loop;
    uint32_t leftmost;  // offset of the leftmost point in the loop
  };

  // Whether direction (dx, dy) from node m points into the region (left of the boundary).
  // `closed`: directions along either edge (within a hair) count as inside too.
  bool InCone(int m, double dx, double dy, bool closed = false) const {
    const Node& a = nodes_[nodes_[m].prev];
    const Node& b = nodes_[m];
    const Node& c = nodes_[nodes_[m].next];
    const double ox = c.x - b.x, oy = c.y - b.y;  // outgoing
    const double ix = a.x - b.x, iy = a.y - b.y;  // back along the incoming edge
    const double left = ox * dy - oy * dx;        // d left of the outgoing edge
    const double right = dx * iy - dy * ix;       // d right of the incoming edge (reversed)
    if (closed) {
      const double d = std::sqrt(Sq(dx, dy));
      const double l = -1e-6 * d * std::sqrt(Sq(ox, oy)), r = -1e-6 * d * std::sqrt(Sq(ix, iy));
      if (Orient(a.x, a.y, b.x, b.y, c.x, c.y) > 0) return left >= l && right >= r;
      return left >= l || right >= r;
    }
    if (Orient(a.x, a.y, b.x, b.y, c.x, c.y) > 0) return left > 0 && right > 0;
    return left > 0 || right > 0;
  }

  // Whether segment p-q crosses edge a-b or passes through one of its ends.
  static bool Blocks(const Node& p, const Node& q, const Node& a, const Node& b) {
    if (a.id == p.id || a.id == q.id || b.id == p.id || b.id == q.id) return false;
    const double o1 = Orient(p.x, p.y, q.x, q.y, a.x, a.y);
    const double o2 = Orient(p.x, p.y, q.x, q.y, b.x, b.y);
    const double o3 = Orient(a.x, a.y, b.x, b.y, p.x, p.y);
    const double o4 = Orient(a.x, a.y, b.x, b.y, q.x, q.y);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
      return true;
    auto within = [&](const Node& s) {
      return std::min(p.x, q.x) <= s.x && s.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= s.y &&
             s.y <= std::max(p.y, q.y);
    };
    return (o1 == 0 && within(a)) || (o2 == 0 && within(b));
  }

  // Joins the hole ring at node h to the ring holding `ring`; returns the nodes added.
  int Bridge(int ring, int h, size_t nextHole) {
    // A point the hole shares with the ring joins them there, with no bridge edges.
    ++stampGen_;
    if (stampGen_ == 0) stampGen_ = 1;
    if (nodeMark_.size() < xy_->size() / 2) nodeMark_.resize(xy_->size() / 2, {0, -1});
    int n = ring;
    do {
      nodeMark_[nodes_[n].id] = {stampGen_, n};
      n = nodes_[n].next;
    } while (n != ring);
    int k = h;
    do {
      const NodeMark& mk = nodeMark_[nodes_[k].id];
      if (mk.stamp == stampGen_) {
        const int m = mk.node;
        const int mNext = nodes_[m].next, kNext = nodes_[k].next, kPrev = nodes_[k].prev;
        const int m2 = NewNode(nodes_[m].id);
        nodes_[m].next = kNext;
        nodes_[kNext].prev = m;
        nodes_[kPrev].next = m2;
        nodes_[m2].prev = kPrev;
        nodes_[m2].next = mNext;
        nodes_[mNext].prev = m2;
        nodes_[k].alive = false;
        return 0;
      }
      k = nodes_[k].next;
    } while (k != h);

    // Otherwise the nearest ring point the bridge can reach without crossing anything.
    candidates_.clear();
    const Node hn = nodes_[h];
    n = ring;
    do {
      const double dx = nodes_[n].x - hn.x, dy = nodes_[n].y - hn.y;
      // Points left of the hole first: the holes still to come all lie to its right.
      candidates_.push_back({dx > 0 ? 1 : 0, dx * dx + dy * dy, n});
      n = nodes_[n].next;
    } while (n != ring);
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
      return a.right != b.right ? a.right < b.right : a.d2 < b.d2;
    });
    // Best a clear bridge that is no edge of the surface, then a clear one, then one that at
    // least leaves the ring inwards.
    int chosen = -1, repeat = -1, coneOnly = -1;
    for (const Candidate& c : candidates_) {
      const Node& m = nodes_[c.node];
      if (!InCone(c.node, hn.x - m.x, hn.y - m.y)) continue;
      if (coneOnly < 0) coneOnly = c.node;
      if (Visible(c.node, h, ring, nextHole)) {
        if (!taken_.Find(PairKey(m.id, hn.id))) {
          chosen = c.node;
          break;
        }
        if (repeat < 0) repeat = c.node;
      }
    }
    if (chosen < 0)
      chosen = repeat >= 0 ? repeat : coneOnly >= 0 ? coneOnly : candidates_.front().node;
    if (taken_.Find(PairKey(nodes_[chosen].id, hn.id)))
      repeats_.push_back({nodes_[chosen].id, hn.id});

    const int m = chosen;
    bridges_.push_back({nodes_[m].id, hn.id});
    const int mNext = nodes_[m].next, hPrev = nodes_[h].prev;
    const int h2 = NewNode(nodes_[h].id);
    const int m2 = NewNode(nodes_[m].id);
    nodes_[m].next = h;
    nodes_[h].prev = m;
    nodes_[hPrev].next = h2;
    nodes_[h2].prev = hPrev;
    nodes_[h2].next = m2;
    nodes_[m2].prev = h2;
    nodes_[m2].next = mNext;
    nodes_[mNext].prev = m2;
    return 2;
  }

  bool Visible(int m, int h, int ring, size_t nextHole) const {
    const Node& p = nodes_[h];
    const Node& q = nodes_[m];
    auto clear = [&](int start) {
      int a = start;
      do {
        const int b = nodes_[a].next;
        if (Blocks(p, q, nodes_[a], nodes_[b])) return false;
        a = b;
      } while (a != start);
      return true;
    };
    if (!clear(ring) || !clear(h)) return false;
    for (size_t k = nextHole; k < holeRings_.size(); ++k)
      if (!clear(holeRings_[k])) return false;
    return true;
  }

  // --- ear clipping --------------------------------------------------------------------------

  void Classify(int i) {
    Node& b = nodes_[i];
    const Node& a = nodes_[b.prev];
    const Node& c = nodes_[b.next];
    const double o = Orient(a.x, a.y, b.x, b.y, c.x, c.y);
    b.blocker = !(o > 0 && o * o > 1e-18 * Sq(b.x - a.x, b.y - a.y) * Sq(c.x - b.x, c.y - b.y));
    if (b.blocker && !b.listed) {
      b.listed = true;
      (sortedReady_ ? lateBlockers_ : blockers_).push_back(i);
    }
  }

  static double Sq(double x, double y) { return x * x + y * y; }

  // Whether node k is a blocker inside the closed triangle a, b, c.
  bool Inside(int k, const Node& a, const Node& b, const Node& c, double minY, double maxY) const {
    const Node& p = nodes_[k];
    if (!p.alive || !p.blocker) return false;
    if (p.id == a.id || p.id == b.id || p.id == c.id) return false;
    if (p.y < minY || p.y > maxY) return false;
    return Orient(a.x, a.y, b.x, b.y, p.x, p.y) >= 0 && Orient(b.x, b.y, c.x, c.y, p.x, p.y) >= 0 &&
           Orient(c.x, c.y, a.x, a.y, p.x, p.y) >= 0;
  }

  // mode 0: a clearly convex tip, nothing in the ear, no edge the surface has already;
  // 1: any convex tip likewise; 2: such an edge allowed; 3: any convex tip; 4: anything
  // (only reached on broken geometry).
  bool IsEar(int i, int mode) {
    const Node& b = nodes_[i];
    const Node& a = nodes_[b.prev];
    const Node& c = nodes_[b.next];
    // Spikes and repeated points make a triangle with two corners at one point, which the
    // caller drops; clipping them first costs nothing and simplifies what is left.
    if (a.id == c.id || a.id == b.id || b.id == c.id) return true;
    if (mode == 4) return true;
    const double o = Orient(a.x, a.y, b.x, b.y, c.x, c.y);
    if (!(o > 0)) return false;
    if (mode < 2 && Taken(a.id, c.id)) return false;  // (after the cheaper test)
    if (mode == 0 && !(o * o > 1e-12 * Sq(b.x - a.x, b.y - a.y) * Sq(c.x - b.x, c.y - b.y)))
      return false;
    if (mode == 3) return true;
    const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Blockers sorted by x: only those in the ear's x range can be in it.
    auto it = std::lower_bound(blockers_.begin(), blockers_.end(), minX,
                               [this](int k, double x) { return nodes_[k].x < x; });
    for (; it != blockers_.end() && nodes_[*it].x <= maxX; ++it)
      if (Inside(*it, a, b, c, minY, maxY)) return false;
    for (int k : lateBlockers_)
      if (nodes_[k].x >= minX && nodes_[k].x <= maxX && Inside(k, a, b, c, minY, maxY))
        return false;
    return true;
  }

  void Emit(int a, int b, int c, std::vector<uint32_t>& tris) {
    tris.push_back(nodes_[a].id);
    tris.push_back(nodes_[b].id);
    tris.push_back(nodes_[c].id);
  }

  void EarClip(int start, int count, std::vector<uint32_t>& tris) {
    if (count < 3) return;
    const size_t mark = tris.size();
    ring_.clear();
    int v = start;
    for (int k = 0; k < count; ++k) {
      ring_.push_back(v);
      v = nodes_[v].next;
    }
    saved_ = ring_;
    auto restore = [&] {
      tris.resize(mark);
      MakeBridges(size_t(count));
      for (size_t k = 0; k < saved_.size(); ++k) {
        const int a = saved_[k], b = saved_[(k + 1) % saved_.size()];
        nodes_[a].next = b;
        nodes_[b].prev = a;
        nodes_[a].alive = true;
        nodes_[a].listed = false;
      }
    };
    MakeBridges(size_t(count));
    if (Greedy(start, count, true, tris)) {
      // Where loops touch (a hole meeting its outer loop at a point, say), greedy clipping
      // can go wrong and leave a triangle turned over at the end: search for a better one.
      if (count > kSearchLimit || !AnyTurned(tris, mark)) return;
      greedy_.assign(tris.begin() + long(mark), tris.end());
      restore();
      if (Search(start, count, false, tris)) return;
      restore();
      if (Search(start, count, true, tris) && !AnyTurned(tris, mark)) return;
      tris.resize(mark);
      tris.insert(tris.end(), greedy_.begin(), greedy_.end());
      return;
    }
    // Every ear left would repeat an edge the surface has (a crease lying in the plane), so
    // greedy clipping got stuck: search all triangulations instead, or else allow the repeat.
    restore();
    if (count <= kSearchLimit && Search(start, count, false, tris)) return;
    restore();
    if (count <= kSearchLimit && Search(start, count, true, tris)) return;
    restore();
    Greedy(start, count, false, tris);
  }

  bool AnyTurned(const std::vector<uint32_t>& tris, size_t from) const {
    for (size_t t = from; t + 2 < tris.size(); t += 3) {
      const uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
      if (a == b || b == c || a == c) continue;
      // Flat ones turned by a rounding error do not count.
      const double o = Orient(X(a), Y(a), X(b), Y(b), X(c), Y(c));
      if (o < -1e-6 * std::sqrt(Sq(X(b) - X(a), Y(b) - Y(a)) * Sq(X(c) - X(b), Y(c) - Y(b))))
        return true;
    }
    return false;
  }

  void DropNonBlockers(std::vector<int>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](int k) {
                                Node& n = nodes_[k];
                                if (n.alive && n.blocker) return false;
                                n.listed = false;  // listed again should it turn reflex
                                return true;
                              }),
               list.end());
  }

  // A bridge is an edge of the ring twice over (once each way): no ear may make it again.
  void MakeBridges(size_t count) {
    made_.Reset(count + bridges_.size() + 16);
    for (const CapEdge& b : bridges_) Make(b.from, b.to);
  }

  // Ear clipping; with `strict`, gives up (false) rather than repeat an edge or worse.
  bool Greedy(int start, int count, bool strict, std::vector<uint32_t>& tris) {
    blockers_.clear();
    lateBlockers_.clear();
    sortedReady_ = false;
    int i = start;
    for (int k = 0; k < count; ++k) {
      Classify(i);
      i = nodes_[i].next;
    }
    std::sort(blockers_.begin(), blockers_.end(),
              [this](int p, int q) { return nodes_[p].x < nodes_[q].x; });
    sortedReady_ = true;
    int ear = start, mode = 0, steps = 0;
    size_t clipped = 0;
    while (count > 3) {
      // Clipped tips and points turned convex can block no ear: drop them from time to time
      // (keeping the order), so that the ear tests scan only what may block.
      if (clipped * 2 > blockers_.size() + lateBlockers_.size() + 16) {
        DropNonBlockers(blockers_);
        DropNonBlockers(lateBlockers_);
        clipped = 0;
      }
      if (IsEar(ear, mode)) {
        ++clipped;
        const int a = nodes_[ear].prev, c = nodes_[ear].next;
        Emit(a, ear, c, tris);
        // A diagonal the surface or this cap has already (a point of the ring twice over,
        // as a bridge's ends are) is split afterwards, as in the search below.
        if (count > 3 && nodes_[a].id != nodes_[c].id && Taken(nodes_[a].id, nodes_[c].id))
          repeats_.push_back({nodes_[a].id, nodes_[c].id});
        Make(nodes_[a].id, nodes_[c].id);
        nodes_[ear].alive = false;
        nodes_[a].next = c;
        nodes_[c].prev = a;
        --count;
        Classify(a);
        Classify(c);
        ear = c;
        mode = 0;
        steps = 0;
        continue;
      }
      ear = nodes_[ear].next;
      if (++steps < count) continue;
      steps = 0;
      if (strict && mode == 1) return false;
      if (mode < 4) ++mode;
    }
    Emit(nodes_[ear].prev, ear, nodes_[ear].next, tris);
    return true;
  }

  // 0 when the ring's diagonal between nodes p and q leaves the ring, 1 when it lies inside,
  // 2 inside but an edge the surface has already.
  int Diagonal(int p, int q, bool relaxed) {
    const Node& a = nodes_[p];
    const Node& b = nodes_[q];
    if (a.id == b.id) return 0;
    if (!InCone(p, b.x - a.x, b.y - a.y, relaxed) || !InCone(q, a.x - b.x, a.y - b.y, relaxed))
      return 0;
    int e = p;
    do {
      const int f = nodes_[e].next;
      if (Blocks(a, b, nodes_[e], nodes_[f])) return 0;
      e = f;
    } while (e != p);
    return Taken(a.id, b.id) ? 2 : 1;
  }

  // Exhaustive search (dynamic programming over the ring's chains) for the triangulation with
  // counter-clockwise triangles that repeats the fewest surface edges (then the fattest
  // triangles); the repeats it cannot avoid are split afterwards.
  static constexpr int kSearchLimit = 96;
  // `relaxed` also allows diagonals along the border and flat triangles (at a cost each), for
  // a hole that touches its outer loop in the middle of an edge: the only way past that point
  // without a triangle turned over is a flat triangle on the edge.
  bool Search(int start, int count, bool relaxed, std::vector<uint32_t>& tris) {
    ring_.clear();
    int v = start;
    for (int k = 0; k < count; ++k) {
      ring_.push_back(v);
      v = nodes_[v].next;
    }
    const int m = count;
    auto at = [m](int i, int j) { return size_t(i) * size_t(m) + size_t(j); };
    valid_.assign(size_t(m) * m, 0);
    for (int i = 0; i < m; ++i) {
      valid_[at(i, (i + 1) % m)] = valid_[at((i + 1) % m, i)] = 1;
      for (int j = i + 2; j < m; ++j) {
        if (i == 0 && j == m - 1) continue;  // a ring edge, set above
        valid_[at(i, j)] = valid_[at(j, i)] =
            static_cast<uint8_t>(Diagonal(ring_[size_t(i)], ring_[size_t(j)], relaxed));
      }
    }
    // split[i][j]: the apex of the triangle on chord i-j (i < j), or -1 when none works;
    // cost[i][j]: surface edges repeated inside the chain i..j.
    split_.assign(size_t(m) * m, -1);
    cost_.assign(size_t(m) * m, 0);
    for (int len = 2; len < m; ++len)
      for (int i = 0; i + len < m; ++i) {
        const int j = i + len;
        if (!valid_[at(i, j)]) continue;
        double best = 0;
        int bestCost = 1 << 30;
        for (int k = i + 1; k < j; ++k) {
          if (!valid_[at(i, k)] || !valid_[at(k, j)]) continue;
          if (k > i + 1 && split_[at(i, k)] < 0) continue;
          if (j > k + 1 && split_[at(k, j)] < 0) continue;
          const Node &a = nodes_[ring_[size_t(i)]], &b = nodes_[ring_[size_t(k)]],
                     &c = nodes_[ring_[size_t(j)]];
          const double o = Orient(a.x, a.y, b.x, b.y, c.x, c.y);
          const double scale = std::sqrt(Sq(b.x - a.x, b.y - a.y) * Sq(c.x - b.x, c.y - b.y));
          const bool flat = relaxed && !(o > 1e-6 * scale);
          if (!(o > 0) && !(flat && o > -1e-6 * scale)) continue;
          const int cost = cost_[at(i, k)] + cost_[at(k, j)] + (valid_[at(i, k)] == 2) +
                           (valid_[at(k, j)] == 2) + (flat ? 1 : 0);
          const double l =
              std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - b.x, c.y - b.y) + 1e-300;
          if (cost < bestCost || (cost == bestCost && o / l > best)) {
            bestCost = cost;
            best = o / l;
            split_[at(i, j)] = k;
          }
        }
        if (split_[at(i, j)] >= 0) cost_[at(i, j)] = bestCost;
      }
    if (split_[at(0, m - 1)] < 0) return false;
    stack_.clear();
    stack_.push_back({0, m - 1});
    while (!stack_.empty()) {
      const auto [i, j] = stack_.back();
      stack_.pop_back();
      const int k = split_[at(i, j)];
      Emit(ring_[size_t(i)], ring_[size_t(k)], ring_[size_t(j)], tris);
      if (k > i + 1) stack_.push_back({i, k});
      if (j > k + 1) stack_.push_back({k, j});
      if (valid_[at(i, k)] == 2)
        repeats_.push_back({nodes_[ring_[size_t(i)]].id, nodes_[ring_[size_t(k)]].id});
      if (valid_[at(k, j)] == 2)
        repeats_.push_back({nodes_[ring_[size_t(k)]].id, nodes_[ring_[size_t(j)]].id});
    }
    return true;
  }

  // Each diagonal in `repeats_` that the surface has already (a crease touching the cap) is
  // split at its middle by a new point, so the cap passes under the crease without sharing
  // its edge: (u, v, a) and (v, u, b) become (u, s, a), (s, v, a), (v, s, b), (s, u, b).
  void SplitRepeats(size_t firstTri, std::vector<uint32_t>& tris) {
    for (const CapEdge& d : repeats_) {
      int one = -1, other = -1, oneAt = 0, otherAt = 0;
      for (size_t t = firstTri; t < tris.size(); t += 3) {
        // (A spike's triangle has the pair both ways round and is dropped later: splitting it
        // would lose half the split.)
        if (tris[t] == tris[t + 1] || tris[t + 1] == tris[t + 2] || tris[t] == tris[t + 2])
          continue;
        for (int k = 0; k < 3; ++k) {
          const uint32_t p = tris[t + size_t(k)], q = tris[t + size_t((k + 1) % 3)];
          if (p == d.from && q == d.to) {
            one = int(t);
            oneAt = k;
          } else if (p == d.to && q == d.from) {
            other = int(t);
            otherAt = k;
          }
        }
      }
      if (one < 0 || other < 0) continue;
      const uint32_t s = pointCount_ + static_cast<uint32_t>(steiner_.size());
      steiner_.push_back(d);
      for (const std::pair<int, int>& tk : {std::pair{one, oneAt}, std::pair{other, otherAt}}) {
        const int t = tk.first, k = tk.second;
        const uint32_t p = tris[size_t(t + k)], q = tris[size_t(t + (k + 1) % 3)],
                       apex = tris[size_t(t + (k + 2) % 3)];
        tris[size_t(t)] = p;
        tris[size_t(t + 1)] = s;
        tris[size_t(t + 2)] = apex;
        tris.insert(tris.end(), {s, q, apex});
      }
    }
    repeats_.clear();
  }

  struct Candidate {
    int right;
    double d2;
    int node;
  };
  struct NodeMark {
    uint32_t stamp;
    int node;
  };

  const std::vector<double>* xy_ = nullptr;
  std::vector<CapEdge> reversed_;
  KeyTable taken_;  // edges the surface has
  KeyTable made_;   // diagonals of the region being clipped
  std::vector<int> saved_;
  std::vector<uint32_t> greedy_;
  std::vector<uint32_t> outStart_, outEdge_, fill_;
  std::vector<uint8_t> used_;
  std::vector<uint32_t> loopPts_, loopStart_;
  std::vector<double> area_, box_;
  std::vector<uint32_t> regionOuter_;
  std::vector<uint8_t> regionFlipped_;
  std::vector<std::vector<uint32_t>> regionHoles_;
  std::vector<uint32_t> mark_;
  std::vector<Node> nodes_;
  std::vector<HoleRef> holeOrder_;
  std::vector<int> holeRings_;
  std::vector<Candidate> candidates_;
  std::vector<NodeMark> nodeMark_;
  uint32_t stampGen_ = 0;
  std::vector<int> blockers_;      // sorted by x once clipping starts
  std::vector<int> lateBlockers_;  // turned reflex by a forced clip since
  bool sortedReady_ = false;
  std::vector<int> ring_;
  std::vector<int> cost_;
  std::vector<CapEdge> repeats_;
  std::vector<CapEdge> bridges_;  // the region's bridge edges to its holes
  std::vector<CapEdge> steiner_;
  uint32_t pointCount_ = 0;
  std::vector<uint8_t> valid_;
  std::vector<int> split_;
  std::vector<std::pair<int, int>> stack_;
};

}  // namespace sc::detail
