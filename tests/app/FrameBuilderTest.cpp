/*
 * Tests how the frame builder turns the live scene into a RenderFrame, with no window or GPU. A
 * test creates objects through the engine, calls Build at 1280 by 720 and reads the frame's
 * batches, instances, effect vertices and shadow cascades. The scene reaches the builder through
 * engine state and not through arguments, so adding a component is enough for it to be drawn.
 * Where uploads and draw counts matter, the frame goes on to a NullRenderDevice. The switches for
 * GPU skinning and static batching are shared by the whole process, so the tests that change them
 * set them back at their end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/platform/FrameBuilder.h"
#include "app/platform/NullRenderDevice.h"
#include "app/platform/Textures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

// Each call makes a new mesh, so two calls give equal geometry that still counts as two meshes for
// batching; a test that wants instances to share a draw passes the same pointer around. It has one
// triangle, which is why triangle totals equal instance totals below, and no UVs unless a test
// sets them.
MeshPtr Triangle() {
  auto mesh = std::make_shared<Mesh>("Triangle");
  mesh->vertices({Vector3{-0.5f, 0, 0}, Vector3{0, 1, 0}, Vector3{0.5f, 0, 0}});
  mesh->triangles({0, 1, 2});
  return mesh;
}

// Gives each test one camera and its own builder. The tests count on the camera's default pose
// looking along +z: things at z 10 are in view, things at z -10 are behind it.
class FrameBuilderTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* cam = GameObject::Create("Camera");
    camera_ = cam->AddComponent<Camera>();
    // This limit is what puts the object at z 150 out of view in the culling test.
    camera_->farClipPlane = 100;
  }
  // Sharing the mesh and material pointers between calls is what makes objects candidates for one
  // batch. The renderer is returned so that a test can read its visibility or change its flags
  // before the next build.
  MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 at) {
    GameObject* obj = GameObject::Create("Thing");
    obj->transform()->position(at);
    obj->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = obj->AddComponent<MeshRenderer>();
    r->material(material);
    return r;
  }
  // Starts from an empty frame each time, but the builder is the fixture's, so whatever it
  // remembers between frames, such as which objects it has already warned about, carries over from
  // one call to the next.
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
  // Seven objects go in and three must drop out: one behind, one past the far plane, and one at x
  // 60, z 10, about 80 degrees off the axis. The four left share two meshes and two materials in
  // three combinations.
  MeshRenderer* inFront = Add(a, red, {0, 0, 10});
  Add(a, red, {2, 0, 12});
  Add(a, blue, {-2, 0, 12});
  Add(b, red, {0, 1, 20});
  MeshRenderer* behind = Add(a, red, {0, 0, -10});
  MeshRenderer* beyondFar = Add(a, red, {0, 0, 150});
  MeshRenderer* toTheSide = Add(a, red, {60, 0, 10});

  RenderFrame frame = Build();
  ASSERT_TRUE(frame.hasCamera);
  // Seen counts the culled ones too: 7 seen less 3 culled gives the 4 instances checked below.
  EXPECT_EQ(frame.renderersSeen, 7u);
  EXPECT_EQ(frame.renderersCulled, 3u);
  EXPECT_TRUE(inFront->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(beyondFar->isVisible());
  EXPECT_FALSE(toTheSide->isVisible());
  ASSERT_EQ(frame.instances.size(), 4u);
  ASSERT_EQ(frame.batches.size(), 3u) << "red+a (2), red+b, blue+a";
  uint32_t total = 0;
  // A batch is a range in the frame's shared instance array. The counts must add up to the 4
  // visible instances, and a range may not mix colours.
  for (const MeshBatch& batch : frame.batches) {
    total += batch.instanceCount;
    // Starts one past the first instance, which is the one compared against; a batch of one skips
    // the loop.
    for (uint32_t i = batch.firstInstance + 1; i < batch.firstInstance + batch.instanceCount; ++i)
      EXPECT_EQ(frame.instances[i].color, frame.instances[batch.firstInstance].color);
  }
  EXPECT_EQ(total, 4u);
}

TEST_F(FrameBuilderTest, TransparentBatchesComeLastFarToNear) {
  auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
  auto solid = std::make_shared<Material>("Solid", Color::white());
  auto mesh = Triangle();
  // Added out of depth order on purpose (5, 30, then 12), so the far-to-near result can't come
  // from insertion order.
  Add(mesh, glass, {0, 0, 5});
  Add(mesh, glass, {0, 0, 30});
  Add(mesh, solid, {0, 0, 15});
  Add(mesh, glass, {0, 0, 12});
  RenderFrame frame = Build();
  // Adjacent transparent instances of one mesh and material share a draw; instances draw in
  // order, so far to near still holds.
  ASSERT_EQ(frame.batches.size(), 2u);
  // The opaque batch has to be drawn first, so that the glass blends over what is behind it.
  EXPECT_FALSE(frame.batches[0].transparent);
  // Refers into the frame's own batch list, so it must not be used once the frame is rebuilt
  // further down.
  const MeshBatch& glassBatch = frame.batches[1];
  ASSERT_TRUE(glassBatch.transparent);
  ASSERT_EQ(glassBatch.instanceCount, 3u);
  const float z[] = {30, 12, 5};
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(frame.instances[glassBatch.firstInstance + i].model.GetPosition().z, z[i]);

  // With another mesh in between, the runs split but keep the order.
  auto other = Triangle();
  // Depth 20 falls between 30 and 12, so the glass runs become 30, then 20 with the other mesh,
  // then 12 and 5 together: three batches after the solid one.
  Add(other, glass, {0, 0, 20});
  frame = Build();
  ASSERT_EQ(frame.batches.size(), 4u);
  EXPECT_GT(frame.batches[1].sortDepth, frame.batches[2].sortDepth);
  EXPECT_GT(frame.batches[2].sortDepth, frame.batches[3].sortDepth);
}

TEST_F(FrameBuilderTest, ProjectsWhatIsAheadIntoClipSpace) {
  // Moving the camera back puts the points at z 0 five units ahead of it; from the origin they
  // would lie in the camera's own plane, where the divide by w has no meaning.
  camera_->transform()->position(Vector3{0, 0, -5});
  RenderFrame frame = Build();
  // A point on the optical axis lands in the middle, between the near and far planes.
  Vector4 clip = frame.camera.viewProjection * Vector4(0, 0, 10, 1);
  // Dividing by w gives normalized device coordinates, where the visible range is -1 to 1 on each
  // axis.
  EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
  EXPECT_GT(clip.z / clip.w, -1);
  EXPECT_LT(clip.z / clip.w, 1);
  // Right on screen is +x, up is +y, as for the engine's own camera.
  Vector4 right = frame.camera.viewProjection * Vector4(1, 0, 0, 1);
  Vector4 up = frame.camera.viewProjection * Vector4(0, 1, 0, 1);
  EXPECT_GT(right.x / right.w, 0);
  EXPECT_GT(up.y / up.w, 0);
  Vector3 screen = camera_->WorldToScreenPoint(Vector3{1, 1, 0});
  // Maps -1..1 to pixels: -1 gives 0, 0 gives 640 and 1 gives 1280. The camera is asked for (1, 1,
  // 0) in one go while the matrix is tried on two points; all three lie at the same depth, so x
  // and y can be compared separately.
  EXPECT_NEAR((right.x / right.w * 0.5f + 0.5f) * 1280, screen.x, 1.f);
  EXPECT_NEAR((up.y / up.w * 0.5f + 0.5f) * 720, screen.y, 1.f);
}

TEST_F(FrameBuilderTest, ParticlesAndLinesBecomeCameraFacingTriangles) {
  GameObject* line = GameObject::Create("Line");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->SetPositions({Vector3{-1, 0, 10}, Vector3{0, 0, 10}, Vector3{1, 0, 10}});
  // The line runs along x at the camera's height, so its width opens up in y: 0.5 wide means
  // vertices at 0.25 above and below.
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
  // With no emission over time, the particles are exactly those emitted by hand. Each becomes a
  // quad of six vertices, so 5 add 30 to the line's 12, making 42.
  ps->rateOverTime = 0;
  ps->startSpeed = 0;
  ps->Emit(5);
  frame = Build();
  EXPECT_EQ(frame.effects.size(), 12u + 5 * 6);
}

TEST_F(FrameBuilderTest, BrokenGeometryIsLeftOutWithOneWarningNamingIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto m = std::make_shared<Material>("M");
  MeshRenderer* sound = Add(Triangle(), m, {0, 0, 10});
  Add(Triangle(), m, {nan, 0, 10})->gameObject()->name("NanPlace");
  auto spoilt = std::make_shared<Mesh>("Spoilt");
  // Not the last vertex: a running min and max would drop it.
  spoilt->vertices({Vector3{0, 0, 0}, Vector3{nan, 0, 0}, Vector3{1, 1, 0}});
  spoilt->triangles({0, 1, 2});
  Add(spoilt, m, {0, 0, 10})->gameObject()->name("NanVertex");
  // The scale is finite, so a check for NaN alone would let this one through; the size itself must
  // be refused.
  MeshRenderer* huge = Add(Triangle(), m, {0, 0, 10});
  huge->gameObject()->name("Huge");
  huge->transform()->localScale(Vector3::one() * 1e7f);
  // Lines and particles end up in the effects and not in the instances, so they need broken cases
  // of their own.
  GameObject* line = GameObject::Create("NanLine");
  line->AddComponent<LineRenderer>()->SetPositions({Vector3{0, 0, 10}, Vector3{0, nan, 10}});
  GameObject* fx = GameObject::Create("NanSparks");
  fx->transform()->position(Vector3{0, nan, 10});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0;
  ps->Emit(3);

  LogCapture log;
  // The second pass is what tells a warning per object from one per frame: five objects warned
  // about in both passes would make ten.
  for (int pass = 0; pass < 2; ++pass) {
    RenderFrame frame = Build();
    EXPECT_EQ(frame.instances.size(), 1u) << "only the sound triangle";
    EXPECT_TRUE(frame.effects.empty());
  }
  EXPECT_TRUE(sound->isVisible());
  EXPECT_EQ(log.Count(LogLevel::Warning), 5) << "once per object, not per frame";
  for (const char* name : {"NanPlace", "NanVertex", "Huge", "NanLine", "NanSparks"})
    EXPECT_TRUE(log.Contains(std::string("'") + name + "'")) << name;
}

TEST_F(FrameBuilderTest, NoCameraDrawsNoWorld) {
  camera_->enabled(false);
  // Placed where the other tests see it, so an empty batch list can only come from the missing
  // camera.
  Add(Triangle(), std::make_shared<Material>("M"), {0, 0, 10});
  RenderFrame frame = Build();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.batches.empty());
}

TEST_F(FrameBuilderTest, MeshesUploadOnceAndAgainOnlyWhenTheyChange) {
  MeshPtr sliced = Triangle();
  auto m = std::make_shared<Material>("M");
  // Spreads ten objects over x -2 to 2 and z 10 to 19, all in view and all on one mesh.
  for (int i = 0; i < 10; ++i) Add(sliced, m, {float(i % 5) - 2, 0, 10 + float(i)});
  NullRenderDevice device;
  UiFrame ui;
  RenderFrame frame;
  for (int f = 0; f < 5; ++f) {
    // Reuses one frame object across builds, unlike the fixture's helper, so a build must also
    // replace what the previous one left in it.
    builder_.Build(frame, 1280, 720);
    device.Draw(frame, ui, nullptr);
  }
  EXPECT_EQ(device.meshUploads(), 1u) << "ten renderers, five frames, one mesh";
  // Five frames of ten instances still give 10, so this count covers the last draw only, while the
  // upload count keeps growing over the device's life.
  EXPECT_EQ(device.instancesDrawn(), 10u);

  // Slicing changes the mesh in place: its version moves on and it is uploaded once more.
  sliced->vertices({Vector3{-1, 0, 0}, Vector3{0, 2, 0}, Vector3{1, 0, 0}});
  // Three frames after a single change: uploading on every frame would bring the count to 4
  // instead of 2.
  for (int f = 0; f < 3; ++f) {
    builder_.Build(frame, 1280, 720);
    device.Draw(frame, ui, nullptr);
  }
  EXPECT_EQ(device.meshUploads(), 2u);

  // A new mesh that takes over a dead one's address is a different mesh.
  for (Renderer* r : std::vector<Renderer*>(RenderRegistry::renderers()))
    r->GetComponent<MeshFilter>()->mesh.reset();
  // The filters have let go of the old mesh; the frame and the local pointer must do so too, or it
  // would stay alive and its address could not be reused. Whether the allocator really hands out
  // that address again doesn't matter, as three uploads are expected either way.
  frame.Clear();
  sliced.reset();
  MeshPtr fresh = Triangle();
  Add(fresh, m, {0, 0, 10});
  builder_.Build(frame, 1280, 720);
  device.Draw(frame, ui, nullptr);
  EXPECT_EQ(device.meshUploads(), 3u);
}

// A sun straight overhead: a caster's shadow lies right under it.
Light* AddSun(LightShadows shadows = LightShadows::Soft) {
  GameObject* obj = GameObject::Create("Sun");
  // A quarter turn about x points the light's forward axis, +z, straight down.
  obj->transform()->rotation(Quaternion::Euler(90, 0, 0));
  auto* sun = obj->AddComponent<Light>();
  sun->shadows = shadows;
  return sun;
}

// Adds up over all cascades, so a caster drawn into two of them counts twice. That is why callers
// compare the result with zero and not with a number of objects.
uint32_t ShadowInstancesOf(const RenderFrame& frame, const Mesh* mesh) {
  uint32_t n = 0;
  for (const ShadowBatch& b : frame.shadows.batches)
    if (b.mesh.get() == mesh) n += b.instanceCount;
  return n;
}

TEST_F(FrameBuilderTest, ShadowsComeFromOpaqueCastersNearTheViewEvenOutOfIt) {
  AddSun();
  auto solid = std::make_shared<Material>("Solid");
  auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.4f));
  // A mesh of its own for each object, since shadow batches are told apart by mesh pointer only.
  auto seen = Triangle(), overhead = Triangle(), optedOut = Triangle(), clear = Triangle(),
       farAway = Triangle();
  Add(seen, solid, {0, 0, 10});
  // Above the top of the view, its shadow falls into it.
  MeshRenderer* above = Add(overhead, solid, {0, 30, 10});
  Add(optedOut, solid, {1, 0, 10})->castShadows = false;
  Add(clear, glass, {-1, 0, 10});
  Add(farAway, solid, {900, 0, 10});

  RenderFrame frame = Build();
  EXPECT_FALSE(above->isVisible());
  ASSERT_EQ(frame.shadows.cascadeCount, builder_.shadowSettings().cascades);
  EXPECT_GT(ShadowInstancesOf(frame, seen.get()), 0u);
  EXPECT_GT(ShadowInstancesOf(frame, overhead.get()), 0u) << "out of view but casting into it";
  EXPECT_EQ(ShadowInstancesOf(frame, optedOut.get()), 0u);
  EXPECT_EQ(ShadowInstancesOf(frame, clear.get()), 0u) << "see-through things cast no shadow";
  EXPECT_EQ(ShadowInstancesOf(frame, farAway.get()), 0u);
  // Counts objects, not draws: the one in view and the one overhead, however many cascades they
  // appear in.
  EXPECT_EQ(frame.shadows.casters, 2u);

  // Every caster lies within its cascade's depth range: the range reaches up to the one
  // overhead.
  for (const ShadowBatch& b : frame.shadows.batches) {
    const ShadowCascade& c = frame.shadows.cascades[b.cascade];
    for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
      // The position is the object's origin, not its bounds. Testing z without dividing by w
      // relies on the cascade's projection being orthographic, where w stays 1.
      const Vector3 p = frame.shadows.instances[i].GetPosition();
      const Vector4 clip = c.viewProjection * Vector4(p.x, p.y, p.z, 1);
      EXPECT_GE(clip.z, -1.f) << p;
      EXPECT_LE(clip.z, 1.f) << p;
    }
  }
}

TEST_F(FrameBuilderTest, CastersShareOneDepthDrawPerMeshAndCascade) {
  AddSun();
  auto a = std::make_shared<Material>("A", Color::red());
  auto b = std::make_shared<Material>("B", Color::blue());
  auto mesh = Triangle();
  // Odd numbers get red and even ones blue, so the view needs two batches of three. Depth doesn't
  // depend on colour, so the shadow pass can draw all six at once.
  for (int i = 0; i < 6; ++i) Add(mesh, i % 2 ? a : b, {float(i) - 3, 0, 6});
  RenderFrame frame = Build();
  EXPECT_EQ(frame.batches.size(), 2u) << "two materials";
  // Starting at -1 lets cascade 0 pass, and the strict comparison fails if a cascade comes up
  // twice.
  int previous = -1;
  for (const ShadowBatch& s : frame.shadows.batches) {
    EXPECT_GT(s.cascade, previous) << "one batch per cascade, in cascade order";
    previous = s.cascade;
    EXPECT_EQ(s.instanceCount, 6u);
  }
  // Without this, an empty list would pass the loop above unchecked.
  EXPECT_FALSE(frame.shadows.batches.empty());
}

TEST_F(FrameBuilderTest, NoShadowsWithoutAShadowCastingSunOrWhenTurnedOff) {
  auto m = std::make_shared<Material>("M");
  Add(Triangle(), m, {0, 0, 10});
  EXPECT_EQ(Build().shadows.cascadeCount, 0) << "no sun";

  Light* sun = AddSun(LightShadows::None);
  EXPECT_EQ(Build().shadows.cascadeCount, 0) << "the sun casts none";

  sun->shadows = LightShadows::Hard;
  RenderFrame frame = Build();
  EXPECT_GT(frame.shadows.cascadeCount, 0);
  EXPECT_FALSE(frame.shadows.soft);

  // The sun still casts hard shadows here, so only the cascade count of zero can switch them off.
  ShadowSettings off;
  off.cascades = 0;
  builder_.shadowSettings(off);
  frame = Build();
  EXPECT_EQ(frame.shadows.cascadeCount, 0) << "the low preset";
  EXPECT_TRUE(frame.shadows.batches.empty());
}

TEST_F(FrameBuilderTest, BatchesCarryTheirMaterialsLook) {
  auto facade = std::make_shared<Material>("Facade");
  facade->mainTexture = "facade";
  facade->textureWorldSize = 6;
  facade->smoothness = 0.8f;
  auto road = std::make_shared<Material>("Road");
  road->mainTexture = "asphalt";
  road->mainTextureScale = Vector2(1, 10);
  auto lamp = std::make_shared<Material>("Lamp");
  lamp->emissionColor = Color(1, 0.8f, 0.4f);
  lamp->shader = "Unlit";

  auto withUvs = Triangle();
  withUvs->uv({Vector2{0, 0}, Vector2{0.5f, 1}, Vector2{1, 0}});
  auto noUvs = Triangle();
  // Six combinations of mesh, material and receiving shadows: facade and road on each of the two
  // meshes, the lamp, and a second road on the plain mesh that receives no shadows.
  Add(noUvs, facade, {0, 0, 10});
  Add(withUvs, road, {1, 0, 10});
  Add(withUvs, facade, {2, 0, 10});
  Add(noUvs, lamp, {3, 0, 10})->receiveShadows = false;
  Add(noUvs, road, {4, 0, 10});
  Add(noUvs, road, {5, 0, 10})->receiveShadows = false;

  RenderFrame frame = Build();
  ASSERT_EQ(frame.batches.size(), 6u) << "the two roads on one mesh split by receiving shadows";
  // A batch carries an index into the frame's texture names, or -1 for none; this turns it back
  // into a name.
  auto texture = [&](const MeshBatch& b) {
    return b.material.texture < 0 ? std::string() : frame.textureNames[b.material.texture];
  };
  // Batches hold the material's values and not the material itself, so its source is found by
  // colour and texture name. Facade and road both keep the default colour, and only the texture
  // tells them apart.
  for (const MeshBatch& b : frame.batches) {
    const Material* m = nullptr;
    for (const auto& candidate : {facade, road, lamp})
      if (frame.instances[b.firstInstance].color == candidate->color &&
          texture(b) == candidate->mainTexture)
        m = candidate.get();
    ASSERT_NE(m, nullptr);
    if (m == facade.get()) {
      EXPECT_FLOAT_EQ(b.material.textureWorldSize, 6) << "projected at the material's size";
      EXPECT_FLOAT_EQ(b.material.smoothness, 0.8f);
    } else if (m == road.get()) {
      EXPECT_EQ(b.material.textureScale, Vector2(1, 10));
      // Mesh UVs where there are some, else projected at one repeat per metre.
      EXPECT_FLOAT_EQ(b.material.textureWorldSize, b.mesh == withUvs ? 0.f : 1.f);
    } else {
      EXPECT_TRUE(b.material.unlit);
      EXPECT_EQ(b.material.emission, lamp->emissionColor);
      EXPECT_FALSE(b.material.receiveShadows);
      EXPECT_EQ(b.material.texture, -1);
    }
  }

  // Texture numbers stay put from frame to frame.
  const std::vector<std::string> names = frame.textureNames;
  frame = Build();
  EXPECT_EQ(frame.textureNames, names);
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(FrameBuilderTest, ParticlesShowTheirSpriteAndSparksAddLightAndStreak) {
  // Makes an emitter that does nothing by itself: no emission over time and no speed, so particles
  // appear only on Emit and stay where they were born.
  auto emitter = [](const char* name, Vector3 at, ParticleSprite sprite) {
    GameObject* obj = GameObject::Create(name);
    obj->transform()->position(at);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->sprite = sprite;
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startSize = 0.5f;
    return ps;
  };
  // The near emitter is created first, so the far one coming first in the frame must be the result
  // of sorting.
  ParticleSystem* smoke = emitter("Smoke", {0, 0, 8}, ParticleSprite::Smoke);
  ParticleSystem* sparks = emitter("Sparks", {0, 0, 20}, ParticleSprite::Spark);
  smoke->Emit(2);
  sparks->startSpeed = 10;
  // With no spread, the spark leaves along the emitter's forward axis, which the quarter turn
  // about y swings from +z to +x.
  sparks->shapeAngle = 0;
  sparks->transform()->rotation(Quaternion::Euler(0, 90, 0));  // flying right, across the view
  sparks->Emit(1);

  RenderFrame frame = Build();
  ASSERT_EQ(frame.effects.size(), 3u * 6);
  // The far emitter first: blending runs far to near.
  const SpriteRect spark = ParticleSpriteRect(ParticleSprite::Spark);
  const SpriteRect puff = ParticleSpriteRect(ParticleSprite::Smoke);
  // The first six vertices are the single spark's quad; the twelve after them are the two puffs.
  for (int i = 0; i < 6; ++i) {
    const EffectVertex& v = frame.effects[i];
    EXPECT_FLOAT_EQ(v.glow, 1) << "sparks add light";
    // Exact comparison works because each vertex takes its coordinates straight from the edges of
    // the sprite's rectangle.
    EXPECT_TRUE(v.u == spark.u0 || v.u == spark.u1);
    EXPECT_TRUE(v.v == spark.v0 || v.v == spark.v1);
  }
  for (size_t i = 6; i < frame.effects.size(); ++i) {
    const EffectVertex& v = frame.effects[i];
    EXPECT_FLOAT_EQ(v.glow, 0) << "smoke blends";
    EXPECT_TRUE(v.u == puff.u0 || v.u == puff.u1);
  }
  // The spark is drawn longer along its motion (x) than across it.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // Finds the quad's extent. The starting values lie far outside the scene, so the first vertex
  // replaces them.
  for (int i = 0; i < 6; ++i) {
    minX = std::min(minX, frame.effects[i].position.x);
    maxX = std::max(maxX, frame.effects[i].position.x);
    minY = std::min(minY, frame.effects[i].position.y);
    maxY = std::max(maxY, frame.effects[i].position.y);
  }
  // An unstretched quad would be as wide as it is high; more than twice as wide shows the streak.
  EXPECT_GT(maxX - minX, 2 * (maxY - minY));
}

TEST_F(FrameBuilderTest, TheNullDeviceCountsDepthDrawsAndTriangles) {
  AddSun();
  auto m = std::make_shared<Material>("M");
  auto mesh = Triangle();
  for (int i = 0; i < 4; ++i) Add(mesh, m, {float(i), 0, 10});
  NullRenderDevice device;
  RenderFrame frame = Build();
  device.Draw(frame, UiFrame(), nullptr);
  EXPECT_EQ(device.triangles(), 4u);
  // Each shadow batch is expected to hold all four one-triangle casters, so the total is 4 times
  // the number of batches.
  EXPECT_EQ(device.shadowTriangles(), 4u * frame.shadows.batches.size());
  // The scene has no lines or particles and the UI frame is empty, yet the device counts one draw
  // on top of the mesh and shadow batches.
  EXPECT_EQ(device.drawCalls(), 1 + frame.batches.size() + frame.shadows.batches.size());
}

// Two bodies sharing one bind-pose mesh, posed differently: on the GPU each is a batch of its
// own, drawing the bind-pose mesh with its own palette in the view and in the shadow map; on
// the CPU each draws its own skinned mesh.
TEST_F(FrameBuilderTest, BodiesSkinnedOnTheGpuDrawTheBindPoseMeshWithTheirOwnPalette) {
  AddSun();
  auto mesh = Triangle();
  // All three vertices follow one bone at full weight, and the bind pose is the identity. With the
  // bodies at height 0, the y of a palette matrix is then simply how far its bone was raised.
  BoneWeight w;
  w.weight = {1, 0, 0, 0};
  mesh->boneWeights({w, w, w});
  mesh->bindposes({Matrix4x4::identity()});
  auto skin = std::make_shared<Material>("Skin", Color::green());
  auto addBody = [&](Vector3 at, float raise) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->position(at);
    Transform* bone = GameObject::Create("Bone", body->transform())->transform();
    bone->localPosition(Vector3(0, raise, 0));
    auto* r = body->AddComponent<SkinnedMeshRenderer>();
    r->bindPoseMesh = mesh;
    r->sharedMesh = mesh;
    r->bones = {Ref<Transform>(bone)};
    r->material(skin);
    return r;
  };
  SkinnedMeshRenderer* low = addBody({-1, 0, 10}, 0.f);
  SkinnedMeshRenderer* high = addBody({1, 0, 10}, 0.5f);

  for (bool gpu : {true, false}) {
    SCOPED_TRACE(gpu ? "gpu" : "cpu");
    // The switch is static and applies to both bodies. Skinning is updated by hand after it
    // changes, as no engine frame runs here to do it before the build.
    SkinnedMeshRenderer::skinOnGpu(gpu);
    low->UpdateSkin();
    high->UpdateSkin();
    RenderFrame frame = Build();
    ASSERT_EQ(frame.batches.size(), 2u) << "never one batch: the poses differ";
    if (!gpu) {
      EXPECT_TRUE(frame.bones.empty());
      for (const MeshBatch& b : frame.batches) {
        EXPECT_EQ(b.boneCount, 0u);
        EXPECT_NE(b.mesh, mesh) << "each body's own skinned copy";
      }
      continue;
    }
    ASSERT_EQ(frame.bones.size(), 2u);
    // Indexed by each batch's first bone, which is 0 or 1 since two batches share two matrices.
    // The order of the bodies isn't fixed, so the sum is checked: 0 + 0.5 either way round.
    float raised[2] = {};
    for (const MeshBatch& b : frame.batches) {
      EXPECT_EQ(b.mesh, mesh);
      EXPECT_EQ(b.instanceCount, 1u);
      ASSERT_EQ(b.boneCount, 1u);
      raised[b.firstBone] = frame.bones[b.firstBone].GetPosition().y;
    }
    EXPECT_FLOAT_EQ(raised[0] + raised[1], 0.5f) << "each batch its own body's palette";
    ASSERT_FALSE(frame.shadows.batches.empty());
    for (const ShadowBatch& b : frame.shadows.batches) {
      EXPECT_EQ(b.instanceCount, 1u);
      EXPECT_EQ(b.boneCount, 1u);
      EXPECT_LT(b.firstBone, frame.bones.size());
    }
  }
  SkinnedMeshRenderer::skinOnGpu(false);
}

// Still objects are drawn from their cell's merged mesh (already in world space, its projected
// texture in its UVs); what moves keeps its own draw; a cell out of view is culled whole.
TEST_F(FrameBuilderTest, StillObjectsDrawFromTheirCellsMergedMesh) {
  AddSun();
  // Both settings are static and outlive the test, so the old values are kept here and put back at
  // the end.
  const int settle = StaticBatching::settleFrames();
  const float cell = StaticBatching::cellSize();
  // Two still frames are enough to be merged, so the four builds below leave room for it.
  StaticBatching::settleFrames(2);
  StaticBatching::cellSize(50.f);
  auto facade = std::make_shared<Material>("Facade", Color(0.6f, 0.6f, 0.7f, 1));
  facade->mainTexture = "facade";
  facade->textureWorldSize = 4;
  // Each object has a mesh of its own, so without merging the three in view would take three
  // batches; the test expects two.
  MeshRenderer* a = Add(Triangle(), facade, {1, 0, 10});
  MeshRenderer* b = Add(Triangle(), facade, {2, 0, 12});
  MeshRenderer* behind = Add(Triangle(), facade, {1, 0, -60});
  MeshRenderer* moving = Add(Triangle(), facade, {-1, 0, 10});
  RenderFrame frame;
  for (int i = 0; i < 4; ++i) {
    // A hundredth of a unit per frame is enough to keep this object from counting as still.
    moving->transform()->position(Vector3(-1.f, 0.01f * i, 10));
    frame = Build();
  }
  ASSERT_TRUE(StaticBatching::IsBatched(*a));
  ASSERT_FALSE(StaticBatching::IsBatched(*moving));
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(behind->isVisible());
  // Merged objects are still counted one by one, the culled one included.
  EXPECT_EQ(frame.renderersSeen, 4u);
  ASSERT_EQ(frame.batches.size(), 2u) << "the merged cell in view, and the moving one";
  const MeshBatch* merged = nullptr;
  for (const MeshBatch& batch : frame.batches)
    if (batch.mesh != moving->mesh()) merged = &batch;
  ASSERT_NE(merged, nullptr);
  // These are indices, three to a triangle: 6 for two objects. A 9 would mean the object behind
  // had been merged in as well.
  EXPECT_EQ(merged->mesh->triangles().size(), 6u) << "a and b; the cell behind is culled";
  EXPECT_EQ(frame.instances[merged->firstInstance].model, Matrix4x4::identity());
  EXPECT_EQ(frame.instances[merged->firstInstance].color, facade->color);
  EXPECT_EQ(merged->material.textureWorldSize, 0.f) << "projection baked into the UVs";
  EXPECT_GE(merged->material.texture, 0);
  // Which cell holds the objects in view isn't assumed, so the first and the last are added
  // together.
  EXPECT_GT(ShadowInstancesOf(frame, StaticBatching::cells()[0]->shadowMesh.get()) +
                ShadowInstancesOf(frame, StaticBatching::cells().back()->shadowMesh.get()),
            0u);

  // Destroyed, it leaves the merged mesh at once.
  Destroy(b->gameObject());
  Frames(1);
  frame = Build();
  size_t triangles = 0;
  for (const MeshBatch& batch : frame.batches)
    if (batch.mesh != moving->mesh()) triangles += batch.mesh->triangles().size();
  // Three indices are one triangle, so only the surviving still object is left. The check holds
  // whether it is drawn from a rebuilt merged mesh or from its own.
  EXPECT_EQ(triangles, 3u);
  StaticBatching::settleFrames(settle);
  StaticBatching::cellSize(cell);
}

}  // namespace
}  // namespace sc::app
