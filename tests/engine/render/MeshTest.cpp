/*
 * Checks that a mesh keeps its lists consistent with its vertices, and that renderers derive
 * bounds from a mesh and share it when copied. Most tests start from the same small quad, change
 * it through setters or swaps, then look at the lists, the bounds and the version counter. An
 * accepted change raises the version, while a refused one logs an error and leaves data and
 * version alone. The renderer tests add game objects, whose transforms carry mesh bounds into
 * world space.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// A unit quad in the XY plane, wound clockwise seen from -Z (so it faces -Z).
MeshPtr Quad() {
  auto m = std::make_shared<Mesh>("quad");
  m->vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  // The two triangles share the diagonal from corner 0 to corner 2. For the first, the cross
  // product of its edges (0, 1, 0) and (1, 1, 0) is (0, 0, -1), the normal expected below.
  m->triangles({0, 1, 2, 0, 2, 3});
  return m;
}

TEST(MeshTest, BoundsNormalsAndVersion) {
  MeshPtr m = Quad();
  EXPECT_EQ(m->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(m->bounds().max(), Vector3(1, 1, 0));
  const uint64_t v = m->version();
  m->RecalculateNormals();
  EXPECT_GT(m->version(), v);
  ASSERT_EQ(m->normals().size(), 4u);
  EXPECT_EQ(m->normals()[0], Vector3(0, 0, -1));
  m->colors(std::vector<Color>(4, Color::red()));
  m->uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  EXPECT_EQ(m->subMeshCount(), 1);
  // A submesh index equal to the current count appends a new submesh. Reading an index beyond the
  // count returns an empty list instead of failing.
  EXPECT_TRUE(m->SetTriangles({1, 2, 3}, 1));
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->GetTriangles(1).size(), 3u);
  EXPECT_TRUE(m->GetTriangles(5).empty());
}

TEST(MeshTest, BadDataIsRefusedAndLosesNothing) {
  MeshPtr m = Quad();
  const uint64_t v = m->version();
  LogCapture capture;
  // The three calls break different rules: two indices do not form a triangle, index 9 exceeds the
  // four vertices, and a submesh cannot be negative.
  EXPECT_FALSE(m->SetTriangles({0, 1}, 0));
  EXPECT_FALSE(m->SetTriangles({0, 1, 9}, 0));
  EXPECT_FALSE(m->SetTriangles({0, 1, 2}, -1));
  m->normals({{0, 0, 1}});
  m->colors({Color::red(), Color::red()});
  // One error per refused call, counting the normals and colours whose lengths do not match the
  // four vertices.
  EXPECT_EQ(capture.Count(LogLevel::Error), 5);
  EXPECT_TRUE(capture.Contains("not a multiple of 3"));
  EXPECT_TRUE(capture.Contains("1 normals for 4 vertices"));
  EXPECT_EQ(m->triangles().size(), 6u);
  EXPECT_TRUE(m->normals().empty());
  EXPECT_EQ(m->version(), v);
}

TEST(MeshTest, ShrinkingTheVerticesDropsWhatNoLongerFits) {
  MeshPtr m = Quad();
  m->RecalculateNormals();
  // The old triangles refer to corner 3, which is gone, and four normals no longer match three
  // vertices, so both lists are dropped rather than left pointing past the end.
  m->vertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});  // a slice keeps three corners
  EXPECT_TRUE(m->triangles().empty());
  EXPECT_TRUE(m->normals().empty());
  EXPECT_EQ(m->bounds().max(), Vector3(2, 2, 0));
  m->Clear();
  EXPECT_EQ(m->vertexCount(), 0);
  // Clearing removes the geometry but keeps the mesh's identity.
  EXPECT_EQ(m->name(), "quad");
}

// A mesh rewritten every frame trades lists with its writer: the new positions go in (bounds
// and version follow), the old ones come back with their room to be overwritten; a list of
// another length is copied in like the setter does and the caller keeps its own.
TEST(MeshTest, SwappingListsTradesBuffersOfTheRightLengthAndCopiesOthers) {
  MeshPtr m = Quad();
  m->RecalculateNormals();
  const std::vector<Vector3> before = m->vertices();
  std::vector<Vector3> next = before;
  for (Vector3& v : next) v = v * 3.f;
  // The address of the caller's buffer is kept, because equal contents alone could not tell a swap
  // from a copy.
  const Vector3* room = next.data();
  const uint64_t version = m->version();
  m->SwapVertices(next);
  EXPECT_EQ(m->vertices().data(), room) << "the buffer itself changed hands";
  EXPECT_EQ(next, before);
  EXPECT_EQ(m->bounds().max(), Vector3(3, 3, 0));
  EXPECT_GT(m->version(), version);
  EXPECT_EQ(m->triangles().size(), 6u) << "triangles kept";

  // The length must match the vertex count for the normals to be accepted.
  std::vector<Vector3> normals(m->vertexCount(), Vector3(0, 1, 0));
  m->SwapNormals(normals);
  EXPECT_EQ(m->normals().front(), Vector3(0, 1, 0));

  std::vector<Vector3> shorter = {{0, 0, 0}, {1, 1, 1}};
  m->SwapVertices(shorter);
  EXPECT_EQ(m->vertexCount(), 2);
  // A swap would have handed back the mesh's previous list of four entries, so a size of 2 shows
  // that the caller kept its own.
  EXPECT_EQ(shorter.size(), 2u) << "copied, not taken";
}

class MeshRendererTest : public test::EngineFixture {};

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
  GameObject* go = GameObject::Create("box");
  go->AddComponent<MeshFilter>()->mesh = Quad();
  auto* r = go->AddComponent<MeshRenderer>();
  go->transform()->position(Vector3(10, 0, 0));
  go->transform()->localScale(Vector3(2, 2, 2));
  go->transform()->rotation(Quaternion::Euler(0, 0, 90));
  const Bounds b = r->bounds();
  // (x, y) -> (-y, x) under the roll, doubled, then moved.
  EXPECT_NEAR(b.min().x, 8, 1e-4f);
  EXPECT_NEAR(b.max().x, 10, 1e-4f);
  EXPECT_NEAR(b.min().y, 0, 1e-4f);
  EXPECT_NEAR(b.max().y, 2, 1e-4f);

  // A skinned renderer holds its mesh itself, so no MeshFilter is added. Its object is unmoved, so
  // the bounds equal the mesh's own.
  auto* skinned = GameObject::Create("body")->AddComponent<SkinnedMeshRenderer>();
  skinned->sharedMesh = Quad();
  EXPECT_EQ(skinned->bounds().max(), Vector3(1, 1, 0));
}

TEST_F(MeshRendererTest, InstantiateSharesMeshAndMaterials) {
  GameObject* go = GameObject::Create("prop");
  auto* f = go->AddComponent<MeshFilter>();
  f->mesh = Quad();
  auto* r = go->AddComponent<MeshRenderer>();
  r->material(std::make_shared<Material>("paint", Color::red()));
  r->castShadows = false;
  GameObject* copy = Instantiate(go);
  // Comparing the shared pointers checks that both objects use the very same mesh, not an equal
  // duplicate, so an edit to it shows in both.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, f->mesh);
  auto* rc = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->material(), r->material());
  // Plain settings on the renderer must be carried over to the copy along with the shared
  // pointers.
  EXPECT_FALSE(rc->castShadows);
  EXPECT_EQ(rc->mesh(), f->mesh);
}

}  // namespace
}  // namespace sc
