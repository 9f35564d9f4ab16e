#pragma once
// The mesh slicer's cutting (MeshSlicer::Cut, Volume, IsClosed, CenterOfMass), on plain
// SliceMesh data and the math library only: MeshSlicer.cpp wraps it for the game, and the
// fuzz target (built with clang) compiles it on its own.
//
// The way a cut goes:
//   1. Weld positions (exact value) into position ids and check closedness over them, unless
//      the mesh is the one welded last (Prepare); classify each position against the plane,
//      points within 1e-5 of the mesh's size counting as on it.
//   2. Classify triangles (back, front, crossing, in the plane, two corners at one position).
//   3. Split crossing triangles. A crossing point belongs to an input edge (keyed by its two
//      vertices) and is computed from the welded ends in a fixed order, so both triangles on
//      an edge, hard edges included, get the very same point.
//   4. Cap: the back side's on-plane edges whose reverse it lacks form the cut's loops;
//      CapTriangulator fills them. The back gets the cap facing the normal, the front its
//      mirror.
//   5. Split each side into pieces connected through shared positions; an inward-facing shell
//      (the wall of a hollow) joins the piece round it.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Plane.h"
#include "game/combat/detail/CapTriangulator.h"
#include "game/combat/detail/SliceMesh.h"
#include "game/combat/detail/SliceTables.h"

namespace sc::detail {

inline std::atomic<bool> g_slicerOpenWarned{false};

namespace slice {

// Vertices of a side before it is split into pieces ("ov"): an input vertex, a point where an
// edge crosses the plane, or a cap vertex (one per position on the plane). kMidpoint only tags
// where a cap point the triangulator added takes its colour from.
constexpr uint32_t kKindShift = 30;
constexpr uint32_t kIndexMask = (1u << kKindShift) - 1;
enum Kind : uint32_t { kOriginal = 0, kCrossing = 1, kCap = 2, kMidpoint = 3 };
constexpr uint32_t Ov(Kind k, uint32_t index) { return (uint32_t(k) << kKindShift) | index; }
constexpr Kind KindOf(uint32_t ov) { return Kind(ov >> kKindShift); }

constexpr int kBack = 0, kFront = 1;
constexpr uint32_t kNoEdge = ~0u;
// Triangle classes; kTouching marks a whole triangle with an edge in the plane.
constexpr uint8_t kWholeBack = 0, kWholeFront = 1, kCrossingTri = 2, kDropped = 3, kFacingAway = 4,
                  kFacingNormal = 5, kClassMask = 7, kTouching = 8;

// `pid` names a position: welded input positions first, then crossing and cap points.
struct Corner {
  uint32_t ov, pid;
};
struct SideTri {
  uint32_t ov[3], pid[3];
};
// Where the edge between input vertices a < b crosses the plane; t runs from a to b.
struct Crossing {
  uint32_t a, b;
  float t;
  uint32_t pid;
};

// Where a piece's vertex attributes go (null for lists it does not have), and the next one.
struct Out {
  Vector3* positions;
  Vector3* normals;
  Vector2* uvs;
  Color* colors;
  uint32_t next;
};

struct Scratch {
  PositionTable weld;               // welded input positions only
  PositionTable added;              // the points a cut adds (ids from the welded count on)
  std::vector<uint32_t> wid;        // input vertex -> pid
  std::vector<uint32_t> cornerPid;  // each index's pid (wid[index])
  std::vector<Vector3> pidPos;      // pid -> position
  std::vector<uint32_t> pidSource;  // pid -> where a cap vertex there takes its colour from
  std::vector<double> dist;         // welded pid -> distance to the plane (0 on it)
  std::vector<int8_t> sideOf;       // welded pid -> -1, 0, 1
  std::vector<uint8_t> triClass;
  std::vector<uint32_t> whole[2];  // each side's input triangles that the plane leaves whole
  // Closedness: each welded position's edges to higher ones, as (hi << 1 | direction).
  std::vector<uint32_t> edgeCount, edgeSlots;
  std::vector<uint64_t> edgeMark;
  std::vector<uint64_t> edgeOverflow;  // (lo << 32 | hi << 1 | direction) past the slots
  KeyTable crossingIndex;
  KeyTable edgePoint;  // welded edge -> its crossing point's pid
  // The same by edge number (Welded::cornerEdge, cornerWeldedEdge), kNoEdge for none yet.
  std::vector<uint32_t> edgeCrossing, edgePid;
  std::vector<Crossing> crossings;
  std::vector<SideTri> tris[2];        // split parts and caps; whole triangles stay in the input
  std::vector<CapEdge> planeEdges[2];  // each side's edges with both ends on the plane
  KeyTable planeIndex;
  std::vector<uint32_t> planeCounts;
  std::vector<int32_t> pidToCap;
  std::vector<uint32_t> capPid;
  std::vector<double> capXY;
  std::vector<CapEdge> capEdges, taken;
  std::vector<uint32_t> capTris;
  std::vector<CapEdge> midpoints;  // cap points the triangulator added: the pids they halve
  CapTriangulator triangulator;
  std::vector<uint32_t> parent;
  std::vector<int32_t> pieceOfRoot;
  std::vector<int32_t> local[3];
  std::vector<uint32_t> triRoot, triPiece;
  std::vector<uint32_t> triLocal;  // each triangle's corners numbered within its piece
  std::vector<Out> outs;
  std::vector<double> rootVolume;
  std::vector<uint32_t> roots;
  std::vector<uint32_t> pieceVerts, pieceTris;
  std::vector<std::pair<uint32_t, uint32_t>> firstUse;  // (piece, ov) in order of first use

