/*
 * Merges the meshes of renderers that have stopped changing into combined world-space meshes,
 * grouped by grid cell and layer. Update compares each mesh renderer's transform stamp and
 * signature with the last ones seen and counts unchanged frames. One that has settled joins a
 * cell; one that changes afterwards leaves and is not taken back. Both mark the cell dirty, and
 * the end of Update rebuilds a limited number of dirty cells. Renderers store their cell and slot
 * numbers while cells store pointers to renderers, so each move must update both sides.
 */
#include "engine/render/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace sc {

// Static batching's view of a renderer's private bookkeeping.
struct StaticBatchingAccess {
  static int& Cell(Renderer& r) { return r.batchCell_; }
  static int& Slot(Renderer& r) { return r.batchSlot_; }
  static int& Still(Renderer& r) { return r.batchStill_; }
  static bool& Moved(Renderer& r) { return r.batchMoved_; }
  static uint64_t& SeenStamp(Renderer& r) { return r.batchSeenStamp_; }
  static uint64_t& Signature(Renderer& r) { return r.batchSignature_; }
};

namespace {

using A = StaticBatchingAccess;

// Boxes larger than this (metres) come from a broken transform or mesh; they are never merged.
constexpr float kAbsurdSize = 1e5f;

// Height is not part of the key, so objects above one another share a cell.
struct CellKey {
  int32_t x, z, layer;
  bool operator==(const CellKey&) const = default;
};
struct CellKeyHash {
  size_t operator()(const CellKey& k) const {
    // Going through uint32_t stops a negative coordinate from being sign-extended over the upper
    // half of the hash.
    uint64_t h = static_cast<uint32_t>(k.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.z);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.layer);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

struct State {
  bool enabled = true;
  float cellSize = 96.f;
  int mergesPerFrame = 1;
  int settleFrames = 8;
  int maxMemberVertices = 20000;
  uint64_t rebuilds = 0;
  std::vector<std::unique_ptr<StaticCell>> cells;  // parallel to keys and dirty
  std::vector<CellKey> keys;
  std::vector<char> dirty;
  // Maps a key to its position in the three parallel vectors, so index[keys[i]] is i. Join and
  // RemoveCell must change all four together.
  std::unordered_map<CellKey, size_t, CellKeyHash> index;
  // Lets Update skip the scan over the cells when nothing has joined or left.
  bool anyDirty = false;
};

State& S() {
  static State* state = new State();
  return *state;
}

bool Transparent(const Material& m) { return m.color.a < 0.999f || m.shader == "Transparent"; }

// The running hash is shifted into each step, so order counts: swapping two materials changes the
// signature in practice.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// Everything but the pose that a batch bakes in: mesh identity and contents, materials (and
// what of them is baked: transparency, projection size), layer and shadow flags. 0 means the
// renderer cannot be merged at all.
uint64_t Signature(const MeshRenderer& r, const Mesh* mesh) {
  if (!mesh || mesh->vertexCount() == 0) return 0;
  uint64_t h = Mix(reinterpret_cast<uintptr_t>(mesh), mesh->version());
  h = Mix(h, static_cast<uint64_t>(r.gameObject()->layer()));
  h = Mix(h, (r.castShadows ? 1u : 0u) | (r.receiveShadows ? 2u : 0u));
  for (const MaterialPtr& m : r.sharedMaterials) {
    h = Mix(h, reinterpret_cast<uintptr_t>(m.get()));
    if (!m) continue;
    uint32_t size;
    // Copies the raw bits, since converting to an integer would make sizes such as 1.0 and 1.25
    // look equal.
    std::memcpy(&size, &m->textureWorldSize, sizeof size);
    h = Mix(h, size);
    h = Mix(h, Transparent(*m) ? 7u : 3u);
  }
  // 0 is reserved for "cannot be merged", so a hash that happens to come out as 0 becomes 1.
  return h == 0 ? 1 : h;
}

// Asked only once a renderer has settled, which keeps the bounds work out of the ordinary frame.
bool Mergeable(const MeshRenderer& r, const Mesh& mesh) {
  if (mesh.vertexCount() > S().maxMemberVertices) return false;
  // A mesh with both weights and bind poses is meant to be deformed by bones, so it is not baked.
  if (!mesh.boneWeights().empty() && !mesh.bindposes().empty()) return false;
  for (const MaterialPtr& m : r.sharedMaterials)
    if (m && Transparent(*m)) return false;
  const Bounds b = r.bounds();
  const float size = std::max({b.extents.x, b.extents.y, b.extents.z}) * 2.f;
  return std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.center.z) &&
         std::isfinite(size) && size < kAbsurdSize;
}

void MarkDirty(size_t cell) {
  S().dirty[cell] = 1;
  // The merged mesh no longer matches the member list. Clearing ready makes IsBatched false for
  // all members at once, until Update rebuilds the cell.
  S().cells[cell]->ready = false;
  S().anyDirty = true;
}

void Join(Renderer& r, const Bounds& b) {
  State& s = S();
  // floor keeps the cells on both sides of zero the same width. With a cell size of 96, x = 100
  // falls in cell 1, x = 10 in cell 0 and x = -10 in cell -1, where truncation would give 0.
  const CellKey key{static_cast<int32_t>(std::floor(b.center.x / s.cellSize)),
                    static_cast<int32_t>(std::floor(b.center.z / s.cellSize)),
                    r.gameObject()->layer()};
  // A new key is given the current cell count, which is the position the new cell takes when it is
  // pushed just below.
  auto [it, added] = s.index.try_emplace(key, s.cells.size());
  if (added) {
    s.cells.push_back(std::make_unique<StaticCell>());
    s.cells.back()->layer = key.layer;
    s.keys.push_back(key);
    s.dirty.push_back(1);
  }
  StaticCell& cell = *s.cells[it->second];
  A::Cell(r) = static_cast<int>(it->second);
  // Read before the push, so it is the index the renderer is about to get.
  A::Slot(r) = static_cast<int>(cell.members.size());
  cell.members.push_back(&r);
  MarkDirty(it->second);
}

// The renderer must be in a cell, since its cell and slot numbers are used as indices unchecked.
// The last member fills the hole and has its slot corrected.
void Leave(Renderer& r) {
  State& s = S();
  const size_t c = static_cast<size_t>(A::Cell(r));
  auto& members = s.cells[c]->members;
  const size_t slot = static_cast<size_t>(A::Slot(r));
  members[slot] = members.back();
  A::Slot(*members[slot]) = static_cast<int>(slot);
  members.pop_back();
  // Must follow the slot correction: when r is the last member, that line has just written a slot
  // into r itself.
  A::Cell(r) = A::Slot(r) = -1;
  MarkDirty(c);
}

// The vertex lists run in parallel, one entry per vertex; triangles holds indices into them.
struct Merged {
  std::vector<Vector3> vertices, normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
};

// The coordinates the mesh shader projects a box-mapped texture with, for one vertex.
Vector2 BoxUv(const Vector3& local, const Vector3& normal, const Vector3& corner,
              const Vector3& axisScale, float worldSize) {
  // Measured from the mesh's lowest corner and scaled to world lengths, so a scaled object repeats
  // the texture instead of stretching it. A mesh 1 unit wide scaled by 4, with a world size of 2,
  // runs from 0 to 2 across its width.
  const Vector3 b((local.x - corner.x) * axisScale.x, (local.y - corner.y) * axisScale.y,
                  (local.z - corner.z) * axisScale.z);
  const Vector3 a(std::abs(normal.x), std::abs(normal.y), std::abs(normal.z));
  // Projects along the axis the normal leans to most. A normal of (0, 1, 0) uses x and z; equal
  // components prefer x, then y.
  const Vector2 w = a.x >= a.y && a.x >= a.z ? Vector2(b.z, b.y)
                    : a.y >= a.z             ? Vector2(b.x, b.z)
                                             : Vector2(b.x, b.y);
  return Vector2(w.x / worldSize, w.y / worldSize);
}

// Builds the cell from nothing each time. Submeshes are collected into groups with the same
// material and receive flag, each becoming one batch, while all shadow casters go into one further
// mesh whatever their material.
void Rebuild(StaticCell& cell) {
  ++S().rebuilds;
  cell.batches.clear();
  cell.shadowMesh.reset();
  struct Group {
    MaterialPtr material;
    bool receive;
    Merged merged;
  };
  std::vector<Group> groups;
  Merged shadow;
  // Members in a fixed order (by object) so that a cell merged again comes out the same.
  std::vector<Renderer*> members = cell.members;
  // Only the copy is sorted. Reordering cell.members would break the slot numbers its renderers
  // hold.
  std::sort(members.begin(), members.end(), [](const Renderer* a, const Renderer* b) {
    return a->gameObject()->id().index < b->gameObject()->id().index;
  });
  std::shared_ptr<Mesh> withNormals;
  for (Renderer* r : members) {
    // The cast holds because Update joins nothing but MeshRenderers. The mesh is not null either:
    // Update has compared each member's signature earlier in the same call and removed those that
    // changed.
    const MeshPtr source = static_cast<MeshRenderer*>(r)->mesh();
    const Mesh* mesh = source.get();
    // Normals are worked out on a copy, because the source mesh may be shared with other
    // renderers.
    if (mesh->normals().size() != mesh->vertices().size()) {
      // As the device would draw it: averaged face normals.
      withNormals = std::make_shared<Mesh>(*mesh);
      withNormals->RecalculateNormals();
      mesh = withNormals.get();
    }
    const Matrix4x4& m = r->transform()->localToWorldMatrix();
    const Vector3 m0(m(0, 0), m(1, 0), m(2, 0)), m1(m(0, 1), m(1, 1), m(2, 1)),
        m2(m(0, 2), m(1, 2), m(2, 2));
    // The cofactor matrix: normals right under any scale, mirrored objects still facing out.
    const float det = Vector3::Dot(m0, Vector3::Cross(m1, m2)) < 0 ? -1.f : 1.f;
    // For a scale of (2, 1, 1) the columns are (1, 0, 0), (0, 2, 0) and (0, 0, 2), so a normal of
    // (1, 1, 0) turns towards (1, 2, 0), away from the stretched axis. Only the determinant's sign
    // is used, so a flattened object causes no division by zero.
    const Vector3 c0 = Vector3::Cross(m1, m2) * det, c1 = Vector3::Cross(m2, m0) * det,
                  c2 = Vector3::Cross(m0, m1) * det;
    // The length of each matrix column is the object's world scale along that local axis.
    const Vector3 axisScale(m0.magnitude(), m1.magnitude(), m2.magnitude());
    const Vector3 corner = mesh->bounds().min();
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const bool hasColors = mesh->colors().size() == vertices.size();
    const bool hasUv = mesh->uv().size() == vertices.size();
    std::vector<Vector3> world(vertices.size()), worldNormals(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
      world[v] = m.MultiplyPoint3x4(vertices[v]);
      const Vector3 n = normals[v];
      worldNormals[v] = (c0 * n.x + c1 * n.y + c2 * n.z).normalized();
    }
    const int subMeshes = std::max(1, mesh->subMeshCount());
    for (int sub = 0; sub < subMeshes; ++sub) {
      const std::vector<int>& tris = mesh->GetTriangles(sub);
      if (tris.empty()) continue;
      MaterialPtr material;
      // Submeshes beyond the end of the list take the last material: three submeshes with two
      // materials use 0, 1 and 1. An empty list leaves the material null, which forms a group of
      // its own.
      if (!r->sharedMaterials.empty())
        material = r->sharedMaterials[std::min<size_t>(sub, r->sharedMaterials.size() - 1)];
      auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
        return x.material == material && x.receive == r->receiveShadows;
      });
      if (g == groups.end()) {
        groups.push_back(Group{material, r->receiveShadows, {}});
        g = groups.end() - 1;
      }
      // A material's own world size comes first. Without one, 0 means "use the mesh's UVs", and a
      // mesh that has none is projected at a size of 1.
      const float worldSize = material && material->textureWorldSize > 0
                                  ? material->textureWorldSize
                              : hasUv ? 0.f
                                      : 1.f;
      Merged& out = g->merged;
      // Taken before the vertices are appended, to shift this mesh's indices past those already
      // there: after 100 vertices, index 3 becomes 103.
      const int base = static_cast<int>(out.vertices.size());
      out.vertices.insert(out.vertices.end(), world.begin(), world.end());
      out.normals.insert(out.normals.end(), worldNormals.begin(), worldNormals.end());
      // The mesh's whole vertex list is copied for each submesh, not just the vertices it uses, so
      // the triangle indices need only the base added. Missing colours become white, because other
      // members of the group may have some.
      for (size_t v = 0; v < vertices.size(); ++v) {
        out.colors.push_back(hasColors ? mesh->colors()[v] : Color::white());
        out.uv.push_back(worldSize > 0
                             ? BoxUv(vertices[v], normals[v], corner, axisScale, worldSize)
                         : hasUv ? mesh->uv()[v]
                                 : Vector2(0, 0));
      }
      for (int i : tris) out.triangles.push_back(base + i);
    }
    if (r->castShadows) {
      // Shadow vertices are counted separately, so this base differs from those of the groups.
      const int base = static_cast<int>(shadow.vertices.size());
      shadow.vertices.insert(shadow.vertices.end(), world.begin(), world.end());
      shadow.normals.insert(shadow.normals.end(), worldNormals.begin(), worldNormals.end());
      for (int sub = 0; sub < subMeshes; ++sub)
        for (int i : mesh->GetTriangles(sub)) shadow.triangles.push_back(base + i);
    }
  }
  // Moves the lists out of the Merged it is given, so each one can be finished only once.
  auto finish = [](Merged& merged, const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->vertices(std::move(merged.vertices));
    mesh->normals(std::move(merged.normals));
    if (!merged.colors.empty()) mesh->colors(std::move(merged.colors));
    if (!merged.uv.empty()) mesh->uv(std::move(merged.uv));
    mesh->triangles(std::move(merged.triangles));
    return mesh;
  };
  for (Group& g : groups) {
    if (g.merged.triangles.empty()) continue;
    StaticBatch b;
    b.mesh = finish(g.merged, "StaticBatch");
    b.material = std::move(g.material);
    b.receiveShadows = g.receive;
    b.bounds = b.mesh->bounds();
    cell.batches.push_back(std::move(b));
  }
  // With no casters shadowMesh stays null, as it was reset at the start.
  if (!shadow.triangles.empty()) {
    cell.shadowMesh = finish(shadow, "StaticShadowBatch");
    cell.shadowBounds = cell.shadowMesh->bounds();
  }
}

