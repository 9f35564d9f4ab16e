#pragma once
// Closed meshes and planes for the mesh slicer's tests, fuzz target and benchmark, and the
// checks every cut must pass. Header-only so that fuzz/ and bench/ can include it as well; it
// uses the slicer's own cutting header (not MeshSlicer.h) so that the clang fuzz build needs
// nothing beyond the math library.
//
// Every generated mesh faces outward (positive volume), carries per-vertex normals and UVs,
// and colours that are a linear function of position (Gradient), so an interpolated colour
// can be checked against the position it sits at.
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Math.h"
#include "game/combat/detail/SliceCutter.h"

namespace sc::slicetest {

inline Color Gradient(const Vector3& p) {
  return Color(0.5f + 0.25f * p.x, 0.5f - 0.125f * p.y, 0.5f + 0.0625f * p.z, 1.f);
}

// Adds flat polygons with their own vertices (hard edges, as the engine's meshes have them).
class Builder {
 public:
  // a, b, c, d in order round a flat quad; turned to face `outward`.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward) {
    const Vector3 face = Vector3::Cross(b - a, c - a) + Vector3::Cross(c - a, d - a);
    if (Vector3::Dot(face, outward) < 0) std::swap(b, d);
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    for (const Vector3& p : {a, b, c, d}) Vertex(p, outward.normalized());
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  void Vertex(const Vector3& p, const Vector3& normal) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(Vector2(p.x + p.z, p.y));
    mesh.colors.push_back(Gradient(p));
  }
  SliceMesh mesh;
};

inline Vector3 Lerp3(const Vector3& lo, const Vector3& hi, int i, int j, int k, int n) {
  auto f = [n](float a, float b, int s) {
    return s == n ? b : static_cast<float>(a + (double(b) - a) * s / n);
  };
  return Vector3(f(lo.x, hi.x, i), f(lo.y, hi.y, j), f(lo.z, hi.z, k));
}

// An axis-aligned box, each face split into n x n quads.
inline SliceMesh Box(const Vector3& lo, const Vector3& hi, int n = 1) {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (int end = 0; end < 2; ++end) {
      Vector3 out = Vector3::zero();
      out[axis] = end ? 1.f : -1.f;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          auto at = [&](int di, int dj) {
            int c[3];
            c[axis] = end ? n : 0;
            c[u] = i + di;
            c[v] = j + dj;
            return Lerp3(lo, hi, c[0], c[1], c[2], n);
          };
          b.Quad(at(0, 0), at(1, 0), at(1, 1), at(0, 1), out);
        }
    }
  return b.mesh;
}

inline SliceMesh Cube() { return Box(Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f)); }

inline void Flip(SliceMesh& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    std::swap(m.indices[t + 1], m.indices[t + 2]);
}

inline void Append(SliceMesh& to, const SliceMesh& from) {
  const uint32_t base = static_cast<uint32_t>(to.positions.size());
  to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
  to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
  to.uvs.insert(to.uvs.end(), from.uvs.begin(), from.uvs.end());
  to.colors.insert(to.colors.end(), from.colors.begin(), from.colors.end());
  for (uint32_t i : from.indices) to.indices.push_back(base + i);
}

// Turns, scales and moves a mesh; colours follow the new positions.
inline void Move(SliceMesh& m, const Quaternion& rotation, float scale, const Vector3& offset) {
  for (Vector3& p : m.positions) p = rotation * (p * scale) + offset;
  for (Vector3& n : m.normals) n = (rotation * n).normalized();
  for (size_t i = 0; i < m.colors.size(); ++i) m.colors[i] = Gradient(m.positions[i]);
}

// A ring about the y axis; vertices shared, so the surface is smooth.
inline SliceMesh Torus(float major, float minor, int segments, int sides) {
  SliceMesh m;
  const double tau = 6.283185307179586;
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      const double a = tau * i / segments, b = tau * j / sides;
      const Vector3 centre(float(major * std::cos(a)), 0, float(major * std::sin(a)));
      const Vector3 n(float(std::cos(b) * std::cos(a)), float(std::sin(b)),
                      float(std::cos(b) * std::sin(a)));
      const Vector3 p = centre + n * minor;
      m.positions.push_back(p);
      m.normals.push_back(n.normalized());
      m.uvs.push_back(Vector2(float(i) / segments, float(j) / sides));
      m.colors.push_back(Gradient(p));
    }
  auto id = [&](int i, int j) {
    return static_cast<uint32_t>((i % segments) * sides + (j % sides));
  };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j)
      m.indices.insert(m.indices.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j),
                                         id(i + 1, j + 1), id(i, j + 1)});
  if (detail::MeshVolume(m) < 0) Flip(m);
  return m;
}

