#include <gtest/gtest.h>

#include "app/platform/FrameBuilder.h"
#include "app/platform/NullRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

MeshPtr Triangle() {
  auto mesh = std::make_shared<Mesh>("Triangle");
  mesh->vertices({Vector3{-0.5f, 0, 0}, Vector3{0, 1, 0}, Vector3{0.5f, 0, 0}});
  mesh->triangles({0, 1, 2});
  return mesh;
}

class FrameBuilderTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* cam = GameObject::Create("Camera");
    camera_ = cam->AddComponent<Camera>();
    camera_->farClipPlane = 100;
  }
  MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 at) {
    GameObject* obj = GameObject::Create("Thing");
    obj->transform()->position(at);
    obj->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = obj->AddComponent<MeshRenderer>();
    r->material(material);
    return r;
  }
  RenderFrame Build() {
    RenderFrame frame;
    builder_.Build(frame, 1280, 720);
    return frame;
  }
  Camera* camera_ = nullptr;
  FrameBuilder builder_;
};

TEST_F(FrameBuilderTest, CullsOutsideTheFrustumAndBatchesByMaterialAndMesh) {
  auto red = std::make_shared<Material>("Red", Color::red());
  auto blue = std::make_shared<Material>("Blue", Color::blue());
  auto a = Triangle(), b = Triangle();
  MeshRenderer* inFront = Add(a, red, {0, 0, 10});
  Add(a, red, {2, 0, 12});
  Add(a, blue, {-2, 0, 12});
  Add(b, red, {0, 1, 20});
  MeshRenderer* behind = Add(a, red, {0, 0, -10});
  MeshRenderer* beyondFar = Add(a, red, {0, 0, 150});
  MeshRenderer* toTheSide = Add(a, red, {60, 0, 10});

  RenderFrame frame = Build();
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(frame.renderersSeen, 7u);
  EXPECT_EQ(frame.renderersCulled, 3u);
  EXPECT_TRUE(inFront->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(beyondFar->isVisible());
  EXPECT_FALSE(toTheSide->isVisible());
  ASSERT_EQ(frame.instances.size(), 4u);
  ASSERT_EQ(frame.batches.size(), 3u) << "red+a (2), red+b, blue+a";
  uint32_t total = 0;
  for (const MeshBatch& batch : frame.batches) {
    total += batch.instanceCount;
    for (uint32_t i = batch.firstInstance + 1; i < batch.firstInstance + batch.instanceCount; ++i)
      EXPECT_EQ(frame.instances[i].color, frame.instances[batch.firstInstance].color);
  }
  EXPECT_EQ(total, 4u);
}

TEST_F(FrameBuilderTest, TransparentBatchesComeLastFarToNear) {
  auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
  auto solid = std::make_shared<Material>("Solid", Color::white());
  auto mesh = Triangle();
  Add(mesh, glass, {0, 0, 5});
  Add(mesh, glass, {0, 0, 30});
  Add(mesh, solid, {0, 0, 15});
  Add(mesh, glass, {0, 0, 12});
  RenderFrame frame = Build();
  // Adjacent transparent instances of one mesh and material share a draw; instances draw in
  // order, so far to near still holds.
  ASSERT_EQ(frame.batches.size(), 2u);
  EXPECT_FALSE(frame.batches[0].transparent);
  const MeshBatch& glassBatch = frame.batches[1];
  ASSERT_TRUE(glassBatch.transparent);
  ASSERT_EQ(glassBatch.instanceCount, 3u);
  const float z[] = {30, 12, 5};
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(frame.instances[glassBatch.firstInstance + i].model.GetPosition().z, z[i]);

  // With another mesh in between, the runs split but keep the order.
  auto other = Triangle();
  Add(other, glass, {0, 0, 20});
  frame = Build();
  ASSERT_EQ(frame.batches.size(), 4u);
  EXPECT_GT(frame.batches[1].sortDepth, frame.batches[2].sortDepth);
  EXPECT_GT(frame.batches[2].sortDepth, frame.batches[3].sortDepth);
}

TEST_F(FrameBuilderTest, ProjectsWhatIsAheadIntoClipSpace) {
  camera_->transform()->position(Vector3{0, 0, -5});
  RenderFrame frame = Build();
  // A point on the optical axis lands in the middle, between the near and far planes.
  Vector4 clip = frame.camera.viewProjection * Vector4(0, 0, 10, 1);
  EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
  EXPECT_GT(clip.z / clip.w, -1);
  EXPECT_LT(clip.z / clip.w, 1);
  // Right on screen is +x, up is +y, as for the engine's own camera.
  Vector4 right = frame.camera.viewProjection * Vector4(1, 0, 0, 1);
  Vector4 up = frame.camera.viewProjection * Vector4(0, 1, 0, 1);
  EXPECT_GT(right.x / right.w, 0);
  EXPECT_GT(up.y / up.w, 0);
  Vector3 screen = camera_->WorldToScreenPoint(Vector3{1, 1, 0});
  EXPECT_NEAR((right.x / right.w * 0.5f + 0.5f) * 1280, screen.x, 1.f);
  EXPECT_NEAR((up.y / up.w * 0.5f + 0.5f) * 720, screen.y, 1.f);
}

TEST_F(FrameBuilderTest, ParticlesAndLinesBecomeCameraFacingTriangles) {
  GameObject* line = GameObject::Create("Line");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->SetPositions({Vector3{-1, 0, 10}, Vector3{0, 0, 10}, Vector3{1, 0, 10}});
  lr->startWidth = lr->endWidth = 0.5f;
  RenderFrame frame = Build();
  ASSERT_EQ(frame.effects.size(), 12u) << "two segments, two triangles each";
  for (const EffectVertex& v : frame.effects) {
    EXPECT_NEAR(std::abs(v.position.y), 0.25f, 1e-4f) << "half the width above and below";
    EXPECT_LT(v.u, 0) << "ribbons are not rounded off like particles";
  }

  GameObject* fx = GameObject::Create("Sparks");
  fx->transform()->position(Vector3{0, 0, 10});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0;
  ps->startSpeed = 0;
  ps->Emit(5);
  frame = Build();
  EXPECT_EQ(frame.effects.size(), 12u + 5 * 6);
}

TEST_F(FrameBuilderTest, NoCameraDrawsNoWorld) {
  camera_->enabled(false);
  Add(Triangle(), std::make_shared<Material>("M"), {0, 0, 10});
  RenderFrame frame = Build();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.batches.empty());
}