// Moves the last cell into the gap and renumbers that cell's members. The removed cell's own
// members are not touched, so it must be empty. Removing cell 1 of 4 makes cell 3 the new cell 1.
void RemoveCell(size_t c) {
  State& s = S();
  // Done first, because keys[c] may be overwritten below.
  s.index.erase(s.keys[c]);
  const size_t last = s.cells.size() - 1;
  if (c != last) {
    s.cells[c] = std::move(s.cells[last]);
    s.keys[c] = s.keys[last];
    s.dirty[c] = s.dirty[last];
    s.index[s.keys[c]] = c;
    for (Renderer* r : s.cells[c]->members) A::Cell(*r) = static_cast<int>(c);
  }
  s.cells.pop_back();
  s.keys.pop_back();
  s.dirty.pop_back();
}

void LeaveAll() {
  State& s = S();
  // The members are reachable only through the cells, so their numbers are reset before the cells
  // are cleared. They are not marked as moved and can join again once they have settled.
  for (auto& cell : s.cells)
    for (Renderer* r : cell->members) {
      A::Cell(*r) = A::Slot(*r) = -1;
      A::Still(*r) = 0;
    }
  s.cells.clear();
  s.keys.clear();
  s.dirty.clear();
  s.index.clear();
  s.anyDirty = false;
}

}  // namespace