// The surface of a set of unit cells in an nx x ny x nz grid. Cells that would meet only along
// an edge (which would make that edge belong to four faces) get a neighbour filled in first.
class Voxels {
 public:
  Voxels(int nx, int ny, int nz) : nx_(nx), ny_(ny), nz_(nz), cells_(size_t(nx) * ny * nz, 0) {}
  void Set(int x, int y, int z, bool on = true) { cells_[Index(x, y, z)] = on; }
  bool Get(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= nx_ || y >= ny_ || z >= nz_) return false;
    return cells_[Index(x, y, z)] != 0;
  }
  bool Any() const { return std::find(cells_.begin(), cells_.end(), 1) != cells_.end(); }

  void MendEdgeContacts() {
    for (bool changed = true; changed;) {
      changed = false;
      for (int x = 0; x < nx_; ++x)
        for (int y = 0; y < ny_; ++y)
          for (int z = 0; z < nz_; ++z)
            for (int axis = 0; axis < 3; ++axis) {
              // The 2 x 2 block of cells round an edge along `axis`.
              int du[3] = {0, 0, 0}, dv[3] = {0, 0, 0};
              du[(axis + 1) % 3] = 1;
              dv[(axis + 2) % 3] = 1;
              const bool a = Get(x, y, z), b = Get(x + du[0], y + du[1], z + du[2]),
                         c = Get(x + dv[0], y + dv[1], z + dv[2]),
                         d = Get(x + du[0] + dv[0], y + du[1] + dv[1], z + du[2] + dv[2]);
              const bool inside =
                  x + du[0] + dv[0] < nx_ && y + du[1] + dv[1] < ny_ && z + du[2] + dv[2] < nz_;
              if (!inside) continue;
              if ((a && d && !b && !c) || (b && c && !a && !d)) {
                Set(x + du[0], y + du[1], z + du[2]);
                Set(x, y, z);
                changed = true;
              }
            }
    }
  }

  SliceMesh Surface(float cell = 1.f) const {
    Builder b;
    auto corner = [&](int x, int y, int z) { return Vector3(x * cell, y * cell, z * cell); };
    for (int x = 0; x < nx_; ++x)
      for (int y = 0; y < ny_; ++y)
        for (int z = 0; z < nz_; ++z) {
          if (!Get(x, y, z)) continue;
          for (int axis = 0; axis < 3; ++axis)
            for (int end = 0; end < 2; ++end) {
              int n[3] = {x, y, z};
              n[axis] += end ? 1 : -1;
              if (Get(n[0], n[1], n[2])) continue;
              Vector3 out = Vector3::zero();
              out[axis] = end ? 1.f : -1.f;
              const int u = (axis + 1) % 3, v = (axis + 2) % 3;
              auto at = [&](int du, int dv) {
                int c[3] = {x, y, z};
                c[axis] += end;
                c[u] += du;
                c[v] += dv;
                return corner(c[0], c[1], c[2]);
              };
              b.Quad(at(0, 0), at(1, 0), at(1, 1), at(0, 1), out);
            }
        }
    return b.mesh;
  }

 private:
  size_t Index(int x, int y, int z) const { return (size_t(x) * ny_ + y) * nz_ + z; }
  int nx_, ny_, nz_;
  std::vector<uint8_t> cells_;
};

