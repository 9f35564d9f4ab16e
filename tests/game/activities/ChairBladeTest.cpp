// The blade chair's blades: a kinematic trigger in an empty world with strikeable things put into
// it, the way the chair drives into them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/activities/ChairBlade.h"
#include "game/combat/MeshSlicer.h"
#include "game/population/AIHumanoid.h"
#include "game/population/AITransformable.h"
#include "game/population/AIVehicle.h"
#include "tests/game/combat/CombatScene.h"

namespace sc {
namespace {

// The world volume of a mesh object (its scale counts).
double WorldVolume(const GameObject& go) {
  const auto* filter = go.GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return 0;
  const Vector3 s = go.transform()->lossyScale();
  return MeshSlicer::Volume(MeshSlicer::FromMesh(*filter->mesh)) * s.x * s.y * s.z;
}

std::vector<GameObject*> Pieces() {
  std::vector<GameObject*> out;
  for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->GetComponent<BladePiece>() && !go->destroyPending()) out.push_back(go);
  return out;
}

class ChairBladeTest : public test::CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    Audio::headless().Clear();
    GameObject* go = GameObject::Create("Blades");
    go->transform()->position({0.f, 0.5f, 0.f});
    go->AddComponent<Rigidbody>()->isKinematic(true);
    trigger = go->AddComponent<BoxCollider>();
    trigger->isTrigger(true);
    trigger->size({3.f, 0.5f, 3.f});
    auto* sound = go->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = AudioClip::Create("cut", std::vector<float>(480, 0.1f));
    blade = go->AddComponent<ChairBlade>();
    Frames(1);
  }

  // A 1 x 2 x 1 closed box standing on the ground, with its look, body and collider, that
  // strikes may reach (with `fx`) or not.
  GameObject* Prop(const char* name, const Vector3& at, bool fx, bool respawn = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->AddComponent<MeshFilter>()->mesh = test::BoxMesh({1.f, 2.f, 1.f});
    go->AddComponent<MeshRenderer>()->material(std::make_shared<Material>("Paint", Color::red()));
    go->AddComponent<BoxCollider>()->size({1.f, 2.f, 1.f});
    go->AddComponent<Rigidbody>()->mass(40.f);
    if (fx) {
      go->AddComponent<DamageManager>();
      go->AddComponent<Effects>()->respawn = respawn;
    }
    return go;
  }

  ChairBlade* blade = nullptr;
  BoxCollider* trigger = nullptr;
};