bool StaticBatching::enabled() { return S().enabled; }
void StaticBatching::enabled(bool value) {
  if (S().enabled == value) return;
  S().enabled = value;
  // Switching on needs no step of its own: Update fills the cells again as renderers settle.
  if (!value) LeaveAll();
}
float StaticBatching::cellSize() { return S().cellSize; }
void StaticBatching::cellSize(float value) {
  // An infinite or NaN size falls back to 96. Since the keys depend on the size, any real change
  // empties all cells.
  value = std::isfinite(value) ? std::max(value, 1.f) : 96.f;
  if (value == S().cellSize) return;
  S().cellSize = value;
  LeaveAll();
}
int StaticBatching::settleFrames() { return S().settleFrames; }
void StaticBatching::settleFrames(int value) { S().settleFrames = std::max(value, 1); }
int StaticBatching::mergesPerFrame() { return S().mergesPerFrame; }
void StaticBatching::mergesPerFrame(int value) { S().mergesPerFrame = std::max(value, 1); }
int StaticBatching::maxMemberVertices() { return S().maxMemberVertices; }
void StaticBatching::maxMemberVertices(int value) { S().maxMemberVertices = std::max(value, 0); }
uint64_t StaticBatching::rebuilds() { return S().rebuilds; }
const std::vector<std::unique_ptr<StaticCell>>& StaticBatching::cells() { return S().cells; }
// Belonging to a cell is not enough: until the cell is rebuilt its merged meshes are out of date
// or absent.
bool StaticBatching::IsBatched(const Renderer& r) {
  return r.batchCell_ >= 0 && S().cells[static_cast<size_t>(r.batchCell_)]->ready;
}