// A block of nx x nz bays and `floors` storeys whose facade cells are recessed windows (18
// triangles each) where `window(facade, column, floor)` says so, else flat walls; flat roof
// and floor. Closed: neighbouring cells share their corner positions exactly.
template <class WindowFn>
SliceMesh Building(int nx, int nz, int floors, float bay, float storey, WindowFn window) {
  Builder b;
  auto lattice = [&](int ix, int iy, int iz) { return Vector3(ix * bay, iy * storey, iz * bay); };
  const float inset = 0.2f * std::min(bay, storey), depth = 0.15f * bay;
  // Facade f runs from corner (x0, z0) along (dx, dz) for `cols` bays, facing `out`.
  struct Facade {
    int x0, z0, dx, dz, cols;
    Vector3 out;
  };
  const Facade facades[4] = {{0, 0, 1, 0, nx, Vector3::back()},
                             {nx, 0, 0, 1, nz, Vector3::right()},
                             {nx, nz, -1, 0, nx, Vector3::forward()},
                             {0, nz, 0, -1, nz, Vector3::left()}};
  for (int f = 0; f < 4; ++f) {
    const Facade& fc = facades[f];
    const Vector3 along(float(fc.dx), 0, float(fc.dz));
    for (int c = 0; c < fc.cols; ++c)
      for (int y = 0; y < floors; ++y) {
        const Vector3 o0 = lattice(fc.x0 + fc.dx * c, y, fc.z0 + fc.dz * c);
        const Vector3 o1 = lattice(fc.x0 + fc.dx * (c + 1), y, fc.z0 + fc.dz * (c + 1));
        const Vector3 o2 = lattice(fc.x0 + fc.dx * (c + 1), y + 1, fc.z0 + fc.dz * (c + 1));
        const Vector3 o3 = lattice(fc.x0 + fc.dx * c, y + 1, fc.z0 + fc.dz * c);
        if (!window(f, c, y)) {
          b.Quad(o0, o1, o2, o3, fc.out);
          continue;
        }
        const Vector3 up = Vector3::up();
        const Vector3 i0 = o0 + along * inset + up * inset, i1 = o1 - along * inset + up * inset;
        const Vector3 i2 = o2 - along * inset - up * inset, i3 = o3 + along * inset - up * inset;
        const Vector3 back = -fc.out * depth;
        // The frame round the opening.
        b.Quad(o0, o1, i1, i0, fc.out);
        b.Quad(o1, o2, i2, i1, fc.out);
        b.Quad(o2, o3, i3, i2, fc.out);
        b.Quad(o3, o0, i0, i3, fc.out);
        // The recess: sill, head and jambs face into the opening; the pane faces out.
        b.Quad(i0, i1, i1 + back, i0 + back, up);
        b.Quad(i2, i3, i3 + back, i2 + back, -up);
        b.Quad(i1, i2, i2 + back, i1 + back, -along);
        b.Quad(i3, i0, i0 + back, i3 + back, along);
        b.Quad(i0 + back, i1 + back, i2 + back, i3 + back, fc.out);
      }
  }
  for (int x = 0; x < nx; ++x)
    for (int z = 0; z < nz; ++z) {
      b.Quad(lattice(x, floors, z), lattice(x + 1, floors, z), lattice(x + 1, floors, z + 1),
             lattice(x, floors, z + 1), Vector3::up());
      b.Quad(lattice(x, 0, z), lattice(x + 1, 0, z), lattice(x + 1, 0, z + 1), lattice(x, 0, z + 1),
             Vector3::down());
    }
  return b.mesh;
}

// The benchmark's building: 5 x 4 bays, 6 storeys, windows everywhere (2,024 triangles).
inline SliceMesh BenchBuilding() {
  return Building(5, 4, 6, 3.f, 3.2f, [](int, int, int) { return true; });
}

// The convex hull of the points (Bullet's hull computer), fan-triangulated per face.
inline SliceMesh ConvexHull(const std::vector<Vector3>& points) {
  SliceMesh m;
  std::vector<float> coords;
  for (const Vector3& p : points) coords.insert(coords.end(), {p.x, p.y, p.z});
  btConvexHullComputer hull;
  hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(points.size()), 0, 0);
  for (int i = 0; i < hull.vertices.size(); ++i) {
    const btVector3& v = hull.vertices[i];
    const Vector3 p(float(v.x()), float(v.y()), float(v.z()));
    m.positions.push_back(p);
    m.normals.push_back(p.sqrMagnitude() > 0 ? p.normalized() : Vector3::up());
    m.uvs.push_back(Vector2(p.x, p.y));
    m.colors.push_back(Gradient(p));
  }
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* e = &hull.edges[hull.faces[f]];
    const int v0 = e->getSourceVertex();
    int v1 = e->getTargetVertex();
    e = e->getNextEdgeOfFace();
    int v2 = e->getTargetVertex();
    while (v2 != v0) {
      m.indices.insert(m.indices.end(), {uint32_t(v0), uint32_t(v1), uint32_t(v2)});
      v1 = v2;
      e = e->getNextEdgeOfFace();
      v2 = e->getTargetVertex();
    }
  }
  if (detail::MeshVolume(m) < 0) Flip(m);
  return m;
}

