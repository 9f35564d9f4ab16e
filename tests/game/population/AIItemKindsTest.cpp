// Where each kind of item places itself, and how a flyer moves: on a flat navigation mesh
// round the spawn centre, with a main camera looking along +z for the traffic's view test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/population/AIFly.h"
#include "game/population/AIHumanoid.h"
#include "game/population/AIVehicle.h"
#include "game/population/Enemy.h"
#include "game/population/Node.h"
#include "tests/game/population/PopulationFixture.h"

namespace sc {
namespace {

// Places walkers, flyers and cars and checks where they end up, and lets flyers move for one frame
// round the player and walls. The fixture adds a flat mesh to the population scene, and its
// helpers build humanoids and flyers with a collider and, for flyers, fixed probe and speed
// values. Placement is tested by calling Relocate or Set directly, without waiting for the manager
// to spawn anything; movement is tested by running a frame. Where a placement is random, a test
// repeats it and checks a bound or the set of results.
class AIItemKindsTest : public test::PopulationFixture {
 protected:
  void SetUp() override {
    PopulationFixture::SetUp();
    NavMeshBuildSource ground;
    // A box 1 high centred at -0.5 has its top at y = 0, the height the checks below compare with;
    // 400 across, it reaches 200 units each way.
    NavMeshSourceTag::AppendBox(Matrix4x4::identity(), Vector3(0, -0.5f, 0), Vector3(400, 1, 400),
                                ground.triangles);
    NavMeshBuildSettings settings;
    settings.cellSize = 1.f;
    ASSERT_TRUE(NavMesh::Build(settings, {ground}));
  }

  static AIHumanoid* Humanoid() {
    GameObject* go = GameObject::Create("Humanoid");
    go->AddComponent<CapsuleCollider>()->radius(0.4f);
    return go->AddComponent<AIHumanoid>();
  }

  // A checkRange of 4 and a checkRadius of 0.5 decide which walls count as blocking in the tests
  // below, and attackZone.x of 10 sets how near the player a flyer comes.
  static AIFly* Flyer(Vector3 at, float speed) {
    GameObject* go = GameObject::Create("Flyer");
    go->transform()->position(at);
    go->AddComponent<SphereCollider>()->radius(0.5f);
    auto* fly = go->AddComponent<AIFly>();
    fly->attackZone = Vector2(10.f, 0.f);
    fly->checkRange = 4.f;
    fly->checkRadius = 0.5f;
    fly->speed = speed;
    return fly;
  }

