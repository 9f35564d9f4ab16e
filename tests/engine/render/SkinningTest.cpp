// Linear blend skinning on a two-bone arm: a root bone at the origin and an elbow one metre up.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skinning.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

BoneWeight Weights(int a, float wa, int b = 0, float wb = 0.f) {
  BoneWeight w;
  w.bone = {a, b, 0, 0};
  w.weight = {wa, wb, 0.f, 0.f};
  return w;
}

// Vertices: 0 on the root bone, 1 on the elbow bone (one metre above it), 2 shared half and
// half, 3 with no weights at all.
std::shared_ptr<Mesh> ArmMesh() {
  auto mesh = std::make_shared<Mesh>("arm");
  mesh->vertices({{0, 0.5f, 0}, {0, 2, 0}, {0, 1, 0}, {1, 1, 1}});
  mesh->normals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  mesh->triangles({0, 1, 2, 1, 2, 3});
  BoneWeight none;
  mesh->boneWeights({Weights(0, 1.f), Weights(1, 1.f), Weights(0, 0.5f, 1, 0.5f), none});
  // Bind poses: the inverse of each bone's placement when the mesh was made.
  mesh->bindposes({Matrix4x4::identity(), Matrix4x4::Translate({0, -1, 0})});
  return mesh;
}

TEST(SkinningTest, AVertexFollowsItsRotatedBoneAndSharedWeightsBlend) {
  auto mesh = ArmMesh();
  // The elbow turns 90 degrees about Z: straight up becomes pointing along -X.
  const Matrix4x4 elbow =
      Matrix4x4::Translate({0, 1, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90));
  std::vector<Matrix4x4> palette;
  ComputeSkinPalette({Matrix4x4::identity(), elbow}, mesh->bindposes(), Matrix4x4::identity(),
                     palette);
  std::vector<Vector3> positions, normals;
  SkinVertices(*mesh, palette, positions, normals);
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions[0], Vector3(0, 0.5f, 0));               // the root bone did not move
  EXPECT_EQ(positions[1], Vector3(-1, 1, 0));                 // one metre along the turned elbow
  EXPECT_EQ(positions[2], Vector3(0, 1, 0));                  // on the joint: both bones agree
  EXPECT_EQ(normals[1], Vector3(0, 1, 0));                    // +X turned 90 degrees about Z
  EXPECT_EQ(normals[2], Vector3(0.7071068f, 0.7071068f, 0));  // half of each, renormalised
  EXPECT_EQ(positions[3], Vector3(1, 1, 1));                  // no weights: stays put

  // Half weighted between a still root and a moved elbow: half way between the two results.
  auto shared = ArmMesh();
  shared->boneWeights({Weights(0, 1.f), Weights(0, 0.5f, 1, 0.5f), Weights(0, 1.f), BoneWeight()});
  SkinVertices(*shared, palette, positions, normals);
  EXPECT_EQ(positions[1], Vector3(-0.5f, 1.5f, 0));  // (0, 2, 0) and (-1, 1, 0) averaged
}

TEST(SkinningTest, PaletteIsInTheMeshsSpaceAndMissingBindPosesAreIdentity) {
  const Matrix4x4 bone = Matrix4x4::Translate({5, 0, 0});
  const Matrix4x4 worldToMesh = Matrix4x4::Translate({-5, 0, 0});
  std::vector<Matrix4x4> palette;
  // Both bones sit on the mesh's origin, where they were bound: nothing moves in mesh space.
  ComputeSkinPalette({bone, bone * Matrix4x4::Translate({0, 1, 0})}, {Matrix4x4::identity()},
                     worldToMesh, palette);
  ASSERT_EQ(palette.size(), 2u);
  EXPECT_TRUE(palette[0].isIdentity());
  // No bind pose for the second: its placement relative to the mesh, unchanged.
  EXPECT_EQ(palette[1].GetPosition(), Vector3(0, 1, 0));
}