// Numbers for the random cases: a seeded generator (tests) or the fuzzer's bytes. Draws are
// made one statement at a time: the order in which a call's arguments are worked out differs
// between compilers, and a case must come out the same from both.
class Source {
 public:
  virtual ~Source() = default;
  virtual uint32_t Next() = 0;
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % uint32_t(hi - lo + 1)); }
  float Real(float lo, float hi) { return lo + (hi - lo) * float(Next() % 1025) / 1024.f; }
  bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }
};

class ByteSource : public Source {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Next() override {
    uint32_t v = 0;
    const size_t take = std::min<size_t>(4, size_ - pos_);
    if (take) std::memcpy(&v, data_ + pos_, take);
    pos_ += take;
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

class RandomSource : public Source {
 public:
  explicit RandomSource(uint32_t seed) : rng_(seed) {}
  uint32_t Next() override { return static_cast<uint32_t>(rng_()); }

 private:
  std::mt19937 rng_;
};

struct Case {
  SliceMesh mesh;
  Plane plane;
  std::string what;
  // Every shell faces outward (an inside-out case only promises closed halves and volume).
  bool outward = true;
};

inline Vector3 RandomPoint(Source& src, const Vector3& lo, const Vector3& hi) {
  const float x = src.Real(lo.x, hi.x);
  const float y = src.Real(lo.y, hi.y);
  const float z = src.Real(lo.z, hi.z);
  return Vector3(x, y, z);
}

inline Vector3 RandomDirection(Source& src) {
  for (int tries = 0; tries < 4; ++tries) {
    const Vector3 d = RandomPoint(src, -Vector3::one(), Vector3::one());
    if (d.sqrMagnitude() > 1e-4f) return d.normalized();
  }
  return Vector3::up();
}

inline SliceMesh RandomShape(Source& src, std::string& what) {
  switch (src.Int(0, 6)) {
    case 0: {
      std::vector<Vector3> pts(static_cast<size_t>(src.Int(4, 40)));
      for (Vector3& p : pts) p = RandomPoint(src, -Vector3::one(), Vector3::one());
      what = "hull of " + std::to_string(pts.size()) + " points";
      return ConvexHull(pts);
    }
    case 1:
    case 2: {
      const int nx = src.Int(1, 5);
      const int ny = src.Int(1, 5);
      const int nz = src.Int(1, 4);
      Voxels v(nx, ny, nz);
      const int fill = src.Int(30, 90);
      for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
          for (int z = 0; z < nz; ++z) v.Set(x, y, z, src.Chance(fill));
      if (!v.Any()) v.Set(0, 0, 0);
      v.MendEdgeContacts();
      what = "voxels " + std::to_string(nx) + "x" + std::to_string(ny) + "x" + std::to_string(nz);
      return v.Surface(src.Chance(50) ? 1.f : 0.5f);
    }
    case 3: {
      const float minor = src.Real(0.1f, 0.45f);
      const int segments = src.Int(3, 24);
      const int sides = src.Int(3, 12);
      what = "torus";
      return Torus(1.f, minor, segments, sides);
    }
    case 4: {
      const int n = src.Int(1, 6);
      const Vector3 lo = RandomPoint(src, Vector3(-2, -2, -2), Vector3::zero());
      const Vector3 hi = RandomPoint(src, Vector3(0.1f, 0.1f, 0.1f), Vector3(2, 2, 2));
      what = "box split " + std::to_string(n);
      return Box(lo, hi, n);
    }
    case 5: {
      const uint32_t pattern = src.Next();
      const int nx = src.Int(1, 3);
      const int nz = src.Int(1, 3);
      const int floors = src.Int(1, 3);
      what = "building";
      return Building(nx, nz, floors, 1.f, 1.f, [pattern](int f, int c, int y) {
        return (pattern >> ((f * 9 + c * 3 + y) % 32)) & 1;
      });
    }
    default: {
      // A box with a box-shaped hollow inside (the inner shell faces inward).
      const int n = src.Int(1, 3);
      const float h = src.Real(0.2f, 0.8f);
      const int inner = src.Int(1, 2);
      SliceMesh m = Box(Vector3(-1, -1, -1), Vector3(1, 1, 1), n);
      SliceMesh hollow = Box(Vector3(-h, -h, -h), Vector3(h, h * 0.5f, h), inner);
      Flip(hollow);
      for (Vector3& normal : hollow.normals) normal = -normal;
      Append(m, hollow);
      what = "hollow box";
      return m;
    }
  }
}

inline Case RandomCase(Source& src) {
  Case c;
  c.mesh = RandomShape(src, c.what);
  if (src.Chance(25)) {
    // A second shell apart from the first, so that one side holds two pieces.
    std::string also;
    SliceMesh other = RandomShape(src, also);
    float right = -INFINITY, left = INFINITY;
    for (const Vector3& p : c.mesh.positions) right = std::max(right, p.x);
    for (const Vector3& p : other.positions) left = std::min(left, p.x);
    const float gap = src.Real(0.1f, 2);
    const float rise = src.Real(-1, 1);
    if (!c.mesh.positions.empty() && !other.positions.empty())
      Move(other, Quaternion::identity(), 1.f, Vector3(right - left + gap, rise, 0));
    Append(c.mesh, other);
    c.what += " + " + also;
  }
  if (src.Chance(60)) {
    const Vector3 euler = RandomPoint(src, Vector3::zero(), Vector3(360, 360, 360));
    const float scale = src.Real(0.05f, 20.f);
    const Vector3 offset = RandomPoint(src, Vector3(-5, -5, -5), Vector3(5, 5, 5));
    Move(c.mesh, Quaternion::Euler(euler), scale, offset);
    c.what += ", moved";
  }
  if (src.Chance(5)) {
    Flip(c.mesh);
    c.outward = false;
    c.what += ", inside out";
  }
  // (A hull of points all in one place has no faces: a cube stands in.)
  if (c.mesh.triangleCount() == 0) {
    c.mesh = Cube();
    c.outward = true;
  }

  const std::vector<Vector3>& pos = c.mesh.positions;
  Vector3 lo = pos[0], hi = pos[0];
  for (const Vector3& p : pos) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  auto vertex = [&]() { return pos[static_cast<size_t>(src.Int(0, int(pos.size()) - 1))]; };
  auto triangle = [&]() {
    return 3 * static_cast<size_t>(src.Int(0, int(c.mesh.triangleCount()) - 1));
  };
  static const Vector3 axes[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                  Vector3::down(),  Vector3::forward(), Vector3::back()};
  switch (src.Int(0, 6)) {
    case 0: {
      const Vector3 n = RandomDirection(src);
      c.plane = Plane(n, RandomPoint(src, lo, hi));
      c.what += "; plane through the box";
      break;
    }
    case 1: {
      const Vector3 n = axes[src.Int(0, 5)];
      c.plane = Plane(n, vertex());
      c.what += "; axis plane through a vertex";
      break;
    }
    case 2: {
      const Vector3 n = RandomDirection(src);
      c.plane = Plane(n, vertex());
      c.what += "; plane through a vertex";
      break;
    }
    case 3: {
      const size_t t = triangle();
      c.plane =
          Plane(pos[c.mesh.indices[t]], pos[c.mesh.indices[t + 1]], pos[c.mesh.indices[t + 2]]);
      c.what += "; plane of a face";
      break;
    }
    case 4: {
      const size_t t = triangle();
      const Vector3 p = pos[c.mesh.indices[t]], q = pos[c.mesh.indices[t + 1]];
      const Vector3 n = Vector3::Cross(q - p, RandomDirection(src));
      c.plane = Plane(n.sqrMagnitude() > 0 ? n : Vector3::up(), p);
      c.what += "; plane along an edge";
      break;
    }
    case 5: {
      const Vector3 n = axes[src.Int(0, 5)];
      c.plane = Plane(n, hi + Vector3::one() * src.Real(0.01f, 1));
      c.what += "; plane missing the mesh";
      break;
    }
    default:
      c.plane = Plane(RandomDirection(src), (lo + hi) * 0.5f);
      c.what += "; plane through the centre";
      break;
  }
  return c;
}

// The first thing wrong with a cut of `in` by `plane`, or "" when every promise holds.
// `outward`: every shell of `in` faces out (pieces then have positive volume and caps face
// out of them); `caps`: check that no triangle in the plane is turned over.
inline std::string CheckCut(const SliceMesh& in, const Plane& plane, const SliceResult& r,
                            bool outward = true, bool caps = true) {
  std::ostringstream why;
  const bool planeOk = std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) &&
                       std::isfinite(plane.normal.z) && std::isfinite(plane.distance) &&
                       plane.normal.sqrMagnitude() > 1e-30f;
  if (!planeOk || in.indices.size() < 3) {
    if (!r.pieces.empty()) return "pieces from a plane without a direction or an empty mesh";
    return "";
  }
  if (r.pieces.size() != r.front.size()) return "pieces and sides differ in number";
  if (r.pieces.empty()) return "no pieces";