TEST_F(FrameBuilderTest, MeshesUploadOnceAndAgainOnlyWhenTheyChange) {
  MeshPtr sliced = Triangle();
  auto m = std::make_shared<Material>("M");
  for (int i = 0; i < 10; ++i) Add(sliced, m, {float(i % 5) - 2, 0, 10 + float(i)});
  NullRenderDevice device;
  UiFrame ui;
  RenderFrame frame;
  for (int f = 0; f < 5; ++f) {
    builder_.Build(frame, 1280, 720);
    device.Draw(frame, ui, nullptr);
  }
  EXPECT_EQ(device.meshUploads(), 1u) << "ten renderers, five frames, one mesh";
  EXPECT_EQ(device.instancesDrawn(), 10u);

  // Slicing changes the mesh in place: its version moves on and it is uploaded once more.
  sliced->vertices({Vector3{-1, 0, 0}, Vector3{0, 2, 0}, Vector3{1, 0, 0}});
  for (int f = 0; f < 3; ++f) {
    builder_.Build(frame, 1280, 720);
    device.Draw(frame, ui, nullptr);
  }
  EXPECT_EQ(device.meshUploads(), 2u);

  // A new mesh that takes over a dead one's address is a different mesh.
  for (Renderer* r : std::vector<Renderer*>(RenderRegistry::renderers()))
    r->GetComponent<MeshFilter>()->mesh.reset();
  frame.Clear();
  sliced.reset();
  MeshPtr fresh = Triangle();
  Add(fresh, m, {0, 0, 10});
  builder_.Build(frame, 1280, 720);
  device.Draw(frame, ui, nullptr);
  EXPECT_EQ(device.meshUploads(), 3u);
}

}  // namespace
}  // namespace sc::app