// The vertex shader blends the palette matrices by the weights and moves the bind-pose vertex
// once; the CPU path moves the vertex by each bone and blends the results. The two must land on
// the same point for every kind of weight a mesh can carry.
TEST(SkinningTest, TheBlendedMatrixMovesEveryVertexWhereCpuSkinningPutsIt) {
  const std::vector<Matrix4x4> palette = {
      Matrix4x4::TRS({0.5f, -1, 2}, Quaternion::Euler(30, 10, -45), Vector3::one()),
      Matrix4x4::TRS({-2, 0.25f, 0}, Quaternion::Euler(-80, 45, 5), {1, 1.5f, 1}),
      Matrix4x4::TRS({0, 3, -1}, Quaternion::Euler(0, 170, 20), Vector3::one()),
  };
  BoneWeight past = Weights(0, 0.5f, 7, 0.5f);  // half on a bone the palette does not have
  BoneWeight negative = Weights(1, 1.f, 2, -0.5f);
  BoneWeight four;
  four.bone = {0, 1, 2, 1};
  four.weight = {0.1f, 0.2f, 0.3f, 0.4f};
  const struct {
    const char* name;
    BoneWeight w;
  } cases[] = {
      {"one bone", Weights(1, 1.f)},        {"two bones", Weights(0, 0.25f, 2, 0.75f)},
      {"four slots, one bone twice", four}, {"weights short of one", Weights(2, 0.6f)},
      {"a bone past the palette", past},    {"a negative weight", negative},
      {"no weights", BoneWeight()},
  };
  auto mesh = std::make_shared<Mesh>("probe");
  std::vector<Vector3> vertices, normals;
  std::vector<BoneWeight> weights;
  for (const auto& c : cases) {
    vertices.push_back({0.3f, 1.2f, -0.7f});
    normals.push_back(Vector3(0.2f, 0.9f, -0.3f).normalized());
    weights.push_back(c.w);
  }
  mesh->vertices(vertices);
  mesh->normals(normals);
  mesh->boneWeights(weights);
  std::vector<Vector3> positions, skinnedNormals;
  SkinVertices(*mesh, palette, positions, skinnedNormals);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Matrix4x4 m = BlendSkinMatrix(cases[i].w, palette);
    const Vector3 p = m.MultiplyPoint3x4(vertices[i]);
    EXPECT_NEAR(p.x, positions[i].x, 1e-5f);
    EXPECT_NEAR(p.y, positions[i].y, 1e-5f);
    EXPECT_NEAR(p.z, positions[i].z, 1e-5f);
    const Vector3 n = m.MultiplyVector(normals[i]).normalized();
    EXPECT_NEAR(Vector3::Dot(n, skinnedNormals[i]), 1.f, 1e-5f) << n << " " << skinnedNormals[i];
  }
}

// The GPU path culls by bounds worked out from per-bone boxes; a vertex outside them would
// vanish at the screen's edge or from the shadow map.
TEST(SkinningTest, SkinnedBoundsHoldEveryVertexInAnyPose) {
  auto mesh = ArmMesh();
  SkinBoxes boxes;
  ComputeSkinBoxes(*mesh, 2, boxes);
  ASSERT_EQ(boxes.bones.size(), 2u);
  EXPECT_TRUE(boxes.hasRest) << "vertex 3 has no weights";
  const struct {
    const char* name;
    Quaternion elbow;
    Vector3 shift;
  } poses[] = {
      {"bind pose", Quaternion::identity(), Vector3::zero()},
      {"elbow bent", Quaternion::Euler(0, 0, 90), Vector3::zero()},
      {"elbow folded back", Quaternion::Euler(170, 0, 0), Vector3::zero()},
      {"whole arm moved", Quaternion::Euler(0, 45, 30), Vector3(3, -2, 1)},
  };
  for (const auto& pose : poses) {
    SCOPED_TRACE(pose.name);
    const Matrix4x4 root = Matrix4x4::Translate(pose.shift);
    const Matrix4x4 elbow = root * Matrix4x4::Translate({0, 1, 0}) * Matrix4x4::Rotate(pose.elbow);
    std::vector<Matrix4x4> palette;
    ComputeSkinPalette({root, elbow}, mesh->bindposes(), Matrix4x4::identity(), palette);
    std::vector<Vector3> positions, normals;
    SkinVertices(*mesh, palette, positions, normals);
    Bounds b = SkinnedBounds(boxes, palette);
    b.Expand(1e-4f);
    for (const Vector3& p : positions) EXPECT_TRUE(b.Contains(p)) << p << " outside " << b;
  }
}

class SkinnedMeshRendererTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    SkinnedMeshRenderer::skinOnGpu(false);
    EngineFixture::TearDown();
  }
};

