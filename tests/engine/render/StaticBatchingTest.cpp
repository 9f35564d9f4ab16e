/*
 * Adds small quads to a scene, lets StaticBatching::Update() run until they count as still, and
 * inspects the merged meshes that result. The settings, cells and rebuild counter are static in
 * StaticBatching and so shared between tests; the fixture sets known values before a test and puts
 * them back after it. A typical test calls Add, then Settle, then reads cells(), their members and
 * batches, or asks IsBatched about one renderer. Later tests change, destroy or disable members
 * and check what the next updates do with the cell they were in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// A unit quad facing +Z with its own UVs, or (uv false) without, so that textures are projected.
MeshPtr Quad(bool uv = true) {
  // A call makes a separate mesh, so a block given its own Quad() can have it edited in place
  // without touching the others.
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  mesh->normals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  if (uv) mesh->uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Two triangles per quad, which is why the expected Triangles() is twice the number of merged
  // blocks.
  mesh->triangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

class StaticBatchingTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Read before the lines below overwrite them, so that TearDown can put them back.
    cellSize_ = StaticBatching::cellSize();
    settle_ = StaticBatching::settleFrames();
    merges_ = StaticBatching::mergesPerFrame();
    // Far more merges than a test here has cells, so a settled cell does not wait its turn unless
    // the test lowers this itself.
    StaticBatching::mergesPerFrame(100);
    StaticBatching::enabled(true);
    StaticBatching::cellSize(10.f);
    StaticBatching::settleFrames(3);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    StaticBatching::cellSize(cellSize_);
    StaticBatching::settleFrames(settle_);
    StaticBatching::mergesPerFrame(merges_);
    // Undoes the limit of 3 set by WhatCannotMergeIsLeftToDrawAlone; this one goes back to a fixed
    // number, not to a value saved in SetUp.
    StaticBatching::maxMemberVertices(20000);
  }
  // Builds a block whose quad starts at `at` and spans `scale` from there, since the quad's own
  // corner is its origin. The returned renderer is what tests change and pass to IsBatched.
  MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 at,
                    Vector3 scale = Vector3::one()) {
    GameObject* obj = GameObject::Create("Block" + std::to_string(++count_));
    obj->transform()->position(at);
    obj->transform()->localScale(scale);
    obj->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = obj->AddComponent<MeshRenderer>();
    r->material(material);
    return r;
  }
  // Merging starts in the update after settleFrames() still ones, hence the extra pass: with 3 it
  // runs four updates. When mergesPerFrame is low, cells can still be waiting after this.
  static void Settle() {
    for (int i = 0; i < StaticBatching::settleFrames() + 1; ++i) StaticBatching::Update();
  }
  static size_t Members() {
    size_t n = 0;
    for (const auto& c : StaticBatching::cells()) n += c->members.size();
    return n;
  }
  // Counts what is really in the merged meshes, where Members() counts the renderers listed in the
  // cells; comparing the two shows whether a block's geometry went in or out along with it.
  static size_t Triangles() {
    size_t n = 0;
    for (const auto& c : StaticBatching::cells())
      for (const StaticBatch& b : c->batches) n += b.mesh->triangles().size() / 3;
    return n;
  }
  int count_ = 0;
  float cellSize_ = 0;
  int settle_ = 0, merges_ = 0;
  // The materials are created anew for each test, as gtest builds a new fixture object per test.
  // Blocks sharing one pointer can share a batch.
  MaterialPtr grey_ = std::make_shared<Material>("Grey", Color(0.5f, 0.5f, 0.5f, 1));
  MaterialPtr red_ = std::make_shared<Material>("Red", Color::red());
};

TEST_F(StaticBatchingTest, StillRenderersMergePerCellAndMaterialInWorldSpace) {
  auto quad = Quad();
  // With cells 10 wide, x = 1, 3 and 5 fall into one cell and x = 25 into another.
  Add(quad, grey_, {1, 0, 1});
  Add(quad, grey_, {3, 0, 1});
  Add(quad, red_, {5, 0, 1});
  Add(quad, grey_, {25, 0, 1}, Vector3(2, 2, 2));  // another cell
  StaticBatching::Update();
  EXPECT_TRUE(StaticBatching::cells().empty()) << "nothing merges before it has kept still";
  Settle();
  ASSERT_EQ(StaticBatching::cells().size(), 2u);
  EXPECT_EQ(Members(), 4u);
  EXPECT_EQ(Triangles(), 8u);
  size_t batches = 0;
  bool sawScaled = false;
  for (const auto& c : StaticBatching::cells()) {
    batches += c->batches.size();
    ASSERT_TRUE(c->shadowMesh);
    for (const StaticBatch& b : c->batches) {
      const Bounds& box = b.mesh->bounds();
      // Only the second cell has a single member, so this picks out the scaled block. sawScaled
      // proves that the branch ran, as the bounds checks would otherwise be skipped without a
      // failure.
      if (b.material == grey_ && c->members.size() == 1) {
        // The scaled block: world corners 25..27 on x and 0..2 on y.
        sawScaled = true;
        EXPECT_NEAR(box.min().x, 25.f, 1e-4f);
        EXPECT_NEAR(box.max().y, 2.f, 1e-4f);
      }
      EXPECT_EQ(b.mesh->uv().size(), b.mesh->vertices().size());
    }
  }
  EXPECT_TRUE(sawScaled);
  EXPECT_EQ(batches, 3u);  // grey and red in the first cell, grey in the second
}

// What takes a renderer out of its batch; its cell is merged again without it, in the same
// Update, and (except when it was only disabled) it stays out.
struct LeaveCase {
  const char* name;
  std::function<void(MeshRenderer&)> change;
  // What is expected after another full Settle: true if the renderer is still unbatched then,
  // false if it merges again once switched back on.
  bool staysOut;
};

TEST_F(StaticBatchingTest, ARendererThatChangesLeavesItsBatch) {
  const LeaveCase cases[] = {
      {"moved", [](MeshRenderer& r) { r.transform()->position(Vector3(2, 0, 2)); }, true},
      {"parent moved",
       [](MeshRenderer& r) {
         // Only the parent's position is set after the attachment, so the move has to be noticed
         // through the child's world transform.
         GameObject* parent = GameObject::Create("Parent");
         r.transform()->SetParent(parent->transform());
         parent->transform()->position(Vector3(0, 1, 0));
       },
       true},
      {"mesh edited in place (sliced)",
       [](MeshRenderer& r) {
         // The filter keeps pointing at the same Mesh object, so comparing pointers would miss
         // this change; only the contents differ, two triangles becoming one.
         Mesh& m = *r.GetComponent<MeshFilter>()->mesh;
         m.triangles({0, 1, 2});
       },
       true},
      {"mesh replaced", [](MeshRenderer& r) { r.GetComponent<MeshFilter>()->mesh = Quad(); }, true},
      {"material replaced",
       [](MeshRenderer& r) { r.material(std::make_shared<Material>("Blue", Color::blue())); },
       true},
      {"material turned transparent",
       [](MeshRenderer& r) { r.material()->color = Color(1, 1, 1, 0.5f); }, true},
      {"stopped casting shadows", [](MeshRenderer& r) { r.castShadows = false; }, true},
      {"layer changed", [](MeshRenderer& r) { r.gameObject()->layer(5); }, true},
      {"disabled", [](MeshRenderer& r) { r.enabled(false); }, false},
      {"object deactivated", [](MeshRenderer& r) { r.gameObject()->SetActive(false); }, false},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the blocks of the previous case; one left over would upset the Members() and
    // Triangles() counts below.
    Engine::Reset();
    auto material = std::make_shared<Material>("Grey", Color(0.5f, 0.5f, 0.5f, 1));
    MeshRenderer* stays = Add(Quad(), material, {1, 0, 1});
    // Its own material, so that editing it touches only this block.
    MeshRenderer* changes =
        Add(Quad(), std::make_shared<Material>("Grey", Color(0.5f, 0.5f, 0.5f, 1)), {3, 0, 1});
    Settle();
    ASSERT_TRUE(StaticBatching::IsBatched(*changes));
    // The counter keeps running across cases, so the test compares the difference and not an
    // absolute number.
    const uint64_t rebuilds = StaticBatching::rebuilds();
    c.change(*changes);
    // A single update both drops the changed block and merges the cell again, which the limit of
    // 100 merges per frame leaves room for.
    StaticBatching::Update();
    EXPECT_FALSE(StaticBatching::IsBatched(*changes));
    EXPECT_TRUE(StaticBatching::IsBatched(*stays));
    EXPECT_EQ(StaticBatching::rebuilds(), rebuilds + 1);
    EXPECT_EQ(Members(), 1u);
    EXPECT_EQ(Triangles(), 2u) << "the cell now holds only the other block";
    // Both switches are turned on whichever of them the case turned off, so one path serves
    // "disabled" and "object deactivated".
    if (!c.staysOut) {
      changes->enabled(true);
      changes->gameObject()->SetActive(true);
    }
    Settle();
    EXPECT_EQ(StaticBatching::IsBatched(*changes), !c.staysOut);
  }
}

// A whole city settling in the same frame is merged a few cells per frame, never all at once;
// meanwhile the members of a cell not merged yet (or waiting to be merged again after one
// left) are drawn on their own.
TEST_F(StaticBatchingTest, MergingIsSpreadOverFramesAndWaitingCellsDrawTheirMembersAlone) {
  StaticBatching::mergesPerFrame(2);
  auto quad = Quad();
  std::vector<MeshRenderer*> all;
  // Cell 1, for example, gets blocks at x = 11, 12 and 13, the last reaching to 14, so a group of
  // three stays within its own 10 units.
  for (int cell = 0; cell < 5; ++cell)
    for (int i = 0; i < 3; ++i) all.push_back(Add(quad, grey_, {cell * 10.f + 1 + i, 0, 1}));
  auto batched = [&] {
    return std::count_if(all.begin(), all.end(),
                         [](MeshRenderer* r) { return StaticBatching::IsBatched(*r); });
  };
  // Uses up the still frames without merging, so the first pass of the loop below is the first
  // that may merge.
  for (int i = 0; i < StaticBatching::settleFrames(); ++i) StaticBatching::Update();
  std::vector<long> seen;
  for (int frame = 0; frame < 4; ++frame) {
    const uint64_t before = StaticBatching::rebuilds();
    StaticBatching::Update();
    EXPECT_LE(StaticBatching::rebuilds() - before, 2u);
    seen.push_back(batched());
  }
  // Two cells of three blocks per frame give 6, then 12; the fifth cell brings 15, and the last
  // frame has nothing left to merge.
  EXPECT_EQ(seen, (std::vector<long>{6, 12, 15, 15}));

  // Two leave from two cells in one frame: one cell is merged again at once, the other's
  // remaining members draw alone until the next frame.
  all[0]->transform()->position(Vector3(1, 5, 1));
  // all[3] is the first block of the second cell, because the blocks were added three to a cell.
  all[3]->transform()->position(Vector3(11, 5, 1));
  StaticBatching::mergesPerFrame(1);
  StaticBatching::Update();
  // Of 15, the two moved blocks are out and so are the two left in the cell still waiting: 15 - 2
  // - 2 = 11. The next update merges those two again, giving 13, or 26 triangles.
  EXPECT_EQ(batched(), 11);
  StaticBatching::Update();
  EXPECT_EQ(batched(), 13);
  EXPECT_EQ(Triangles(), 26u);
}

TEST_F(StaticBatchingTest, DestroyedMembersLeaveAndEmptyCellsGo) {
  // x = 1 and x = 31 lie in different cells, so destroying one block empties a whole cell.
  MeshRenderer* a = Add(Quad(), grey_, {1, 0, 1});
  MeshRenderer* b = Add(Quad(), grey_, {31, 0, 1});
  Settle();
  ASSERT_EQ(StaticBatching::cells().size(), 2u);
  Destroy(b->gameObject());
  Frames(1);
  StaticBatching::Update();
  ASSERT_EQ(StaticBatching::cells().size(), 1u);
  EXPECT_EQ(StaticBatching::cells()[0]->members[0], a);
  Destroy(a->gameObject());
  Frames(1);
  StaticBatching::Update();
  EXPECT_TRUE(StaticBatching::cells().empty());
}

TEST_F(StaticBatchingTest, WhatCannotMergeIsLeftToDrawAlone) {
  auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.4f));
  MeshRenderer* transparent = Add(Quad(), glass, {1, 0, 1});
  MeshRenderer* moving = Add(Quad(), grey_, {3, 0, 1});
  auto big = std::make_shared<Mesh>(*Quad());
  // A quad has four vertices, one more than this limit allows.
  StaticBatching::maxMemberVertices(3);
  MeshRenderer* large = Add(big, grey_, {5, 0, 1});
  GameObject* empty = GameObject::Create("NoMesh");
  // This object has a renderer but no MeshFilter, so there is no mesh to take vertices from.
  auto* meshless = empty->AddComponent<MeshRenderer>();
  for (int i = 0; i < 10; ++i) {
    // Moved before every update, from x = 3 to 12, so it does not keep still for the three frames
    // needed. Ten updates are also well past the settle time, so the others are not unmerged for
    // want of frames.
    moving->transform()->position(Vector3(3.f + i, 0, 1));
    StaticBatching::Update();
  }
  for (MeshRenderer* r : {transparent, moving, large, meshless})
    EXPECT_FALSE(StaticBatching::IsBatched(*r));
  EXPECT_TRUE(StaticBatching::cells().empty());
}

TEST_F(StaticBatchingTest, TurningItOffOrResizingCellsDropsEveryBatch) {
  MeshRenderer* a = Add(Quad(), grey_, {1, 0, 1});
  Settle();
  ASSERT_TRUE(StaticBatching::IsBatched(*a));
  // Takes effect inside the setter: the next line checks it with no Update in between.
  StaticBatching::cellSize(20.f);
  EXPECT_FALSE(StaticBatching::IsBatched(*a));
  Settle();
  EXPECT_TRUE(StaticBatching::IsBatched(*a)) << "merged again with the new cells";
  StaticBatching::enabled(false);
  // Runs the full settle time while switched off, to show that updates then merge nothing, not
  // just that the old batches went.
  Settle();
  EXPECT_FALSE(StaticBatching::IsBatched(*a));
  EXPECT_TRUE(StaticBatching::cells().empty());
  StaticBatching::enabled(true);
}

// A projected texture is baked into UVs exactly as the mesh shader projects it: from the
// object's own corner, in metres along its scaled axes, one repeat per textureWorldSize.
TEST_F(StaticBatchingTest, ProjectedTexturesAreBakedIntoUvs) {
  auto facade = std::make_shared<Material>("Facade", Color::white());
  facade->textureWorldSize = 2.f;
  auto plain = std::make_shared<Material>("Plain", Color::white());
  // The three blocks differ in z (1, 3 and 5) so that their vertices can be told apart once
  // merged.
  Add(Quad(true), facade, {1, 0, 1}, Vector3(4, 6, 1));  // UVs ignored: the material projects
  Add(Quad(false), plain, {1, 0, 3}, Vector3(3, 3, 1));  // no UVs: one repeat per metre
  Add(Quad(true), plain, {1, 0, 5}, Vector3(3, 3, 1));   // its own UVs kept
  Settle();
  ASSERT_EQ(StaticBatching::cells().size(), 1u);
  const auto& batches = StaticBatching::cells()[0]->batches;
  // One batch for the facade and one for both plain blocks, since they share a material even
  // though only one has UVs.
  ASSERT_EQ(batches.size(), 2u);
  for (const StaticBatch& b : batches) {
    const auto& v = b.mesh->vertices();
    const auto& uv = b.mesh->uv();
    ASSERT_EQ(uv.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      SCOPED_TRACE(b.material->name + " vertex " + std::to_string(i));
      Vector2 expected;
      if (b.material == facade) {
        // The block starts at x = 1 and is 4 by 6, so its far corner (5, 6) gets (4 / 2, 6 / 2) =
        // (2, 3) repeats.
        expected = Vector2((v[i].x - 1) / 2.f, v[i].y / 2.f);
      } else if (std::abs(v[i].z - 3) < 1e-4f) {
        // Far corner (4, 3) gets (3, 3): three repeats over three metres.
        expected = Vector2(v[i].x - 1, v[i].y);
      } else {
        // Dividing by the scale of 3 gives back the quad's own UVs: far corner (4, 3) becomes (1,
        // 1).
        expected = Vector2((v[i].x - 1) / 3.f, v[i].y / 3.f);
      }
      EXPECT_NEAR(uv[i].x, expected.x, 1e-4f);
      EXPECT_NEAR(uv[i].y, expected.y, 1e-4f);
    }
  }
}

// Normals are turned like the shader turns them: a mirrored block still faces out.
TEST_F(StaticBatchingTest, NormalsFollowRotationScaleAndMirroring) {
  MeshRenderer* r = Add(Quad(), grey_, {1, 0, 1}, Vector3(1, 1, -1));
  r->transform()->rotation(Quaternion::Euler(0, 90, 0));
  Settle();
  ASSERT_EQ(StaticBatching::cells().size(), 1u);
  const Mesh& m = *StaticBatching::cells()[0]->batches[0].mesh;
  // The z scale of -1 turns the quad's normal (0, 0, 1) into (0, 0, -1) before the rotation, so
  // that is the direction to rotate here.
  const Vector3 expected = r->transform()->TransformDirection(Vector3(0, 0, -1));
  for (const Vector3& n : m.normals()) {
    EXPECT_NEAR(n.x, expected.x, 1e-4f);
    EXPECT_NEAR(n.y, expected.y, 1e-4f);
    EXPECT_NEAR(n.z, expected.z, 1e-4f);
  }
}

}  // namespace
}  // namespace sc