  // The mesh welded last (its positions and indices as they were), so that cutting the same
  // mesh again (one building model shared by many buildings, a mesh tried with several planes)
  // skips the weld and the closedness check. weld, wid and the first `welded` entries of
  // pidPos and pidSource belong to it; a cut only appends to those lists.
  struct Welded {
    bool valid = false;
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    uint32_t welded = 0;
    float scale = 0;
    bool closed = false;
    int8_t inverted = -1;  // signed volume below 0; -1 until asked
    // Numbers for the edges (by vertex pair and by welded pair) from each index to the next
    // corner of its triangle: made when the mesh is cut a second time, so that a mesh cut
    // once pays nothing for them.
    bool numbered = false;
    std::vector<uint32_t> cornerEdge, cornerWeldedEdge;
    uint32_t edges = 0, weldedEdges = 0;
  } last;
};

inline Scratch& GetScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Room for n elements at the list's data, for writing through: it only ever grows, so warm
// scratch space costs nothing.
template <class T>
T* Sized(std::vector<T>& list, size_t n) {
  if (list.size() < n) list.resize(n);
  return list.data();
}

// Every element 0 (an empty list may have no data at all).
template <class T>
void Zero(T* list, size_t n) {
  if (n) std::memset(list, 0, n * sizeof(T));
}

inline bool Finite(const Vector3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Welds positions into s.wid / s.pidPos; false when one is not finite. `scale` receives the
// largest coordinate's size.
inline bool Weld(const std::vector<Vector3>& positions, Scratch& s, float& scale) {
  const size_t n = positions.size();
  // Sized for two vertices at each position (meshes with hard edges have more, smooth ones
  // grow the table once): a small table is a cache-friendly one.
  s.weld.Reset(n / 2);
  s.wid.resize(n);
  s.pidPos.clear();
  s.pidSource.clear();
  scale = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = positions[i];
    if (!Finite(p)) return false;
    scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    const uint32_t id = s.weld.Insert(p, static_cast<uint32_t>(s.pidPos.size()), s.pidPos);
    if (id == s.pidPos.size()) {
      s.pidPos.push_back(p);
      s.pidSource.push_back(Ov(kOriginal, static_cast<uint32_t>(i)));
    }
    s.wid[i] = id;
  }
  return true;
}

inline bool IndicesValid(const SliceMesh& mesh) {
  const size_t n = mesh.positions.size();
  const size_t count = mesh.indices.size() / 3 * 3;
  for (size_t i = 0; i < count; ++i)
    if (mesh.indices[i] >= n) return false;
  return true;
}

// Closed as IsClosed defines it, over welded ids: each undirected edge seen exactly once each
// way. Feed every triangle to Add, then ask Closed. Each edge goes to a few slots kept for its
// lower end (the rare ends with more edges overflow into a list sorted at the end), and each
// end's edges are checked against a table indexed by the upper end: no hashing, and the arrays
// stay small.
class ClosedCheck {
 public:
  static constexpr uint32_t kSlots = 16;

  ClosedCheck(Scratch& s, uint32_t welded) : s_(s), welded_(welded) {
    count_ = Sized(s_.edgeCount, welded);
    Zero(count_, welded);
    slots_ = Sized(s_.edgeSlots, size_t(welded) * kSlots);
    s_.edgeOverflow.clear();
  }

  void Add(uint32_t w0, uint32_t w1, uint32_t w2) {
    Edge(w0, w1);
    Edge(w1, w2);
    Edge(w2, w0);
  }

  bool Closed() {
    std::vector<uint64_t>& overflow = s_.edgeOverflow;
    std::sort(overflow.begin(), overflow.end());
    const uint64_t* more = overflow.data();
    const uint64_t* moreEnd = more + overflow.size();
    // mark[hi]: (lo + 1) << 4 for the lower end that saw it last, a bit for each direction
    // seen, and above those a bit for each direction seen twice: once each way reads 3.
    uint64_t* mark = Sized(s_.edgeMark, welded_);
    Zero(mark, welded_);
    auto see = [mark](uint32_t key, uint64_t tag) {
      const uint32_t hi = key >> 1;
      const uint64_t bit = uint64_t(1) << (key & 1);
      uint64_t m = mark[hi];
      if ((m & ~uint64_t(15)) != tag) m = tag;
      mark[hi] = m | ((m & bit) << 2) | bit;
    };
    auto once = [mark](uint32_t key) { return (mark[key >> 1] & 15) == 3; };
    for (uint32_t lo = 0; lo < welded_; ++lo) {
      const uint32_t n = count_[lo];
      if (n == 0) continue;
      const uint64_t tag = uint64_t(lo + 1) << 4;
      const uint32_t* slot = slots_ + size_t(lo) * kSlots;
      const uint32_t inSlots = n < kSlots ? n : kSlots;
      for (uint32_t j = 0; j < inSlots; ++j) see(slot[j], tag);
      const uint64_t* extra = more;
      while (more != moreEnd && (*more >> 32) == lo) see(uint32_t(*more++), tag);
      bool ok = true;
      for (uint32_t j = 0; j < inSlots; ++j) ok &= once(slot[j]);
      for (; extra != more; ++extra) ok &= once(uint32_t(*extra));
      if (!ok) return false;
    }
    return true;
  }

 private:
  void Edge(uint32_t u, uint32_t v) {
    const uint32_t lo = u < v ? u : v, hi = u < v ? v : u;
    const uint32_t key = (hi << 1) | (u < v ? 0u : 1u);
    const uint32_t c = count_[lo]++;
    if (c < kSlots)
      slots_[size_t(lo) * kSlots + c] = key;
    else
      Overflow(lo, key);
  }

#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  void
  Overflow(uint32_t lo, uint32_t key) {
    s_.edgeOverflow.push_back((uint64_t(lo) << 32) | key);
  }

  Scratch& s_;
  uint32_t welded_;
  uint32_t* count_;
  uint32_t* slots_;
};

inline bool ClosedWelded(const std::vector<uint32_t>& indices, const std::vector<uint32_t>& wid,
                         uint32_t welded, Scratch& s) {
  const size_t tris = indices.size() / 3;
  ClosedCheck check(s, welded);
  for (size_t t = 0; t < tris; ++t) {
    const uint32_t w0 = wid[indices[3 * t]], w1 = wid[indices[3 * t + 1]],
                   w2 = wid[indices[3 * t + 2]];
    if (w0 != w1 && w1 != w2 && w0 != w2) check.Add(w0, w1, w2);
  }
  return check.Closed();
}

enum class Prepared { kNotFinite, kBadIndex, kReady };

inline void NumberEdges(const SliceMesh& mesh, Scratch& s) {
  Scratch::Welded& last = s.last;
  const size_t corners = s.cornerPid.size();
  last.cornerEdge.resize(corners);
  last.cornerWeldedEdge.resize(corners);
  s.crossingIndex.Reset(corners / 2 + 16);
  s.edgePoint.Reset(corners / 2 + 16);
  uint32_t edges = 0, welded = 0;
  for (size_t c = 0; c < corners; ++c) {
    const size_t d = c % 3 == 2 ? c - 2 : c + 1;
    const uint32_t i = mesh.indices[c], j = mesh.indices[d];
    const uint32_t wi = s.cornerPid[c], wj = s.cornerPid[d];
    bool inserted;
    last.cornerEdge[c] = s.crossingIndex.FindOrInsert(
        (uint64_t(std::min(i, j)) << 32) | std::max(i, j), edges, inserted);
    edges += inserted;
    last.cornerWeldedEdge[c] = s.edgePoint.FindOrInsert(
        (uint64_t(std::min(wi, wj)) << 32) | std::max(wi, wj), welded, inserted);
    welded += inserted;
  }
  last.edges = edges;
  last.weldedEdges = welded;
  last.numbered = true;
}

// Welds `mesh` into the scratch space and checks it is closed (s.last), unless it is the mesh
// welded last, byte for byte: comparing costs a fraction of welding.
inline Prepared Prepare(const SliceMesh& mesh, Scratch& s) {
  Scratch::Welded& last = s.last;
  const auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  if (last.valid && same(last.positions, mesh.positions) && same(last.indices, mesh.indices)) {
    s.pidPos.resize(last.welded);
    s.pidSource.resize(last.welded);
    if (!last.numbered) NumberEdges(mesh, s);
    return Prepared::kReady;
  }
  last.valid = false;
  if (!Weld(mesh.positions, s, last.scale)) return Prepared::kNotFinite;
  if (!IndicesValid(mesh)) return Prepared::kBadIndex;
  last.welded = static_cast<uint32_t>(s.pidPos.size());
  last.closed = ClosedWelded(mesh.indices, s.wid, last.welded, s);
  const size_t corners = mesh.indices.size() / 3 * 3;
  s.cornerPid.resize(corners);
  for (size_t i = 0; i < corners; ++i) s.cornerPid[i] = s.wid[mesh.indices[i]];
  last.inverted = -1;
  last.numbered = false;
  last.positions.assign(mesh.positions.begin(), mesh.positions.end());
  last.indices.assign(mesh.indices.begin(), mesh.indices.end());
  last.valid = true;
  return Prepared::kReady;
}

inline uint32_t Find(std::vector<uint32_t>& parent, uint32_t x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}

inline void Unite(std::vector<uint32_t>& parent, uint32_t a, uint32_t b) {
  a = Find(parent, a);
  b = Find(parent, b);
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

inline double Sixfold(const Vector3& a, const Vector3& b, const Vector3& c) {
  return double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
         double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
         double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
}

class Cutter {
 public:
  Cutter(const SliceMesh& mesh, Scratch& s) : mesh_(mesh), s_(s) {}

  // Fills `result`, reusing the storage of the pieces it holds.
  void Run(const Plane& plane, SliceResult& result);

 private:
  Corner Original(uint32_t i) const { return {Ov(kOriginal, i), s_.wid[i]}; }
  // The crossing on the edge from index `corner` to the next corner of its triangle.
  Corner Cross(uint32_t corner);
  uint32_t NewPosition(Vector3 p, uint32_t source);
  bool OnPlane(uint32_t pid) const { return pid >= welded_ || s_.sideOf[pid] == 0; }
  void RecordPlaneEdges(int side, const uint32_t* pid);
  void Emit(int side, Corner a, Corner b, Corner c);
  void Split(uint32_t t);
  void BuildCaps();
  void Fill(const Plane& plane, SliceResult& result);
  SliceMesh& NextPiece(SliceResult& result, bool front);
  void Output(int side, SliceResult& result);
  bool JoinHollows(int side);
  void MakeVertex(const Out& out, uint32_t at, uint32_t ov, int side) const;
  Color CapColor(uint32_t pid) const;
  // Calls f(ov, pid) for each triangle of the side: its whole input triangles, then the rest.
  template <class F>
  void ForEachTriangle(int side, F&& f) const;
  double WindingNumber(int side, uint32_t root, const Vector3& q) const;

  const SliceMesh& mesh_;
  Scratch& s_;
  uint32_t welded_ = 0;
  size_t pieces_ = 0;  // written to the result so far
  bool capping_ = false;
  bool numbered_ = false;  // s_.last's edges are numbered
  bool hasNormals_ = false, hasUvs_ = false, hasColors_ = false;
  double nx_ = 0, ny_ = 0, nz_ = 0, nd_ = 0;
  Vector3 normal_, axisU_, axisV_;
};

template <class F>
void Cutter::ForEachTriangle(int side, F&& f) const {
  const uint32_t* indices = mesh_.indices.data();
  const uint32_t* cornerPid = s_.cornerPid.data();
  for (const uint32_t t : s_.whole[side]) f(indices + 3 * size_t(t), cornerPid + 3 * size_t(t));
  for (const SideTri& t : s_.tris[side]) f(t.ov, t.pid);
}

inline Corner Cutter::Cross(uint32_t corner) {
  const uint32_t first = corner - corner % 3;
  const uint32_t i = mesh_.indices[corner], j = mesh_.indices[first + (corner - first + 1) % 3];
  const uint32_t a = std::min(i, j), b = std::max(i, j);
  const uint32_t wa = s_.wid[a], wb = s_.wid[b];
  const uint32_t lo = std::min(wa, wb), hi = std::max(wa, wb);
  const uint32_t next = static_cast<uint32_t>(s_.crossings.size());
  // Where the mesh's edges are numbered (it was cut before), arrays indexed by them; else
  // tables keyed by the edge's ends.
  uint32_t* index;
  uint32_t* pid;
  bool inserted;
  if (numbered_) {
    index = &s_.edgeCrossing[s_.last.cornerEdge[corner]];
    if (*index != kNoEdge) return {Ov(kCrossing, *index), s_.crossings[*index].pid};
    *index = next;
    pid = &s_.edgePid[s_.last.cornerWeldedEdge[corner]];
    inserted = *pid == kNoEdge;
  } else {
    index = &s_.crossingIndex.FindOrInsert((uint64_t(a) << 32) | b, next, inserted);
    if (!inserted) return {Ov(kCrossing, *index), s_.crossings[*index].pid};
    // One point per welded edge: across a hard edge the two triangles name the edge by
    // different vertices, and must still meet at the same point.
    pid = &s_.edgePoint.FindOrInsert((uint64_t(lo) << 32) | hi, 0, inserted);
  }
  const double f = s_.dist[lo] / (s_.dist[lo] - s_.dist[hi]);
  if (inserted) {
    const Vector3 &p = s_.pidPos[lo], &q = s_.pidPos[hi];
    const Vector3 point(static_cast<float>(p.x + (double(q.x) - p.x) * f),
                        static_cast<float>(p.y + (double(q.y) - p.y) * f),
                        static_cast<float>(p.z + (double(q.z) - p.z) * f));
    *pid = NewPosition(point, Ov(kCrossing, next));
  }
  s_.crossings.push_back({a, b, static_cast<float>(wa == lo ? f : 1.0 - f), *pid});
  return {Ov(kCrossing, next), s_.crossings.back().pid};
}

inline uint32_t Cutter::NewPosition(Vector3 p, uint32_t source) {
  // A new point that lands exactly on one already there (edges in a line from one vertex,
  // as zero-area triangles have, cross the plane at one place) moves by a unit in the last
  // place: two edges meeting at a single position would join parts of the surface that do
  // not meet, and give the edges they both have twice.
  const uint32_t id = static_cast<uint32_t>(s_.pidPos.size());
  while (s_.weld.Find(p, s_.pidPos) != PositionTable::kNone ||
         s_.added.Insert(p, id, s_.pidPos) != id)
    p.x = std::nextafter(p.x, INFINITY);
  s_.pidPos.push_back(p);
  s_.pidSource.push_back(source);
  return id;
}

inline void Cutter::RecordPlaneEdges(int side, const uint32_t* p) {
  for (int k = 0; k < 3; ++k)
    if (OnPlane(p[k]) && OnPlane(p[(k + 1) % 3]))
      s_.planeEdges[side].push_back({p[k], p[(k + 1) % 3]});
}

inline void Cutter::Emit(int side, Corner a, Corner b, Corner c) {
  if (a.pid == b.pid || b.pid == c.pid || a.pid == c.pid) return;
  s_.tris[side].push_back({{a.ov, b.ov, c.ov}, {a.pid, b.pid, c.pid}});
  if (capping_) RecordPlaneEdges(side, s_.tris[side].back().pid);
}

inline void Cutter::Split(uint32_t t) {
  const uint32_t* idx = &mesh_.indices[3 * t];
  int sd[3];
  for (int k = 0; k < 3; ++k) sd[k] = s_.sideOf[s_.wid[idx[k]]];
  auto sideIndex = [](int sign) { return sign > 0 ? kFront : kBack; };
  for (int z = 0; z < 3; ++z)
    if (sd[z] == 0) {
      // One corner on the plane, the other two either side: two triangles.
      const int a = (z + 1) % 3, b = (z + 2) % 3;
      const Corner p = Cross(3 * t + uint32_t(a));
      Emit(sideIndex(sd[a]), Original(idx[a]), p, Original(idx[z]));
      Emit(sideIndex(sd[b]), p, Original(idx[b]), Original(idx[z]));
      return;
    }
  // The corner alone on its side, then the other two in winding order.
  const int l = sd[0] == sd[1] ? 2 : (sd[0] == sd[2] ? 1 : 0);
  const int x = (l + 1) % 3, y = (l + 2) % 3;
  const Corner p = Cross(3 * t + uint32_t(l));
  const Corner q = Cross(3 * t + uint32_t(y));
  const Corner cl = Original(idx[l]), cx = Original(idx[x]), cy = Original(idx[y]);
  Emit(sideIndex(sd[l]), cl, p, q);
  // The quad p, x, y, q (convex), always split along p-y: the same triangle wound the other
  // way (a two-sided sheet) then splits along the other diagonal, and the two stay closed
  // together, where a choice by length would give both the same edge twice.
  const int other = sideIndex(sd[x]);
  Emit(other, p, cx, cy);
  Emit(other, p, cy, q);
}

inline void Cutter::BuildCaps() {
  // The back side's open border: its on-plane edges whose reverse it does not also have.
  const std::vector<CapEdge>& edges = s_.planeEdges[kBack];
  s_.planeIndex.Reset(edges.size() + 1);
  s_.planeCounts.clear();
  for (const CapEdge& e : edges) {
    if (uint32_t* r = s_.planeIndex.Find((uint64_t(e.to) << 32) | e.from);
        r && s_.planeCounts[*r] > 0) {
      --s_.planeCounts[*r];
      continue;
    }
    bool inserted;
    const uint32_t slot = s_.planeIndex.FindOrInsert(
        (uint64_t(e.from) << 32) | e.to, static_cast<uint32_t>(s_.planeCounts.size()), inserted);
    if (inserted) s_.planeCounts.push_back(0);
    ++s_.planeCounts[slot];
  }
  s_.pidToCap.assign(s_.pidPos.size(), -1);
  s_.capPid.clear();
  s_.midpoints.clear();
  s_.capXY.clear();
  s_.capEdges.clear();
  auto capId = [&](uint32_t pid) {
    int32_t& id = s_.pidToCap[pid];
    if (id < 0) {
      id = static_cast<int32_t>(s_.capPid.size());
      s_.capPid.push_back(pid);
      const Vector3& p = s_.pidPos[pid];
      s_.capXY.push_back(double(p.x) * axisU_.x + double(p.y) * axisU_.y + double(p.z) * axisU_.z);
      s_.capXY.push_back(double(p.x) * axisV_.x + double(p.y) * axisV_.y + double(p.z) * axisV_.z);
    }
    return static_cast<uint32_t>(id);
  };
  for (const CapEdge& e : edges) {
    uint32_t* r = s_.planeIndex.Find((uint64_t(e.from) << 32) | e.to);
    if (!r || s_.planeCounts[*r] == 0) continue;
    --s_.planeCounts[*r];
    // Reversed: the cap closes the back side, so it runs the other way round.
    const uint32_t to = capId(e.from);
    s_.capEdges.push_back({capId(e.to), to});
  }
  if (s_.capEdges.empty()) return;
  // Edges in the plane that the sides have already (a crease touching the cut, say): the cap
  // must not add them again.
  s_.taken.clear();
  for (const std::vector<CapEdge>& list : s_.planeEdges)
    for (const CapEdge& e : list) {
      const int32_t a = s_.pidToCap[e.from], b = s_.pidToCap[e.to];
      if (a >= 0 && b >= 0) s_.taken.push_back({uint32_t(a), uint32_t(b)});
    }
  s_.triangulator.Run(s_.capXY, s_.capEdges, s_.taken, s_.capTris);
  // Points the cap added (in the middle of such a crease) become positions too.
  for (const CapEdge& mid : s_.triangulator.steiner()) {
    const uint32_t a = s_.capPid[mid.from], b = s_.capPid[mid.to];
    const uint32_t pid = NewPosition((s_.pidPos[a] + s_.pidPos[b]) * 0.5f,
                                     Ov(kMidpoint, static_cast<uint32_t>(s_.midpoints.size())));
    s_.midpoints.push_back({a, b});
    s_.capPid.push_back(pid);
  }
  for (size_t t = 0; t + 2 < s_.capTris.size(); t += 3) {
    const uint32_t a = s_.capPid[s_.capTris[t]], b = s_.capPid[s_.capTris[t + 1]],
                   c = s_.capPid[s_.capTris[t + 2]];
    if (a == b || b == c || a == c) continue;
    s_.tris[kBack].push_back({{Ov(kCap, a), Ov(kCap, b), Ov(kCap, c)}, {a, b, c}});
    s_.tris[kFront].push_back({{Ov(kCap, a), Ov(kCap, c), Ov(kCap, b)}, {a, c, b}});
  }
}

inline Color Cutter::CapColor(uint32_t pid) const {
  const uint32_t src = s_.pidSource[pid];
  switch (KindOf(src)) {
    case kOriginal:
      return mesh_.colors[src & kIndexMask];
    case kCrossing: {
      const Crossing& c = s_.crossings[src & kIndexMask];
      return Color::LerpUnclamped(mesh_.colors[c.a], mesh_.colors[c.b], c.t);
    }
    default: {
      const CapEdge& m = s_.midpoints[src & kIndexMask];
      return (CapColor(m.from) + CapColor(m.to)) * 0.5f;
    }
  }
}

// A crossing or cap vertex, written at `at` in a piece's attribute lists.
inline void Cutter::MakeVertex(const Out& out, uint32_t at, uint32_t ov, int side) const {
  const uint32_t index = ov & kIndexMask;
  if (KindOf(ov) == kCrossing) {
    const Crossing& c = s_.crossings[index];
    out.positions[at] = s_.pidPos[c.pid];
    if (hasNormals_) {
      // Normals facing apart (a sharp fold) may cancel out: then the first one stands.
      const Vector3 n = Vector3::LerpUnclamped(mesh_.normals[c.a], mesh_.normals[c.b], c.t);
      const float length = n.magnitude();
      out.normals[at] = length > 1e-4f ? n / length : mesh_.normals[c.a];
    }
    if (hasUvs_) out.uvs[at] = Vector2::LerpUnclamped(mesh_.uvs[c.a], mesh_.uvs[c.b], c.t);
    if (hasColors_)
      out.colors[at] = Color::LerpUnclamped(mesh_.colors[c.a], mesh_.colors[c.b], c.t);
    return;
  }
  const Vector3& p = s_.pidPos[index];
  out.positions[at] = p;
  if (hasNormals_) out.normals[at] = side == kBack ? normal_ : -normal_;
  if (hasUvs_) {
    // Planar, mirrored on the front cap so that both caps read the same way round.
    const float u = Vector3::Dot(p, axisU_), v = Vector3::Dot(p, axisV_);
    out.uvs[at] = Vector2(side == kBack ? u : -u, v);
  }
  if (hasColors_) out.colors[at] = CapColor(index);
}

// Winding number about q of the side's triangles whose root is `root` (a closed shell: 1
// inside, 0 outside).
inline double Cutter::WindingNumber(int side, uint32_t root, const Vector3& q) const {
  double total = 0;
  size_t t = 0;
  ForEachTriangle(side, [&](const uint32_t*, const uint32_t* pid) {
    if (s_.triRoot[t++] != root) return;
    double v[3][3];
    for (int k = 0; k < 3; ++k) {
      const Vector3& p = s_.pidPos[pid[k]];
      v[k][0] = double(p.x) - q.x;
      v[k][1] = double(p.y) - q.y;
      v[k][2] = double(p.z) - q.z;
    }
    auto dot = [](const double* a, const double* b) {
      return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const double la = std::sqrt(dot(v[0], v[0])), lb = std::sqrt(dot(v[1], v[1])),
                 lc = std::sqrt(dot(v[2], v[2]));
    const double det = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) +
                       v[0][1] * (v[1][2] * v[2][0] - v[1][0] * v[2][2]) +
                       v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
    const double den =
        la * lb * lc + dot(v[0], v[1]) * lc + dot(v[1], v[2]) * la + dot(v[2], v[0]) * lb;
    total += 2 * std::atan2(det, den);
  });
  return total / (4 * 3.14159265358979323846);
}

// A shell facing inward (the wall of a hollow) is no piece of its own: it goes with the
// smallest piece round it. True when it joined any.
inline bool Cutter::JoinHollows(int side) {
  s_.triRoot.clear();
  ForEachTriangle(side, [&](const uint32_t*, const uint32_t* pid) {
    s_.triRoot.push_back(Find(s_.parent, pid[0]));
  });
  std::vector<double>& volume = s_.rootVolume;
  volume.assign(s_.pidPos.size(), 0);
  const Vector3 o = s_.pidPos[0];
  size_t t = 0;
  ForEachTriangle(side, [&](const uint32_t*, const uint32_t* pid) {
    volume[s_.triRoot[t++]] +=
        Sixfold(s_.pidPos[pid[0]] - o, s_.pidPos[pid[1]] - o, s_.pidPos[pid[2]] - o);
  });
  s_.roots.clear();
  bool anyInward = false;
  for (uint32_t root : s_.triRoot)
    if (std::find(s_.roots.begin(), s_.roots.end(), root) == s_.roots.end()) {
      s_.roots.push_back(root);
      anyInward |= volume[root] < 0;
    }
  if (!anyInward) return false;
  bool joined = false;
  for (uint32_t hollow : s_.roots) {
    if (!(volume[hollow] < 0)) continue;
    // A few of its points, the one farthest from the plane first (clear of the cap of the
    // piece round it); any one well inside that piece decides, as the others may touch it.
    Vector3 probes[4];
    int probeCount = 0;
    double farthest = -1;
    t = 0;
    size_t seen = 0;
    ForEachTriangle(side, [&](const uint32_t*, const uint32_t* pid) {
      if (s_.triRoot[t++] != hollow) return;
      const Vector3& p = s_.pidPos[pid[0]];
      const double d = std::fabs(nx_ * p.x + ny_ * p.y + nz_ * p.z + nd_);
      if (d > farthest) {
        farthest = d;
        probes[0] = p;
      }
      if (++seen % 7 == 0 && probeCount < 3) probes[1 + probeCount++] = p;
    });
    int best = -1;
    for (uint32_t outer : s_.roots) {
      if (!(volume[outer] > -volume[hollow])) continue;
      if (best >= 0 && volume[outer] >= volume[uint32_t(best)]) continue;
      for (int k = 0; k <= probeCount; ++k)
        if (std::fabs(WindingNumber(side, outer, probes[k])) > 0.75) {
          best = int(outer);
          break;
        }
    }
    if (best >= 0) {
      Unite(s_.parent, hollow, uint32_t(best));
      joined = true;
    }
  }
  return joined;
}

// Unions always hang the larger root under the smaller one, so every parent is at most its
// child: one pass in order leaves each position pointing straight at its root.
inline void Flatten(uint32_t* p, size_t n) {
  for (size_t x = 0; x < n; ++x) p[x] = p[p[x]];
}

// Every element -1 (all bits set).
inline void Unset(int32_t* list, size_t n) {
  if (n) std::memset(list, 0xff, n * sizeof(int32_t));
}

inline void Cutter::Output(int side, SliceResult& result) {
  const size_t triangles = s_.whole[side].size() + s_.tris[side].size();
  if (triangles == 0) return;
  const size_t positions = s_.pidPos.size();
  uint32_t* parent = Sized(s_.parent, positions);
  std::iota(parent, parent + positions, 0u);
  auto find = [parent](uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  ForEachTriangle(side, [&](const uint32_t*, const uint32_t* pid) {
    // Most triangles share a set with their neighbours already.
    const uint32_t q = parent[pid[0]];
    if (parent[pid[1]] == q && parent[pid[2]] == q) return;
    uint32_t r = find(pid[0]);
    for (int c = 1; c < 3; ++c) {
      const uint32_t o = find(pid[c]);
      if (o < r) {
        parent[r] = o;
        r = o;
      } else if (o > r) {
        parent[o] = r;
      }
    }
  });
  Flatten(parent, positions);

  int32_t* pieceOfRoot = Sized(s_.pieceOfRoot, positions);
  Unset(pieceOfRoot, positions);
  const size_t localSize[3] = {mesh_.positions.size(), s_.crossings.size(), positions};
  int32_t* local[3];
  for (int k = 0; k < 3; ++k) {
    local[k] = Sized(s_.local[k], localSize[k]);
    Unset(local[k], localSize[k]);
  }
  uint32_t* const triPiece = Sized(s_.triPiece, triangles);
  uint32_t* const triLocal = Sized(s_.triLocal, 3 * triangles);
  std::pair<uint32_t, uint32_t>* const firstUse = Sized(s_.firstUse, 3 * triangles);
  size_t used = 0;
  // Pieces in order of their first triangle; each vertex numbered within its piece in order of
  // first use, so that each piece's vertices and triangles are written front to back.
  auto assign = [&] {
    s_.pieceVerts.clear();
    s_.pieceTris.clear();
    used = 0;
    uint32_t* piece = triPiece;
    uint32_t* corner = triLocal;
    // Whole input triangles (most of them) have input vertices only: no kind to look up.
    auto triangle = [&](const uint32_t* ov, uint32_t pid0, auto original) {
      int32_t& k = pieceOfRoot[parent[pid0]];
      if (k < 0) {
        k = static_cast<int32_t>(s_.pieceVerts.size());
        s_.pieceVerts.push_back(0);
        s_.pieceTris.push_back(0);
      }
      const uint32_t p = static_cast<uint32_t>(k);
      *piece++ = p;
      ++s_.pieceTris[p];
      for (int c = 0; c < 3; ++c) {
        int32_t& at = original ? local[0][ov[c]] : local[KindOf(ov[c])][ov[c] & kIndexMask];
        if (at < 0) {
          at = static_cast<int32_t>(s_.pieceVerts[p]++);
          firstUse[used++] = {p, ov[c]};
        }
        *corner++ = static_cast<uint32_t>(at);
      }
    };
    const uint32_t* indices = mesh_.indices.data();
    const uint32_t* cornerPid = s_.cornerPid.data();
    for (const uint32_t t : s_.whole[side])
      triangle(indices + 3 * size_t(t), cornerPid[3 * size_t(t)], std::true_type{});
    for (const SideTri& t : s_.tris[side]) triangle(t.ov, t.pid[0], std::false_type{});
  };
  assign();
  if (capping_ && s_.pieceVerts.size() > 1 && JoinHollows(side)) {
    Flatten(parent, positions);
    Unset(pieceOfRoot, positions);
    for (size_t i = 0; i < used; ++i) {
      const uint32_t ov = firstUse[i].second;
      local[KindOf(ov)][ov & kIndexMask] = -1;
    }
    assign();
  }

  const size_t count = s_.pieceVerts.size();
  const size_t first = pieces_;
  Out* outs = Sized(s_.outs, count);
  for (size_t k = 0; k < count; ++k) {
    SliceMesh& piece = NextPiece(result, side == kFront);
    const size_t nv = s_.pieceVerts[k];
    piece.positions.resize(nv);
    if (hasNormals_) piece.normals.resize(nv);
    if (hasUvs_) piece.uvs.resize(nv);
    if (hasColors_) piece.colors.resize(nv);
    outs[k] = {piece.positions.data(), piece.normals.data(), piece.uvs.data(), piece.colors.data(),
               0};
  }
  SliceMesh* pieces = result.pieces.data() + first;
  // Input vertices are most of them: copied straight; the rest are made. Each piece's come in
  // the order they were numbered.
  const Vector3* inPos = mesh_.positions.data();
  const Vector3* inNormals = mesh_.normals.data();
  const Vector2* inUvs = mesh_.uvs.data();
  const Color* inColors = mesh_.colors.data();
  for (size_t i = 0; i < used; ++i) {
    const auto [piece, ov] = firstUse[i];
    Out& o = outs[piece];
    const uint32_t at = o.next++;
    if (KindOf(ov) != kOriginal) {
      MakeVertex(o, at, ov, side);
      continue;
    }
    o.positions[at] = inPos[ov];
    if (hasNormals_) o.normals[at] = inNormals[ov];
    if (hasUvs_) o.uvs[at] = inUvs[ov];
    if (hasColors_) o.colors[at] = inColors[ov];
  }
  if (count == 1) {
    pieces[0].indices.assign(triLocal, triLocal + 3 * triangles);
    return;
  }
  for (size_t k = 0; k < count; ++k) pieces[k].indices.reserve(size_t(s_.pieceTris[k]) * 3);
  for (size_t t = 0; t < triangles; ++t) {
    std::vector<uint32_t>& out = pieces[triPiece[t]].indices;
    out.insert(out.end(), triLocal + 3 * t, triLocal + 3 * t + 3);
  }
}

inline void Cutter::Fill(const Plane& plane, SliceResult& result) {
  const size_t n = mesh_.positions.size();
  const size_t triCount = mesh_.indices.size() / 3;
  const double len =
      std::sqrt(double(plane.normal.x) * plane.normal.x + double(plane.normal.y) * plane.normal.y +
                double(plane.normal.z) * plane.normal.z);
  const Prepared prepared = Finite(plane.normal) && std::isfinite(plane.distance)
                                ? Prepare(mesh_, s_)
                                : Prepared::kNotFinite;
  if (prepared == Prepared::kNotFinite) {
    Log::Warning(
        "MeshSlicer : the plane or the mesh holds a number that is not finite; nothing was "
        "cut");
    return;
  }
  if (!(len > 1e-20)) {
    Log::Warning("MeshSlicer : the cutting plane has no normal; nothing was cut");
    return;
  }
  if (n >= kIndexMask || prepared == Prepared::kBadIndex) {
    Log::Warning("MeshSlicer : a triangle indexes past the mesh's vertices; nothing was cut");
    return;
  }
  if (triCount == 0) return;
  hasNormals_ = mesh_.normals.size() == n;
  hasUvs_ = mesh_.uvs.size() == n;
  hasColors_ = mesh_.colors.size() == n;
  nx_ = plane.normal.x / len;
  ny_ = plane.normal.y / len;
  nz_ = plane.normal.z / len;
  nd_ = plane.distance / len;
  normal_ = Vector3(float(nx_), float(ny_), float(nz_));

  // Sides of the welded positions; near the plane means on it.
  welded_ = s_.last.welded;
  const double eps = 1e-5 * s_.last.scale;
  s_.dist.resize(welded_);
  s_.sideOf.resize(welded_);
  bool anyFront = false;
  for (uint32_t w = 0; w < welded_; ++w) {
    const Vector3& p = s_.pidPos[w];
    double d = nx_ * p.x + ny_ * p.y + nz_ * p.z + nd_;
    if (std::fabs(d) <= eps) d = 0;
    s_.dist[w] = d;
    s_.sideOf[w] = static_cast<int8_t>(d > 0 ? 1 : (d < 0 ? -1 : 0));
    anyFront |= d > 0;
  }

  s_.triClass.resize(triCount);
  bool inPlane = false;
  for (size_t t = 0; t < triCount; ++t) {
    const uint32_t* w = &s_.cornerPid[3 * t];
    const uint32_t w0 = w[0], w1 = w[1], w2 = w[2];
    uint8_t cls;
    if (w0 == w1 || w1 == w2 || w0 == w2) {
      cls = kDropped;
    } else {
      const int a = s_.sideOf[w0], b = s_.sideOf[w1], c = s_.sideOf[w2];
      const bool pos = a > 0 || b > 0 || c > 0, neg = a < 0 || b < 0 || c < 0;
      const int zeros = (a == 0) + (b == 0) + (c == 0);
      if (pos && neg) {
        cls = kCrossingTri;
      } else if (pos || neg) {
        cls = uint8_t((pos ? kWholeFront : kWholeBack) | (zeros >= 2 ? kTouching : 0));
      } else {
        const Vector3 &p0 = s_.pidPos[w0], &p1 = s_.pidPos[w1], &p2 = s_.pidPos[w2];
        const double ux = double(p1.x) - p0.x, uy = double(p1.y) - p0.y, uz = double(p1.z) - p0.z;
        const double vx = double(p2.x) - p0.x, vy = double(p2.y) - p0.y, vz = double(p2.z) - p0.z;
        const double facing =
            nx_ * (uy * vz - uz * vy) + ny_ * (uz * vx - ux * vz) + nz_ * (ux * vy - uy * vx);
        cls = facing < 0 ? kFacingAway : kFacingNormal;
        inPlane = true;
      }
    }
    s_.triClass[t] = cls;
  }
  // A face in the plane closes the side it faces away from: facing the normal, the back. An
  // inside-out mesh turns that round (its faces point into the solid).
  size_t counts[4] = {0, 0, 0, 0};
  if (inPlane && s_.last.inverted < 0) {
    double v = 0;
    for (size_t t = 0; t < triCount; ++t) {
      const uint32_t* idx = &mesh_.indices[3 * t];
      v += Sixfold(mesh_.positions[idx[0]], mesh_.positions[idx[1]], mesh_.positions[idx[2]]);
    }
    s_.last.inverted = v < 0;
  }
  const bool inverted = inPlane && s_.last.inverted == 1;
  for (size_t t = 0; t < triCount; ++t) {
    uint8_t& cls = s_.triClass[t];
    if (cls == kFacingAway || cls == kFacingNormal)
      cls = uint8_t(((cls == kFacingAway) != inverted ? kWholeFront : kWholeBack) | kTouching);
    ++counts[cls & kClassMask];
  }

  const bool closed = s_.last.closed;
  if (counts[kCrossingTri] == 0 && (counts[kWholeBack] == 0 || counts[kWholeFront] == 0)) {
    // Nothing crosses: the mesh whole, as it came.
    NextPiece(result, counts[kWholeFront] > 0 || (counts[kWholeBack] == 0 && anyFront)) = mesh_;
    result.capped = closed;
    return;
  }
  capping_ = closed;
  result.capped = closed;
  if (!closed && !g_slicerOpenWarned.exchange(true))
    Log::Warning("MeshSlicer : a mesh that is not closed was cut without a cap");

  // A basis of the plane with Cross(u, v) == normal, so counter-clockwise in (u, v) faces the
  // normal.
  const Vector3 helper =
      std::fabs(nx_) <= std::fabs(ny_) && std::fabs(nx_) <= std::fabs(nz_)
          ? Vector3::right()
          : (std::fabs(ny_) <= std::fabs(nz_) ? Vector3::up() : Vector3::forward());
  axisU_ = Vector3::Cross(helper, normal_).normalized();
  axisV_ = Vector3::Cross(normal_, axisU_);

  numbered_ = s_.last.numbered;
  if (numbered_) {
    s_.edgeCrossing.assign(s_.last.edges, kNoEdge);
    s_.edgePid.assign(s_.last.weldedEdges, kNoEdge);
  } else {
    s_.crossingIndex.Reset(counts[kCrossingTri] * 2 + 16);
    s_.edgePoint.Reset(counts[kCrossingTri] * 2 + 16);
  }
  s_.added.Reset(counts[kCrossingTri] + 16);
  s_.crossings.clear();
  for (int side = 0; side < 2; ++side) {
    s_.tris[side].clear();
    s_.planeEdges[side].clear();
  }
  s_.whole[kBack].resize(counts[kWholeBack]);
  s_.whole[kFront].resize(counts[kWholeFront]);
  uint32_t* whole[2] = {s_.whole[kBack].data(), s_.whole[kFront].data()};
  for (size_t t = 0; t < triCount; ++t) {
    const uint8_t cls = s_.triClass[t];
    if (cls == kCrossingTri) {
      Split(static_cast<uint32_t>(t));
      continue;
    }
    if (cls == kDropped) continue;
    *whole[cls & kClassMask]++ = static_cast<uint32_t>(t);
    if ((cls & kTouching) && capping_) RecordPlaneEdges(cls & kClassMask, &s_.cornerPid[3 * t]);
  }
  if (capping_) BuildCaps();
  Output(kBack, result);
  Output(kFront, result);
}

inline void Cutter::Run(const Plane& plane, SliceResult& result) {
  pieces_ = 0;
  result.capped = true;
  Fill(plane, result);
  result.pieces.resize(pieces_);
  result.front.resize(pieces_);
}

inline SliceMesh& Cutter::NextPiece(SliceResult& result, bool front) {
  if (pieces_ < result.front.size())
    result.front[pieces_] = front;
  else
    result.front.push_back(front);
  if (pieces_ == result.pieces.size()) {
    ++pieces_;
    return result.pieces.emplace_back();
  }
  SliceMesh& piece = result.pieces[pieces_++];
  piece.positions.clear();
  piece.normals.clear();
  piece.uvs.clear();
  piece.colors.clear();
  piece.indices.clear();
  return piece;
}

}  // namespace slice

// `out` must not hold `mesh`; its pieces' storage is reused.
inline void CutMesh(const SliceMesh& mesh, const Plane& plane, SliceResult& out) {
  slice::Cutter cutter(mesh, slice::GetScratch());
  cutter.Run(plane, out);
}

inline SliceResult CutMesh(const SliceMesh& mesh, const Plane& plane) {
  SliceResult out;
  CutMesh(mesh, plane, out);
  return out;
}

inline double MeshVolume(const SliceMesh& mesh) {
  const size_t n = mesh.positions.size();
  double sixfold = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
    if (i >= n || j >= n || k >= n) continue;
    sixfold += slice::Sixfold(mesh.positions[i], mesh.positions[j], mesh.positions[k]);
  }
  return sixfold / 6.0;
}

inline bool MeshIsClosed(const SliceMesh& mesh) {
  slice::Scratch& s = slice::GetScratch();
  return slice::Prepare(mesh, s) == slice::Prepared::kReady && s.last.closed;
}

inline Vector3 MeshCenterOfMass(const SliceMesh& mesh) {
  const size_t n = mesh.positions.size();
  if (n == 0) return Vector3::zero();
  double ax = 0, ay = 0, az = 0;
  for (const Vector3& p : mesh.positions) {
    ax += p.x;
    ay += p.y;
    az += p.z;
  }
  ax /= double(n);
  ay /= double(n);
  az /= double(n);
  // Tetrahedra from the vertices' average (not the origin) keep the sums small.
  double v6 = 0, cx = 0, cy = 0, cz = 0, extent = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
    if (i >= n || j >= n || k >= n) continue;
    const Vector3 &a = mesh.positions[i], &b = mesh.positions[j], &c = mesh.positions[k];
    const double x0 = a.x - ax, y0 = a.y - ay, z0 = a.z - az;
    const double x1 = b.x - ax, y1 = b.y - ay, z1 = b.z - az;
    const double x2 = c.x - ax, y2 = c.y - ay, z2 = c.z - az;
    const double v = x0 * (y1 * z2 - z1 * y2) + y0 * (z1 * x2 - x1 * z2) + z0 * (x1 * y2 - y1 * x2);
    v6 += v;
    cx += v * (x0 + x1 + x2);
    cy += v * (y0 + y1 + y2);
    cz += v * (z0 + z1 + z2);
    extent = std::max({extent, std::fabs(x0), std::fabs(y0), std::fabs(z0)});
  }
  if (!(std::fabs(v6) > 1e-9 * extent * extent * extent))
    return Vector3(float(ax), float(ay), float(az));
  return Vector3(float(ax + cx / (4 * v6)), float(ay + cy / (4 * v6)), float(az + cz / (4 * v6)));
}

}  // namespace sc::detail