  double scale = 0;
  Vector3 lo = in.positions[0], hi = in.positions[0];
  for (const Vector3& p : in.positions) {
    scale =
        std::max({scale, double(std::fabs(p.x)), double(std::fabs(p.y)), double(std::fabs(p.z))});
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  const double extent = std::max({double(hi.x - lo.x), double(hi.y - lo.y), double(hi.z - lo.z)});
  const double len = plane.normal.magnitude();
  const Vector3 n = plane.normal / static_cast<float>(len);
  auto dist = [&](const Vector3& p) {
    return (double(n.x) * p.x + double(n.y) * p.y + double(n.z) * p.z) + plane.distance / len;
  };
  const double onTol = 2e-5 * scale + 1e-30;
  // The slicer counts points within 1e-5 x scale as on the plane; a face nearer than that
  // lies in it. Just under that bound, a triangle is surely one the slicer saw in the plane.
  const double inPlaneTol = 0.9e-5 * scale;
  std::map<std::tuple<float, float, float>, int> inputPositions;
  for (const Vector3& p : in.positions) inputPositions[{p.x + 0.f, p.y + 0.f, p.z + 0.f}] = 1;

  const bool closed = detail::MeshIsClosed(in);
  if (closed && !r.capped) return "a closed mesh was not capped";
  double total = 0, totalAbs = 0;
  for (size_t k = 0; k < r.pieces.size(); ++k) {
    const SliceMesh& m = r.pieces[k];
    const size_t nv = m.positions.size();
    why.str("");
    why << "piece " << k << (r.front[k] ? " (front)" : " (back)") << ": ";
    if ((!m.normals.empty() && m.normals.size() != nv) || (!m.uvs.empty() && m.uvs.size() != nv) ||
        (!m.colors.empty() && m.colors.size() != nv) || m.indices.size() % 3 != 0)
      return why.str() + "attribute lists of the wrong length";
    if (m.indices.empty()) return why.str() + "no triangles";
    for (uint32_t i : m.indices)
      if (i >= nv) return why.str() + "index past the vertices";
    // A mesh the plane missed comes back as it was, vertices no triangle uses included.
    std::vector<uint8_t> used(nv, 0);
    for (uint32_t i : m.indices) used[i] = 1;
    for (size_t i = 0; i < nv; ++i) {
      const Vector3& p = m.positions[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return why.str() + "position not finite";
      if (!used[i]) continue;
      const double d = dist(p);
      if ((r.front[k] ? d : -d) < -onTol) {
        why << "vertex " << i << " on the wrong side (" << d << ")";
        return why.str();
      }
      if (!inputPositions.count({p.x + 0.f, p.y + 0.f, p.z + 0.f}) &&
          std::fabs(d) > 4e-6 * scale + 1e-30) {
        why << "new vertex " << i << " off the plane (" << d << ")";
        return why.str();
      }
      if (!m.normals.empty()) {
        const float l = m.normals[i].magnitude();
        if (!(std::fabs(l - 1.f) < 1e-3f)) return why.str() + "normal not of unit length";
      }
      if (!m.uvs.empty() && !(std::isfinite(m.uvs[i].x) && std::isfinite(m.uvs[i].y)))
        return why.str() + "uv not finite";
      if (!m.colors.empty()) {
        const Color want = Gradient(p), got = m.colors[i];
        const float tol = 1e-4f * float(1 + scale);
        if (!(std::fabs(want.r - got.r) < tol && std::fabs(want.g - got.g) < tol &&
              std::fabs(want.b - got.b) < tol && std::fabs(want.a - got.a) < tol)) {
          why << "colour at vertex " << i << " not carried (" << got.r << " " << got.g << " "
              << got.b << " for " << want.r << " " << want.g << " " << want.b << ")";
          return why.str();
        }
      }
    }
    if (closed && !detail::MeshIsClosed(m)) return why.str() + "not closed";
    const double v = detail::MeshVolume(m);
    total += v;
    totalAbs += std::fabs(v);
    const double volTol = 1e-5 * extent * extent * extent + 1e-30;
    if (closed && outward && v < -volTol) {
      why << "negative volume " << v;
      return why.str();
    }
    // (A flat piece, a sheet lying in the plane, is both ways up by right.)
    if (closed && outward && caps && v > volTol) {
      // Triangles in the plane (caps, and faces the plane lies along) all face out of the
      // piece: a cap triangle turned over would mean the cap overlaps itself.
      double wrong = 0, all = 0;
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                      &c = m.positions[m.indices[t + 2]];
        if (std::fabs(dist(a)) > inPlaneTol || std::fabs(dist(b)) > inPlaneTol ||
            std::fabs(dist(c)) > inPlaneTol)
          continue;
        const Vector3 u = b - a, w = c - a;
        const double area = 0.5 * (double(n.x) * (double(u.y) * w.z - double(u.z) * w.y) +
                                   double(n.y) * (double(u.z) * w.x - double(u.x) * w.z) +
                                   double(n.z) * (double(u.x) * w.y - double(u.y) * w.x));
        const double facing = r.front[k] ? -area : area;
        all += std::fabs(area);
        if (facing < 0) wrong -= facing;
      }
      if (wrong > 1e-4 * all + 1e-9 * extent * extent) {
        why << "cap triangles turned over (area " << wrong << " of " << all << ")";
        return why.str();
      }
    }
  }
  const double want = detail::MeshVolume(in);
  // Volumes are summed from the origin: float rounding of a position far from it moves them
  // by about (distance x area x 1e-7).
  const double tol = 1e-5 * (std::fabs(want) + totalAbs) + 1e-6 * scale * extent * extent + 1e-30;
  if (std::fabs(total - want) > tol) {
    why.str("");
    why << "volumes sum to " << total << ", not " << want;
    return why.str();
  }
  return "";
}

// A random case cut, then one of its pieces cut again by a plane through that piece's centre
// of mass, as destruction slices its pieces: the first thing wrong with either cut, naming the
// case, or "". A first plane along an edge can leave a crease touching the cap (the pieces
// are closed but pinched there); where the second plane crosses that point the cut's loops
// touch, and the cap may hold a triangle turned over. Closedness, volumes and the rest still
// hold.
// Bit for bit the same pieces.
inline bool SameResult(const SliceResult& a, const SliceResult& b) {
  const auto same = [](const auto& x, const auto& y) {
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
  };
  if (a.pieces.size() != b.pieces.size() || a.front != b.front || a.capped != b.capped)
    return false;
  for (size_t k = 0; k < a.pieces.size(); ++k) {
    const SliceMesh &p = a.pieces[k], &q = b.pieces[k];
    if (!same(p.positions, q.positions) || !same(p.normals, q.normals) || !same(p.uvs, q.uvs) ||
        !same(p.colors, q.colors) || !same(p.indices, q.indices))
      return false;
  }
  return true;
}

inline std::string CheckCutTwice(Source& src) {
  const Case c = RandomCase(src);
  const SliceResult r = detail::CutMesh(c.mesh, c.plane);
  // Cut again straight away, the slicer finds the mesh it welded last and goes by the edge
  // numbers it keeps for it: the same pieces either way.
  if (!SameResult(r, detail::CutMesh(c.mesh, c.plane)))
    return c.what + ": cut again, the same mesh gave other pieces";
  if (std::string problem = CheckCut(c.mesh, c.plane, r, c.outward); !problem.empty())
    return c.what + ": " + problem;
  if (r.pieces.empty()) return "";
  const SliceMesh& piece = r.pieces[static_cast<size_t>(src.Int(0, int(r.pieces.size()) - 1))];
  const Vector3 centre = detail::MeshCenterOfMass(piece);
  const Plane again(RandomDirection(src), centre);
  const SliceResult r2 = detail::CutMesh(piece, again);
  // A mesh that is not closed is cut without caps, and the wall of a hollow may then come out
  // as a piece of its own, facing inward.
  const bool outward = c.outward && detail::MeshIsClosed(c.mesh);
  if (std::string problem = CheckCut(piece, again, r2, outward, false); !problem.empty())
    return c.what + "; a piece cut again: " + problem;
  return "";
}

}  // namespace sc::slicetest