TEST_F(SkinnedMeshRendererTest, OnTheGpuTheBindPoseMeshStaysAndOnlyPaletteAndBoundsFollow) {
  SkinnedMeshRenderer::skinOnGpu(true);
  GameObject* body = GameObject::Create("body");
  Transform* root = GameObject::Create("Root", body->transform())->transform();
  Transform* elbow = GameObject::Create("Elbow", root)->transform();
  elbow->localPosition(Vector3(0, 1, 0));
  auto* r = GameObject::Create("Skin", body->transform())->AddComponent<SkinnedMeshRenderer>();
  auto mesh = ArmMesh();
  r->bindPoseMesh = mesh;
  r->sharedMesh = mesh;
  r->bones = {Ref<Transform>(root), Ref<Transform>(elbow)};

  elbow->localRotation(Quaternion::Euler(0, 0, 90));
  const uint64_t version = mesh->version();
  Frames(1);
  EXPECT_TRUE(r->gpuSkinned());
  EXPECT_EQ(r->sharedMesh, mesh) << "no CPU copy is made";
  EXPECT_EQ(mesh->version(), version);
  ASSERT_EQ(r->palette().size(), 2u);
  // The bent elbow reaches to x = -1: the bounds follow the pose, not the bind pose.
  EXPECT_LE(r->localBounds().min().x, -1.f + 1e-4f);

  // Back on the CPU (a renderer without GPU skinning): skinned into its own mesh again.
  SkinnedMeshRenderer::skinOnGpu(false);
  Frames(1);
  EXPECT_FALSE(r->gpuSkinned());
  ASSERT_NE(r->sharedMesh, mesh);
  EXPECT_EQ(r->sharedMesh->vertices()[1], Vector3(-1, 1, 0));

  // More bones than the shader's palette holds: skinned on the CPU whatever the setting.
  SkinnedMeshRenderer::skinOnGpu(true);
  while (r->bones.size() <= static_cast<size_t>(SkinnedMeshRenderer::kMaxGpuBones))
    r->bones.emplace_back(root);
  Frames(1);
  EXPECT_FALSE(r->gpuSkinned());
}

TEST_F(SkinnedMeshRendererTest, SkinsIntoItsOwnMeshAfterBonesMoveAndCopiesSkinApart) {
  GameObject* body = GameObject::Create("body");
  body->transform()->position(Vector3(10, 0, 0));
  Transform* root = GameObject::Create("Root", body->transform())->transform();
  Transform* elbow = GameObject::Create("Elbow", root)->transform();
  elbow->localPosition(Vector3(0, 1, 0));
  GameObject* skin = GameObject::Create("Skin", body->transform());
  auto* r = skin->AddComponent<SkinnedMeshRenderer>();
  auto mesh = ArmMesh();
  r->bindPoseMesh = mesh;
  r->sharedMesh = mesh;
  r->bones = {Ref<Transform>(root), Ref<Transform>(elbow)};

  Frames(1);
  ASSERT_NE(r->sharedMesh, mesh);  // its own mesh; the bind-pose mesh is untouched
  EXPECT_EQ(r->sharedMesh->vertices()[1], Vector3(0, 2, 0));  // bind pose: nothing moved
  EXPECT_EQ(mesh->vertices()[1], Vector3(0, 2, 0));
  EXPECT_EQ(r->sharedMesh->GetTriangles(0), mesh->GetTriangles(0));

  const uint64_t version = r->sharedMesh->version();
  Frames(1);
  EXPECT_EQ(r->sharedMesh->version(), version);  // no bone moved: not skinned again

  elbow->localRotation(Quaternion::Euler(0, 0, 90));
  Frames(1);
  EXPECT_EQ(r->sharedMesh->vertices()[1], Vector3(-1, 1, 0));  // in the renderer's own space
  EXPECT_NEAR(r->localBounds().min().x, -1.f, 1e-5f);

  GameObject* copy = Instantiate(body);
  Frames(1);
  auto* rc = copy->transform()->Find("Skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(rc->sharedMesh, nullptr);
  EXPECT_NE(rc->sharedMesh, r->sharedMesh);
  EXPECT_NE(rc->bones[1].get(), elbow);  // the copy's own elbow
  rc->bones[1]->localRotation(Quaternion::identity());
  Frames(1);
  EXPECT_EQ(rc->sharedMesh->vertices()[1], Vector3(0, 2, 0));
  EXPECT_EQ(r->sharedMesh->vertices()[1], Vector3(-1, 1, 0));
}

}  // namespace
}  // namespace sc