  static void Wall(Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create("Wall");
    go->transform()->position(at);
    go->AddComponent<BoxCollider>()->size(size);
  }
};

TEST_F(AIItemKindsTest, HumanoidsStandOnTheMeshNearTheSpawnCentre) {
  centre->transform()->position(Vector3(20, 0, -10));
  AIHumanoid* h = Humanoid();
  for (int i = 0; i < 20; ++i) {
    h->Relocate();
    const Vector3 p = h->transform()->position();
    EXPECT_NEAR(p.y, 0.f, 0.5f);
    EXPECT_LE((Vector3(p.x, 0, p.z) - Vector3(20, 0, -10)).magnitude(), 50.f + 1.f);
  }
}

TEST_F(AIItemKindsTest, AHumanoidWithNoFreeSpotStandsAtTheMeshPointNearestTheCentre) {
  // An item everywhere the tries can land: one huge trigger carrying an item.
  GameObject* crowd = GameObject::Create("Crowd");
  crowd->AddComponent<SphereCollider>()->radius(200.f);
  crowd->AddComponent<test::PlacedItem>();
  centre->transform()->position(Vector3(5, 0, 5));
  AIHumanoid* h = Humanoid();
  h->Relocate();
  EXPECT_LT((h->transform()->position() - Vector3(5, 0, 5)).magnitude(), 1.f);
}

TEST_F(AIItemKindsTest, FlyersHoverTenUnitsOverTheMesh) {
  AIFly* fly = Flyer(Vector3::zero(), 1.f);
  fly->Relocate();
  EXPECT_NEAR(fly->transform()->position().y, 10.f, 0.5f);
}

TEST_F(AIItemKindsTest, AFlyerWithAClearLineClosesInAtThePlayersHeight) {
  test::MakePlayer(Vector3(0, 0, 0));
  // speed 50 x 0.02 s: the interpolation reaches its destination in one frame.
  AIFly* fly = Flyer(Vector3(0, 0.9f, 40), 50.f);
  // From z = 40 the flyer goes to 1.2 x 10 = 12 units short of the player, and from y = 0.9 down
  // to the player's 0.
  Frames(1);
  const Vector3 p = fly->transform()->position();
  EXPECT_NEAR(p.x, 0.f, 1e-3f);
  EXPECT_NEAR(p.y, 0.f, 1e-3f);
  EXPECT_NEAR(p.z, 12.f, 0.05f);  // 1.2 x attackZone.x from the player
}

TEST_F(AIItemKindsTest, AFlyerBlockedAheadButFreeAboveRisesFiveUnits) {
  test::MakePlayer(Vector3(0, 0, 0));
  AIFly* fly = Flyer(Vector3(0, 2, 20), 50.f);
  // The wall spans y 0.5 to 3.5 and its near face is at z = 17.5, inside the checkRange of 4; at 2
  // + 5 = 7 the flyer is clear of it.
  Wall(Vector3(0, 2, 17), Vector3(10, 3, 1));  // between the two, 2.5 units ahead of the flyer
  Frames(1);
  const Vector3 p = fly->transform()->position();
  EXPECT_NEAR(p.y, 7.f, 0.05f);
  EXPECT_NEAR(p.z, 20.f, 0.05f);
}

TEST_F(AIItemKindsTest, AFlyerBoxedInOnEverySideGivesItselfBack) {
  test::MakePlayer(Vector3(0, 0, 0));
  const Vector3 at(0, 5, 20);
  AIFly* fly = Flyer(at, 1.f);
  // Each wall is 6 - 3 x 1.6 = 1.2 thick along its own direction and 6 across, so its inner face
  // is 3 - 0.6 = 2.4 from the flyer. That is within checkRange on all six sides, while the body of
  // radius 0.5 starts out touching none of them.
  for (Vector3 d : {Vector3(3, 0, 0), Vector3(-3, 0, 0), Vector3(0, 3, 0), Vector3(0, -3, 0),
                    Vector3(0, 0, 3), Vector3(0, 0, -3)})
    Wall(at + d, Vector3(6, 6, 6) - Vector3(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)) * 1.6f);
  Frames(1);
  EXPECT_FALSE(fly->gameObject()->activeSelf());
}

// Traffic is placed only where the player cannot see it appear, and not right by the centre.
TEST_F(AIItemKindsTest, CarsArePlacedOutOfViewAndAwayFromTheCentre) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag("MainCamera");
  cam->AddComponent<Camera>();  // at the origin, looking along +z
  auto node = [](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    auto* n = go->AddComponent<Node>();
    n->widthDistance = 0.f;
    return n;
  };
  node("InView", Vector3(0, 0, 60));
  node("TooClose", Vector3(0, 0, -20));
  // Behind the camera and about 81 units out, this is the one node that meets both conditions; the
  // other two fail one each.
  Node* good = node("Behind", Vector3(10, 0, -80));
  GameObject* go = GameObject::Create("Car");
  go->AddComponent<BoxCollider>()->size(Vector3(1.8f, 1.f, 4.f));
  auto* car = go->AddComponent<AIVehicle>();
  for (int i = 0; i < 20; ++i) {
    car->Relocate();
    EXPECT_EQ(car->currentNode.get(), good->transform());
  }
  // With the only good node gone, any node near the manager will do.
  Destroy(good->gameObject());
  Frames(1);
  std::set<std::string> used;
  // Forty calls give both remaining nodes ample chance to turn up; the exact set also shows that
  // the destroyed node is no longer picked.
  for (int i = 0; i < 40; ++i) {
    car->Relocate();
    ASSERT_TRUE(car->currentNode);
    used.insert(car->currentNode->gameObject()->name());
  }
  EXPECT_EQ(used, (std::set<std::string>{"InView", "TooClose"}));
}

TEST_F(AIItemKindsTest, ACarIsSetOnItsNodeFacingAlongTheRoad) {
  auto node = [](Vector3 at, const char* mode) {
    GameObject* go = GameObject::Create("Node");
    go->transform()->position(at);
    auto* n = go->AddComponent<Node>();
    n->mode = mode;
    n->widthDistance = 4.f;
    return n;
  };
  Node* prev = node(Vector3(0, 0, -30), "TwoWay");
  Node* here = node(Vector3(0, 0, 0), "TwoWay");
  Node* next = node(Vector3(0, 0, 30), "TwoWay");
  here->previousNode = prev->transform();
  here->nextNode = next->transform();
  Node* oneWay = node(Vector3(50, 0, 0), "OneWay");
  oneWay->previousNode = prev->transform();
  oneWay->nextNode = next->transform();
  auto* car = GameObject::Create("Car")->AddComponent<AIVehicle>();
  std::set<std::string> states;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    // Set picks one of two directions at random; seeds 1 to 30 make the picks repeatable, and the
    // count at the end shows that both occurred.
    Random::InitState(seed);
    car->Set(here);
    states.insert(car->myStatue);
    const Vector3 p = car->transform()->position();
    EXPECT_NEAR(p.y, 1.f, 1e-4f);
    // In this state the car sits the full widthDistance of 4 to the side; in the other it stays
    // within half of it, 2.
    if (car->myStatue == "NextPoint") {
      EXPECT_EQ(car->wayMove, WayMove::Left);
      EXPECT_EQ(car->nextNode.get(), next->transform());
      EXPECT_NEAR(car->transform()->forward().z, -1.f, 1e-3f);  // faces the previous node
      EXPECT_NEAR(std::fabs(p.x), 4.f, 1e-3f);
    } else {
      EXPECT_EQ(car->wayMove, WayMove::Right);
      EXPECT_EQ(car->nextNode.get(), prev->transform());
      EXPECT_NEAR(car->transform()->forward().z, 1.f, 1e-3f);
      EXPECT_LE(std::fabs(p.x), 2.f + 1e-3f);
    }
    // The same car is placed again, so this comes after the checks on the two-way node; a one-way
    // node leaves only one state.
    car->Set(oneWay);
    EXPECT_EQ(car->myStatue, "PreviousPoint");
  }
  EXPECT_EQ(states.size(), 2u);
}

}  // namespace
}  // namespace sc