TEST_F(ChairBladeTest, APropIsCutAcrossAtTheBladesIntoClosedPiecesThatAddUpAndThenGo) {
  GameObject* prop = Prop("Bin", {1.f, 1.f, 0.f}, true);
  const double volume = WorldVolume(*prop);
  Frames(2);

  const std::vector<GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  double sum = 0;
  float lowestTop = 1e9f;
  for (GameObject* piece : pieces) {
    SCOPED_TRACE(piece->name());
    const auto* filter = piece->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(MeshSlicer::IsClosed(MeshSlicer::FromMesh(*filter->mesh)));
    EXPECT_NE(piece->GetComponent<MeshCollider>(), nullptr);
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    sum += WorldVolume(*piece);
    lowestTop = std::min(lowestTop, piece->GetComponent<MeshRenderer>()->bounds().max().y);
  }
  EXPECT_NEAR(sum, volume, volume * 1e-4);
  // A horizontal cut at the blades' height: the lower piece ends there.
  EXPECT_NEAR(lowestTop, 0.5f, 0.05f);
  EXPECT_EQ(prop->GetComponent<Effects>(), nullptr);
  EXPECT_EQ(blade->cuts(), 1);
  EXPECT_EQ(Audio::headless().CountOf("cut"), 1);
  // No score for a prop; the pieces do not go through the blades again.
  Frames(10);
  EXPECT_EQ(blade->cuts(), 1);
  EXPECT_EQ(mode->traffic + mode->enemies + mode->buildings, 0);

  Seconds(2.5);  // 2.74 s after the cut
  EXPECT_EQ(Pieces().size(), 2u);
  Seconds(0.4);
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(ChairBladeTest, ARespawningPropIsHiddenAndItsStandInIsCut) {
  GameObject* prop = Prop("Lamp", {-1.f, 1.f, 0.f}, true, true);
  Frames(2);
  EXPECT_FALSE(prop->activeSelf());
  ASSERT_EQ(ReSpawner::queue().size(), 1u);
  EXPECT_EQ(Pieces().size(), 2u);
  // The original keeps its impact record for when it comes back.
  EXPECT_NE(prop->GetComponent<Effects>(), nullptr);
}

TEST_F(ChairBladeTest, BodiesWithoutAnImpactRecordPassThroughUntouched) {
  GameObject* crate = Prop("Crate", {0.f, 1.f, 1.f}, false);
  const MeshPtr mesh = crate->GetComponent<MeshFilter>()->mesh;
  Frames(5);
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(crate->GetComponent<MeshFilter>()->mesh, mesh);
  EXPECT_EQ(crate->name(), "Crate");
  EXPECT_EQ(blade->cuts(), 0);
  EXPECT_EQ(Audio::headless().CountOf("cut"), 0);
}

TEST_F(ChairBladeTest, ABuildingIsStruckAndBreaksTheWayBuildingsDo) {
  Effects* building = Building("Shop", {0.f, 1.f, 1.f}, {2.f, 2.f, 2.f});
  Frames(2);
  EXPECT_TRUE(building->enabled());
  EXPECT_EQ(building->owner.get(), trigger);
  EXPECT_EQ(blade->cuts(), 0);
  Seconds(4.2);
  EXPECT_EQ(mode->buildings, 1);
}

// Pooled bodies: the blades cut a still copy of the body's look where it stands and send the
// body back; what it scores depends on what it is.
struct ItemCase {
  const char* name;
  std::function<AIItem*(GameObject*)> make;
  int enemies, traffic;
};

class ChairBladeItemTest : public ChairBladeTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ChairBladeItemTest, APooledBodyIsCutAsACopyOfItsLookAndScoresForWhatItIs) {
  const ItemCase& c = GetParam();
  GameObject* go = GameObject::Create(c.name);
  go->transform()->position({0.f, 0.f, 1.f});
  GameObject* look = GameObject::Create("Look", go->transform());
  look->transform()->localPosition({0.f, 1.f, 0.f});
  look->AddComponent<MeshFilter>()->mesh = test::BoxMesh({1.f, 2.f, 1.f});
  auto* renderer = look->AddComponent<MeshRenderer>();
  auto* box = go->AddComponent<BoxCollider>();
  box->center({0.f, 1.f, 0.f});
  box->size({1.f, 2.f, 1.f});
  go->AddComponent<Rigidbody>()->isKinematic(true);
  go->AddComponent<DamageManager>();
  go->AddComponent<Effects>();
  AIItem* item = c.make(go);
  item->enabled(false);  // no population around it to keep it in
  item->myBody = renderer;
  // The body may be gone by the time the cut is over (an enemy's is destroyed, not pooled).
  const Ref<GameObject> body(go);
  Frames(2);

  EXPECT_EQ(mode->enemies, c.enemies);
  EXPECT_EQ(mode->traffic, c.traffic);
  EXPECT_TRUE(!body || body->destroyPending() || !body->activeSelf());
  const std::vector<GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  double sum = 0;
  for (GameObject* piece : pieces) sum += WorldVolume(*piece);
  EXPECT_NEAR(sum, 2.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ChairBladeItemTest,
    ::testing::Values(
        ItemCase{"TrafficCar",
                 [](GameObject* go) -> AIItem* { return go->AddComponent<AIVehicle>(); }, 0, 1},
        ItemCase{"EnemyCar",
                 [](GameObject* go) -> AIItem* {
                   auto* car = go->AddComponent<AIVehicle>();
                   GameObject* root = GameObject::Create("Transformable");
                   root->SetActive(false);
                   car->cont = root->AddComponent<AITransformable>();
                   return car;
                 },
                 1, 0},
        ItemCase{"Pedestrian",
                 [](GameObject* go) -> AIItem* { return go->AddComponent<AIHumanoid>(); }, 1, 0}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc
