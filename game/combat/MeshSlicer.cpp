#include "game/combat/MeshSlicer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/detail/CapTriangulator.h"
#include "game/combat/detail/SliceTables.h"

namespace sc {
namespace {

using detail::CapEdge;

std::atomic<bool> g_openWarned{false};

// Vertices of a side before it is split into pieces: an input vertex, a point where an edge
// crosses the plane, or a cap vertex (one per position on the plane).
constexpr uint32_t kKindShift = 30;
constexpr uint32_t kIndexMask = (1u << kKindShift) - 1;
enum Kind : uint32_t { kOriginal = 0, kCrossing = 1, kCap = 2, kMidpoint = 3 };
constexpr uint32_t Ov(Kind k, uint32_t index) { return (uint32_t(k) << kKindShift) | index; }
constexpr Kind KindOf(uint32_t ov) { return Kind(ov >> kKindShift); }

constexpr int kBack = 0, kFront = 1;

// `pid` names a position: welded input positions first, then crossing points.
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

struct Scratch {
  detail::PositionTable weld;
  std::vector<uint32_t> wid;        // input vertex -> pid
  std::vector<Vector3> pidPos;      // pid -> position
  std::vector<uint32_t> pidSource;  // pid -> the vertex whose colour a cap vertex there takes
  std::vector<double> dist;         // welded pid -> distance to the plane (0 on it)
  std::vector<int8_t> sideOf;       // welded pid -> -1, 0, 1
  std::vector<uint8_t> triClass;
  detail::KeyTable edges;
  detail::KeyTable crossingIndex;
  std::vector<Crossing> crossings;
  std::vector<SideTri> tris[2];
  std::vector<CapEdge> planeEdges;  // back-side edges with both ends on the plane
  std::vector<CapEdge> frontPlaneEdges;
  std::vector<CapEdge> taken;
  detail::KeyTable planeIndex;
  std::vector<uint32_t> planeCounts;
  std::vector<int32_t> pidToCap;
  std::vector<uint32_t> capPid;
  std::vector<double> capXY;
  std::vector<CapEdge> capEdges;
  std::vector<uint32_t> capTris;
  std::vector<CapEdge> midpoints;  // cap points the triangulator added: the pids they halve
  detail::CapTriangulator triangulator;
  std::vector<uint32_t> parent;
  std::vector<int32_t> pieceOfRoot;
  std::vector<int32_t> local[3];
  std::vector<uint32_t> triPiece;
  std::vector<double> rootVolume;
  std::vector<uint32_t> triRoot, roots;
  std::vector<uint32_t> pieceVerts, pieceTris;
  std::vector<std::pair<uint32_t, uint32_t>> firstUse;  // (piece, ov) in order of first use
};

Scratch& GetScratch() {
  thread_local Scratch scratch;
  return scratch;
}

bool Finite(const Vector3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Closed as IsClosed defines it, over welded ids: each undirected edge seen exactly once in
// each direction (bit 1: low id to high, bit 2: high to low).
bool ClosedWelded(const std::vector<uint32_t>& indices, const std::vector<uint32_t>& wid,
                  detail::KeyTable& table) {
  const size_t tris = indices.size() / 3;
  table.Reset(tris * 3 / 2 + 1);
  size_t entries = 0, complete = 0;
  for (size_t t = 0; t < tris; ++t) {
    const uint32_t w[3] = {wid[indices[3 * t]], wid[indices[3 * t + 1]], wid[indices[3 * t + 2]]};
    if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) continue;
    for (int k = 0; k < 3; ++k) {
      const uint32_t u = w[k], v = w[(k + 1) % 3];
      const uint32_t lo = std::min(u, v), hi = std::max(u, v);
      const uint32_t bit = u < v ? 1u : 2u;
      bool inserted;
      uint32_t& seen = table.FindOrInsert((uint64_t(lo) << 32) | hi, 0, inserted);
      if (inserted) ++entries;
      if (seen & bit) return false;
      seen |= bit;
      if (seen == 3) ++complete;
    }
  }
  return complete == entries;
}

// Welds positions into s.wid / s.pidPos; false when one is not finite.
bool Weld(const std::vector<Vector3>& positions, Scratch& s, size_t extra, float& scale) {
  const size_t n = positions.size();
  s.weld.Reset(n + extra);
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

bool IndicesValid(const SliceMesh& mesh) {
  const size_t n = mesh.positions.size();
  const size_t count = mesh.indices.size() / 3 * 3;
  for (size_t i = 0; i < count; ++i)
    if (mesh.indices[i] >= n) return false;
  return true;
}

uint32_t Find(std::vector<uint32_t>& parent, uint32_t x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}

void Unite(std::vector<uint32_t>& parent, uint32_t a, uint32_t b) {
  a = Find(parent, a);
  b = Find(parent, b);
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

class Cutter {
 public:
  Cutter(const SliceMesh& mesh, Scratch& s) : mesh_(mesh), s_(s) {}

  SliceResult Run(const Plane& plane);

 private:
  Corner Original(uint32_t i) const { return {Ov(kOriginal, i), s_.wid[i]}; }
  Corner Cross(uint32_t i, uint32_t j);
  bool OnPlane(uint32_t pid) const { return pid >= welded_ || s_.sideOf[pid] == 0; }
  void Emit(int side, Corner a, Corner b, Corner c);
  void Split(uint32_t t);
  void BuildCaps();
  void Output(int side, SliceResult& result);
  void JoinHollows(int side);
  void WriteVertex(SliceMesh& piece, uint32_t at, uint32_t ov, int side) const;
  Color CapColor(uint32_t pid) const;

  const SliceMesh& mesh_;
  Scratch& s_;
  uint32_t welded_ = 0;
  bool capping_ = false;
  bool hasNormals_ = false, hasUvs_ = false, hasColors_ = false;
  double nx_ = 0, ny_ = 0, nz_ = 0, nd_ = 0;
  Vector3 normal_, axisU_, axisV_;
};

Corner Cutter::Cross(uint32_t i, uint32_t j) {
  const uint32_t a = std::min(i, j), b = std::max(i, j);
  bool inserted;
  const uint32_t index = s_.crossingIndex.FindOrInsert(
      (uint64_t(a) << 32) | b, static_cast<uint32_t>(s_.crossings.size()), inserted);
  if (!inserted) return {Ov(kCrossing, index), s_.crossings[index].pid};
  // The position comes from the welded ends in a fixed order, so every triangle on this edge
  // (across hard edges too, whose vertices differ) gets the very same point.
  const uint32_t wa = s_.wid[a], wb = s_.wid[b];
  const uint32_t lo = std::min(wa, wb), hi = std::max(wa, wb);
  const double f = s_.dist[lo] / (s_.dist[lo] - s_.dist[hi]);
  const Vector3 &p = s_.pidPos[lo], &q = s_.pidPos[hi];
  const Vector3 point(static_cast<float>(p.x + (double(q.x) - p.x) * f),
                      static_cast<float>(p.y + (double(q.y) - p.y) * f),
                      static_cast<float>(p.z + (double(q.z) - p.z) * f));
  const uint32_t pid = s_.weld.Insert(point, static_cast<uint32_t>(s_.pidPos.size()), s_.pidPos);
  if (pid == s_.pidPos.size()) {
    s_.pidPos.push_back(point);
    s_.pidSource.push_back(Ov(kCrossing, index));
  }
  s_.crossings.push_back({a, b, static_cast<float>(wa == lo ? f : 1.0 - f), pid});
  return {Ov(kCrossing, index), pid};
}

void Cutter::Emit(int side, Corner a, Corner b, Corner c) {
  if (a.pid == b.pid || b.pid == c.pid || a.pid == c.pid) return;
  s_.tris[side].push_back({{a.ov, b.ov, c.ov}, {a.pid, b.pid, c.pid}});
  if (!capping_) return;
  const uint32_t p[3] = {a.pid, b.pid, c.pid};
  std::vector<CapEdge>& list = side == kBack ? s_.planeEdges : s_.frontPlaneEdges;
  for (int k = 0; k < 3; ++k)
    if (OnPlane(p[k]) && OnPlane(p[(k + 1) % 3])) list.push_back({p[k], p[(k + 1) % 3]});
}

void Cutter::Split(uint32_t t) {
  const uint32_t* idx = &mesh_.indices[3 * t];
  int sd[3];
  for (int k = 0; k < 3; ++k) sd[k] = s_.sideOf[s_.wid[idx[k]]];
  auto sideIndex = [](int sign) { return sign > 0 ? kFront : kBack; };
  for (int z = 0; z < 3; ++z)
    if (sd[z] == 0) {
      // One corner on the plane, the other two either side: two triangles.
      const int a = (z + 1) % 3, b = (z + 2) % 3;
      const Corner p = Cross(idx[a], idx[b]);
      Emit(sideIndex(sd[a]), Original(idx[a]), p, Original(idx[z]));
      Emit(sideIndex(sd[b]), p, Original(idx[b]), Original(idx[z]));
      return;
    }
  // The corner alone on its side, then the other two in winding order.
  const int l = sd[0] == sd[1] ? 2 : (sd[0] == sd[2] ? 1 : 0);
  const int x = (l + 1) % 3, y = (l + 2) % 3;
  const Corner p = Cross(idx[l], idx[x]);
  const Corner q = Cross(idx[y], idx[l]);
  const Corner cl = Original(idx[l]), cx = Original(idx[x]), cy = Original(idx[y]);
  Emit(sideIndex(sd[l]), cl, p, q);
  // The quad p, x, y, q, split along its shorter diagonal.
  const int other = sideIndex(sd[x]);
  const Vector3 &pp = s_.pidPos[p.pid], &pq = s_.pidPos[q.pid];
  const Vector3 &px = s_.pidPos[cx.pid], &py = s_.pidPos[cy.pid];
  if ((pp - py).sqrMagnitude() <= (px - pq).sqrMagnitude()) {
    Emit(other, p, cx, cy);
    Emit(other, p, cy, q);
  } else {
    Emit(other, p, cx, q);
    Emit(other, cx, cy, q);
  }
}

void Cutter::BuildCaps() {
  // The back side's open border: its on-plane edges whose reverse it does not also have.
  std::vector<CapEdge>& edges = s_.planeEdges;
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
  // Edges in the plane that the sides already have: the cap must not add them again.
  s_.taken.clear();
  for (const std::vector<CapEdge>* list : {&s_.planeEdges, &s_.frontPlaneEdges})
    for (const CapEdge& e : *list) {
      const int32_t a = s_.pidToCap[e.from], b = s_.pidToCap[e.to];
      if (a >= 0 && b >= 0) s_.taken.push_back({uint32_t(a), uint32_t(b)});
    }
  s_.triangulator.Run(s_.capXY, s_.capEdges, s_.taken, s_.capTris);
  // Points the cap added (in the middle of a crease lying in the plane) become positions too.
  for (const CapEdge& mid : s_.triangulator.steiner()) {
    const uint32_t a = s_.capPid[mid.from], b = s_.capPid[mid.to];
    const Vector3 p = (s_.pidPos[a] + s_.pidPos[b]) * 0.5f;
    uint32_t pid = s_.weld.Insert(p, static_cast<uint32_t>(s_.pidPos.size()), s_.pidPos);
    if (pid == s_.pidPos.size()) {
      s_.pidPos.push_back(p);
      s_.pidSource.push_back(Ov(kMidpoint, static_cast<uint32_t>(s_.midpoints.size())));
      s_.midpoints.push_back({a, b});
    }
    s_.capPid.push_back(pid);
  }
  for (size_t t = 0; t + 2 < s_.capTris.size(); t += 3) {
    const uint32_t a = s_.capPid[s_.capTris[t]], b = s_.capPid[s_.capTris[t + 1]],
                   c = s_.capPid[s_.capTris[t + 2]];
    if (a == b || b == c || a == c) continue;
    const Corner ca{Ov(kCap, a), a}, cb{Ov(kCap, b), b}, cc{Ov(kCap, c), c};
    s_.tris[kBack].push_back({{ca.ov, cb.ov, cc.ov}, {a, b, c}});
    s_.tris[kFront].push_back({{ca.ov, cc.ov, cb.ov}, {a, c, b}});
  }
}

Color Cutter::CapColor(uint32_t pid) const {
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

void Cutter::WriteVertex(SliceMesh& piece, uint32_t at, uint32_t ov, int side) const {
  const uint32_t index = ov & kIndexMask;
  switch (KindOf(ov)) {
    case kOriginal:
      piece.positions[at] = mesh_.positions[index];
      if (hasNormals_) piece.normals[at] = mesh_.normals[index];
      if (hasUvs_) piece.uvs[at] = mesh_.uvs[index];
      if (hasColors_) piece.colors[at] = mesh_.colors[index];
      return;
    case kCrossing: {
      const Crossing& c = s_.crossings[index];
      piece.positions[at] = s_.pidPos[c.pid];
      if (hasNormals_) {
        const Vector3 n = Vector3::LerpUnclamped(mesh_.normals[c.a], mesh_.normals[c.b], c.t);
        piece.normals[at] = n.sqrMagnitude() > 0 ? n.normalized() : mesh_.normals[c.a];
      }
      if (hasUvs_) piece.uvs[at] = Vector2::LerpUnclamped(mesh_.uvs[c.a], mesh_.uvs[c.b], c.t);
      if (hasColors_)
        piece.colors[at] = Color::LerpUnclamped(mesh_.colors[c.a], mesh_.colors[c.b], c.t);
      return;
    }
    case kCap: {
      const Vector3& p = s_.pidPos[index];
      piece.positions[at] = p;
      if (hasNormals_) piece.normals[at] = side == kBack ? normal_ : -normal_;
      if (hasUvs_) {
        // Planar, mirrored on the front cap so that both caps read the same way round.
        const float u = Vector3::Dot(p, axisU_), v = Vector3::Dot(p, axisV_);
        piece.uvs[at] = Vector2(side == kBack ? u : -u, v);
      }
      if (hasColors_) piece.colors[at] = CapColor(index);
      return;
    }
    case kMidpoint:
      return;
  }
}

// Winding number of the closed surface made of `tris` (those whose root is `root`) about q.
double WindingNumber(const std::vector<SideTri>& tris, const std::vector<uint32_t>& triRoot,
                     uint32_t root, const std::vector<Vector3>& pidPos, const Vector3& q) {
  double total = 0;
  for (size_t t = 0; t < tris.size(); ++t) {
    if (triRoot[t] != root) continue;
    double v[3][3];
    for (int k = 0; k < 3; ++k) {
      const Vector3& p = pidPos[tris[t].pid[k]];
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
  }
  return total / (4 * 3.14159265358979323846);
}

// A shell facing inward (the wall of a hollow) is no piece of its own: it goes with the
// smallest piece round it.
void Cutter::JoinHollows(int side) {
  const std::vector<SideTri>& tris = s_.tris[side];
  std::vector<double>& volume = s_.rootVolume;
  volume.assign(s_.pidPos.size(), 0);
  s_.triRoot.resize(tris.size());
  const Vector3 o = s_.pidPos[tris[0].pid[0]];
  bool anyInward = false;
  for (size_t t = 0; t < tris.size(); ++t) {
    const uint32_t root = Find(s_.parent, tris[t].pid[0]);
    s_.triRoot[t] = root;
    const Vector3 a = s_.pidPos[tris[t].pid[0]] - o, b = s_.pidPos[tris[t].pid[1]] - o,
                  c = s_.pidPos[tris[t].pid[2]] - o;
    volume[root] += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                    double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                    double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
  }
  for (size_t t = 0; t < tris.size(); ++t) anyInward |= volume[s_.triRoot[t]] < 0;
  if (!anyInward) return;
  s_.roots.clear();
  for (size_t t = 0; t < tris.size(); ++t) {
    const uint32_t root = s_.triRoot[t];
    if (std::find(s_.roots.begin(), s_.roots.end(), root) == s_.roots.end())
      s_.roots.push_back(root);
  }
  for (uint32_t hollow : s_.roots) {
    if (!(volume[hollow] < 0)) continue;
    // Its point farthest from the plane: clear of the cap of the piece round it.
    Vector3 q;
    double farthest = -1;
    for (size_t t = 0; t < tris.size(); ++t) {
      if (s_.triRoot[t] != hollow) continue;
      const Vector3& p = s_.pidPos[tris[t].pid[0]];
      const double d = std::fabs(nx_ * p.x + ny_ * p.y + nz_ * p.z + nd_);
      if (d > farthest) {
        farthest = d;
        q = p;
      }
    }
    int best = -1;
    for (uint32_t outer : s_.roots) {
      if (!(volume[outer] > -volume[hollow])) continue;
      if (best >= 0 && volume[outer] >= volume[uint32_t(best)]) continue;
      if (std::fabs(WindingNumber(tris, s_.triRoot, outer, s_.pidPos, q)) > 0.5) best = int(outer);
    }
    if (best >= 0) Unite(s_.parent, hollow, uint32_t(best));
  }
}

void Cutter::Output(int side, SliceResult& result) {
  const std::vector<SideTri>& tris = s_.tris[side];
  if (tris.empty()) return;
  const size_t positions = s_.pidPos.size();
  s_.parent.resize(positions);
  std::iota(s_.parent.begin(), s_.parent.end(), 0u);
  for (const SideTri& t : tris) {
    Unite(s_.parent, t.pid[0], t.pid[1]);
    Unite(s_.parent, t.pid[0], t.pid[2]);
  }
  if (capping_) JoinHollows(side);
  s_.pieceOfRoot.assign(positions, -1);
  s_.local[kOriginal].assign(mesh_.positions.size(), -1);
  s_.local[kCrossing].assign(s_.crossings.size(), -1);
  s_.local[kCap].assign(positions, -1);
  s_.triPiece.clear();
  s_.pieceVerts.clear();
  s_.pieceTris.clear();
  s_.firstUse.clear();
  for (const SideTri& t : tris) {
    int32_t& k = s_.pieceOfRoot[Find(s_.parent, t.pid[0])];
    if (k < 0) {
      k = static_cast<int32_t>(s_.pieceVerts.size());
      s_.pieceVerts.push_back(0);
      s_.pieceTris.push_back(0);
    }
    const uint32_t piece = static_cast<uint32_t>(k);
    s_.triPiece.push_back(piece);
    ++s_.pieceTris[piece];
    for (uint32_t ov : t.ov) {
      int32_t& at = s_.local[KindOf(ov)][ov & kIndexMask];
      if (at < 0) {
        at = static_cast<int32_t>(s_.pieceVerts[piece]++);
        s_.firstUse.push_back({piece, ov});
      }
    }
  }
  const size_t first = result.pieces.size();
  for (size_t k = 0; k < s_.pieceVerts.size(); ++k) {
    SliceMesh& piece = result.pieces.emplace_back();
    result.front.push_back(side == kFront);
    const size_t nv = s_.pieceVerts[k];
    piece.positions.resize(nv);
    if (hasNormals_) piece.normals.resize(nv);
    if (hasUvs_) piece.uvs.resize(nv);
    if (hasColors_) piece.colors.resize(nv);
    piece.indices.reserve(size_t(s_.pieceTris[k]) * 3);
  }
  for (const auto& [piece, ov] : s_.firstUse)
    WriteVertex(result.pieces[first + piece],
                static_cast<uint32_t>(s_.local[KindOf(ov)][ov & kIndexMask]), ov, side);
  for (size_t t = 0; t < tris.size(); ++t) {
    std::vector<uint32_t>& out = result.pieces[first + s_.triPiece[t]].indices;
    for (uint32_t ov : tris[t].ov)
      out.push_back(static_cast<uint32_t>(s_.local[KindOf(ov)][ov & kIndexMask]));
  }
}

SliceResult Cutter::Run(const Plane& plane) {
  SliceResult result;
  const size_t n = mesh_.positions.size();
  const size_t triCount = mesh_.indices.size() / 3;
  const double len =
      std::sqrt(double(plane.normal.x) * plane.normal.x + double(plane.normal.y) * plane.normal.y +
                double(plane.normal.z) * plane.normal.z);
  float scale = 0;
  if (!Finite(plane.normal) || !std::isfinite(plane.distance) ||
      !Weld(mesh_.positions, s_, triCount / 4 + 16, scale)) {
    Log::Warning(
        "MeshSlicer : the plane or the mesh holds a number that is not finite; nothing "
        "was cut");
    return result;
  }
  if (!(len > 1e-20)) {
    Log::Warning("MeshSlicer : the cutting plane has no normal; nothing was cut");
    return result;
  }
  if (n >= kIndexMask || !IndicesValid(mesh_)) {
    Log::Warning("MeshSlicer : a triangle indexes past the mesh's vertices; nothing was cut");
    return result;
  }
  if (triCount == 0) return result;
  hasNormals_ = mesh_.normals.size() == n;
  hasUvs_ = mesh_.uvs.size() == n;
  hasColors_ = mesh_.colors.size() == n;
  nx_ = plane.normal.x / len;
  ny_ = plane.normal.y / len;
  nz_ = plane.normal.z / len;
  nd_ = plane.distance / len;
  normal_ = Vector3(float(nx_), float(ny_), float(nz_));

  // Sides of the welded positions; near the plane means on it.
  welded_ = static_cast<uint32_t>(s_.pidPos.size());
  const double eps = 1e-5 * scale;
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

  // Each triangle: 0 back, 1 front, 2 crossing, 3 dropped (two corners at one position), 4 and
  // 5 in the plane (settled below).
  s_.triClass.resize(triCount);
  size_t counts[4] = {0, 0, 0, 0};
  for (size_t t = 0; t < triCount; ++t) {
    const uint32_t* idx = &mesh_.indices[3 * t];
    const uint32_t w0 = s_.wid[idx[0]], w1 = s_.wid[idx[1]], w2 = s_.wid[idx[2]];
    uint8_t cls;
    if (w0 == w1 || w1 == w2 || w0 == w2) {
      cls = 3;
    } else {
      const int a = s_.sideOf[w0], b = s_.sideOf[w1], c = s_.sideOf[w2];
      const bool pos = a > 0 || b > 0 || c > 0, neg = a < 0 || b < 0 || c < 0;
      if (pos && neg) {
        cls = 2;
      } else if (pos) {
        cls = 1;
      } else if (neg) {
        cls = 0;
      } else {
        // In the plane: 4 facing away from the normal, 5 facing it (or no way).
        const Vector3 &p0 = s_.pidPos[w0], &p1 = s_.pidPos[w1], &p2 = s_.pidPos[w2];
        const double ux = double(p1.x) - p0.x, uy = double(p1.y) - p0.y, uz = double(p1.z) - p0.z;
        const double vx = double(p2.x) - p0.x, vy = double(p2.y) - p0.y, vz = double(p2.z) - p0.z;
        const double facing =
            nx_ * (uy * vz - uz * vy) + ny_ * (uz * vx - ux * vz) + nz_ * (ux * vy - uy * vx);
        cls = facing < 0 ? 4 : 5;
      }
    }
    s_.triClass[t] = cls;
  }
  // A face in the plane closes the side it faces away from: facing the normal, the back. An
  // inside-out mesh turns that round (its faces point into the solid).
  bool inverted = false;
  for (size_t t = 0; t < triCount; ++t)
    if (s_.triClass[t] >= 4) {
      inverted = MeshSlicer::Volume(mesh_) < 0;
      break;
    }
  for (size_t t = 0; t < triCount; ++t) {
    uint8_t& cls = s_.triClass[t];
    if (cls >= 4) cls = (cls == 4) != inverted ? 1 : 0;
    ++counts[cls];
  }
  if (counts[2] == 0 && (counts[0] == 0 || counts[1] == 0)) {
    // Nothing crosses: the mesh whole, as it came.
    result.pieces.push_back(mesh_);
    result.front.push_back(counts[1] > 0 || (counts[0] == 0 && anyFront));
    result.capped = ClosedWelded(mesh_.indices, s_.wid, s_.edges);
    return result;
  }

  capping_ = ClosedWelded(mesh_.indices, s_.wid, s_.edges);
  result.capped = capping_;
  if (!capping_ && !g_openWarned.exchange(true))
    Log::Warning("MeshSlicer : a mesh that is not closed was cut without a cap");

  // A basis of the plane with Cross(u, v) == normal, so counter-clockwise in (u, v) faces the
  // normal.
  const Vector3 helper =
      std::fabs(nx_) <= std::fabs(ny_) && std::fabs(nx_) <= std::fabs(nz_)
          ? Vector3::right()
          : (std::fabs(ny_) <= std::fabs(nz_) ? Vector3::up() : Vector3::forward());
  axisU_ = Vector3::Cross(helper, normal_).normalized();
  axisV_ = Vector3::Cross(normal_, axisU_);

  s_.crossingIndex.Reset(counts[2] * 2 + 16);
  s_.crossings.clear();
  s_.tris[kBack].clear();
  s_.tris[kFront].clear();
  s_.planeEdges.clear();
  s_.frontPlaneEdges.clear();
  for (size_t t = 0; t < triCount; ++t) {
    const uint8_t cls = s_.triClass[t];
    if (cls == 3) continue;
    if (cls == 2) {
      Split(static_cast<uint32_t>(t));
      continue;
    }
    const uint32_t* idx = &mesh_.indices[3 * t];
    Emit(cls, Original(idx[0]), Original(idx[1]), Original(idx[2]));
  }
  if (capping_) BuildCaps();
  Output(kBack, result);
  Output(kFront, result);
  return result;
}

// At most this many points go to a piece's convex collider (Bullet's hull tests cost grows
// with the points), picked as the extremes along directions spread over the sphere.
constexpr size_t kHullPoints = 64;

std::vector<Vector3> HullPoints(const std::vector<Vector3>& positions) {
  std::vector<Vector3> unique;
  detail::PositionTable table;
  table.Reset(positions.size());
  for (const Vector3& p : positions)
    if (table.Insert(p, static_cast<uint32_t>(unique.size()), unique) == unique.size())
      unique.push_back(p);
  if (unique.size() <= kHullPoints) return unique;
  std::vector<uint8_t> picked(unique.size(), 0);
  std::vector<Vector3> out;
  constexpr int kDirections = static_cast<int>(kHullPoints);
  const double golden = 3.14159265358979 * (3.0 - std::sqrt(5.0));
  for (int k = 0; k < kDirections; ++k) {
    const double y = 1.0 - 2.0 * (k + 0.5) / kDirections;
    const double r = std::sqrt(1.0 - y * y);
    const Vector3 dir(float(r * std::cos(golden * k)), float(y), float(r * std::sin(golden * k)));
    size_t best = 0;
    float bestDot = -INFINITY;
    for (size_t i = 0; i < unique.size(); ++i) {
      const float d = Vector3::Dot(unique[i], dir);
      if (d > bestDot) {
        bestDot = d;
        best = i;
      }
    }
    if (!picked[best]) {
      picked[best] = 1;
      out.push_back(unique[best]);
    }
  }
  return out;
}

}  // namespace

SliceResult MeshSlicer::Cut(const SliceMesh& mesh, const Plane& plane) {
  Cutter cutter(mesh, GetScratch());
  return cutter.Run(plane);
}

SliceMesh MeshSlicer::FromMesh(const Mesh& mesh) {
  SliceMesh out;
  out.positions = mesh.vertices();
  out.normals = mesh.normals();
  out.uvs = mesh.uv();
  out.colors = mesh.colors();
  for (int s = 0; s < mesh.subMeshCount(); ++s)
    for (int i : mesh.GetTriangles(s)) out.indices.push_back(static_cast<uint32_t>(i));
  return out;
}

MeshPtr MeshSlicer::ToMesh(const SliceMesh& mesh, const char* name) {
  auto out = std::make_shared<Mesh>();
  out->name(name);
  out->vertices(mesh.positions);
  if (!mesh.normals.empty()) out->normals(mesh.normals);
  if (!mesh.uvs.empty()) out->uv(mesh.uvs);
  if (!mesh.colors.empty()) out->colors(mesh.colors);
  out->triangles(std::vector<int>(mesh.indices.begin(), mesh.indices.end()));
  if (mesh.normals.empty()) out->RecalculateNormals();
  out->RecalculateBounds();
  return out;
}

double MeshSlicer::Volume(const SliceMesh& mesh) {
  const size_t n = mesh.positions.size();
  double sixfold = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
    if (i >= n || j >= n || k >= n) continue;
    const Vector3 &a = mesh.positions[i], &b = mesh.positions[j], &c = mesh.positions[k];
    sixfold += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
               double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
  }
  return sixfold / 6.0;
}

bool MeshSlicer::IsClosed(const SliceMesh& mesh) {
  if (!IndicesValid(mesh)) return false;
  Scratch& s = GetScratch();
  float scale;
  if (!Weld(mesh.positions, s, 0, scale)) return false;
  return ClosedWelded(mesh.indices, s.wid, s.edges);
}

Vector3 MeshSlicer::CenterOfMass(const SliceMesh& mesh) {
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

GameObject* MeshSlicer::SpawnPiece(const SliceMesh& piece, const MaterialPtr& material,
                                   Transform* like, float density) {
  const Vector3 center = CenterOfMass(piece);
  SliceMesh local = piece;
  for (Vector3& p : local.positions) p -= center;

  GameObject* go = GameObject::Create("Piece", like ? like->parent() : nullptr);
  Transform* t = go->transform();
  Vector3 scale = Vector3::one();
  if (like) {
    go->layer(like->gameObject()->layer());
    t->localScale(like->localScale());
    t->rotation(like->rotation());
    t->position(like->TransformPoint(center));
    scale = like->lossyScale();
  }
  go->AddComponent<MeshFilter>()->mesh = ToMesh(local, "Piece");
  MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
  if (material) renderer->material(material);
  go->AddComponent<MeshCollider>()->points(HullPoints(local.positions));

  constexpr float kMinMass = 0.01f;
  const double volume = std::fabs(Volume(local)) * std::fabs(double(scale.x) * scale.y * scale.z);
  const double mass = volume * density;
  Rigidbody* body = go->AddComponent<Rigidbody>();
  body->mass(std::isfinite(mass) && mass > kMinMass ? static_cast<float>(mass) : kMinMass);
  if (like) {
    if (Rigidbody* source = like->gameObject()->GetComponent<Rigidbody>()) {
      body->velocity(source->GetPointVelocity(t->position()));
      body->angularVelocity(source->angularVelocity());
    }
  }
  return go;
}

namespace detail {
void ResetSlicerWarnings() { g_openWarned = false; }
}  // namespace detail

}  // namespace sc