void StaticBatching::Forget(Renderer& r) {
  if (A::Cell(r) >= 0) Leave(r);
  // A renderer that is enabled again has to settle from the start. The moved flag is left alone,
  // so one that was ruled out by changing stays out.
  A::Still(r) = 0;
  A::SeenStamp(r) = 0;
}

void StaticBatching::Update() {
  State& s = S();
  for (Renderer* r : RenderRegistry::renderers()) {
    if (A::Moved(*r)) continue;
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr) continue;
    const MeshPtr mesh = mr->mesh();
    const uint64_t stamp = r->transform()->changeStamp();
    const uint64_t signature = Signature(*mr, mesh.get());
    // The stamp covers the pose and the signature covers the other things baked into a batch, so
    // both have to match.
    const bool same = stamp == A::SeenStamp(*r) && signature == A::Signature(*r);
    if (A::Cell(*r) >= 0) {
      if (!same) {
        // Something that moved or changed once will likely do it again: it stays out.
        Leave(*r);
        A::Moved(*r) = true;
      }
      continue;
    }
    if (!same) {
      // The first sight of a renderer normally ends here too: the values are recorded and the
      // count starts at 0.
      A::SeenStamp(*r) = stamp;
      A::Signature(*r) = signature;
      A::Still(*r) = 0;
      continue;
    }
    // Skips renderers with nothing to merge and those refused earlier, whose count is -1. A change
    // resets the count above and gives them another chance.
    if (!s.enabled || signature == 0 || A::Still(*r) < 0) continue;
    // With settleFrames at 8, the count goes from 0 to 8 over eight unchanged updates and the
    // renderer goes on to the merge test in the eighth.
    if (++A::Still(*r) < s.settleFrames) continue;
    if (!Mergeable(*mr, *mesh)) {
      A::Still(*r) = -1;  // until it changes
      continue;
    }
    Join(*r, r->bounds());
  }
  if (!s.anyDirty) return;
  // Empty cells go at once; the rest are merged a few per frame (a cell costs milliseconds),
  // their members drawn on their own meanwhile.
  int merges = s.mergesPerFrame;
  bool left = false;
  // Runs backwards because RemoveCell moves the last cell into position c. That cell has a higher
  // index, so it has already been visited and none is skipped.
  for (size_t c = s.cells.size(); c-- > 0;) {
    if (!s.dirty[c]) continue;
    if (s.cells[c]->members.empty()) {
      RemoveCell(c);
    } else if (merges > 0) {
      --merges;
      s.dirty[c] = 0;
      Rebuild(*s.cells[c]);
      s.cells[c]->ready = true;
    } else {
      // Keeps anyDirty set so the next Update carries on. With one merge per frame, three dirty
      // cells take three updates.
      left = true;
    }
  }
  s.anyDirty = left;
}

}  // namespace sc
