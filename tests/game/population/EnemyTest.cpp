// The shape-shifting enemies: each draws its bodies from the candidates once, takes a shape
// the player can meet, shoots only when close, and a kill scores and brings it back in a new
// shape instead of removing it.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "game/combat/DamageManager.h"
#include "game/core/Core.h"
#include "game/modes/Mode.h"
#include "game/population/AITransformable.h"
#include "game/population/Enemy.h"
#include "game/population/EnemyController.h"
#include "tests/game/population/PopulationFixture.h"

namespace sc {
namespace {

// Reset runs last, once the health, damage manager, gun, weapon controller and item are already on
// the body or its child.
template <class Kind>
GameObject* Body(const char* name, ShapeID itemShape, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<Health>()->maxHealth = 100;
  go->AddComponent<DamageManager>()->HP = 100.f;
  GameObject::Create("Gun", go->transform())->AddComponent<WeaponLauncher>()->fireRate = 0.f;
  go->AddComponent<WeaponController>();
  go->AddComponent<test::PlacedItem>()->kind = itemShape;
  go->AddComponent<Kind>()->Reset();
  return go;
}

// Two robot candidates and one car.
GameObject* EnemyTemplate() {
  // The bodies are added as children before the controller and the item on the root are set up, so
  // Reset and Wire run with all three candidates in place. They start inactive, leaving it to the
  // enemy to switch one on.
  GameObject* root = GameObject::Create("Enemy");
  Transform* t = root->transform();
  for (GameObject* body :
       {Body<EnemyRobot>("RobotA", ShapeID::Robot, t),
        Body<EnemyRobot>("RobotB", ShapeID::Robot, t), Body<EnemyCar>("Car", ShapeID::Car, t)})
    body->SetActive(false);
  root->AddComponent<EnemyController>()->Reset();
  root->AddComponent<AITransformable>()->Wire();
  return root;
}

class EnemyTest : public test::PopulationFixture {
 protected:
  void SpawnEnemies(int count) {
    // The template has to be registered before Pack is called, because Pack loads it by path at
    // once and stores the item found on its root.
    Resources::RegisterTemplate("Test/Enemy", &EnemyTemplate);
    manager->packs.push_back(Pack(ShapeID::Transformable, count, 0.02f, "Test/Enemy"));
    test::PlacedItem::step = 5.f;
    // Two frames are allowed for each enemy plus three to spare: eight enemies get 19 frames.
    Frames(2 * count + 3);
  }
  static std::vector<EnemyController*> Enemies() {
    std::vector<EnemyController*> out;
    // Only active roots count, so an enemy lying switched off in its pool is left out.
    for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects())
      if (auto* e = go->GetComponent<EnemyController>(); e && go->activeSelf()) out.push_back(e);
    return out;
  }
};

TEST_F(EnemyTest, EachEnemyDrawsOneBodyPerShapeAndRemovesTheOtherCandidates) {
  test::MakePlayer(Vector3(0, 0, 0));
  SpawnEnemies(8);
  std::vector<EnemyController*> enemies = Enemies();
  ASSERT_EQ(enemies.size(), 8u);
  std::set<std::string> robots;
  for (EnemyController* e : enemies) {
    ASSERT_EQ(e->Shapes.size(), 2u);
    EXPECT_EQ(e->Shapes[0]->shape(), ShapeID::Robot);
    EXPECT_EQ(e->Shapes[1]->shape(), ShapeID::Car);
    // Three candidates went in and two children remain, so the undrawn robot has really been
    // removed from the root, not just left out of Shapes.
    EXPECT_EQ(e->transform()->childCount(), 2);
    robots.insert(e->Shapes[0]->gameObject()->name());
  }
  // If both robots are equally likely, eight draws would all agree about once in 128 runs; the
  // fixed seed from SetUp makes the outcome repeatable.
  EXPECT_EQ(robots.size(), 2u);  // both candidates were drawn by someone
}

TEST_F(EnemyTest, AnEnemyComesInTheShapeOfThePlayer) {
  for (ShapeID shape : {ShapeID::Robot, ShapeID::Car}) {
    // Each round needs its own SetUp, which makes a manager without packs and seeds Random again.
    // It also puts step back to zero, so SpawnEnemies has to come after it.
    SetUp();
    test::MakePlayer(Vector3(0, 0, 0), shape);
    SpawnEnemies(2);
    for (EnemyController* e : Enemies()) {
      ASSERT_TRUE(e->_active);
      EXPECT_EQ(e->_active->shape(), shape);
      EXPECT_TRUE(e->_active->gameObject()->activeSelf());
    }
  }
}

TEST_F(EnemyTest, AnEnemyShootsOnlyWithinAQuarterOfItsClearDistance) {
  // A quarter of the clear distance of 150 is 37.5, so 37.4 and 37.6 lie just on either side of
  // the limit.
  struct Case {
    float distance;
    bool fires;
  } cases[] = {{10.f, true}, {37.4f, true}, {37.6f, false}, {100.f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    SetUp();
    test::MakePlayer(Vector3(0, 0, 0));
    // This body stands alone, without a controller or pool, and no frame runs, so the count
    // reflects the single Shoot call below.
    GameObject* go = Body<EnemyFly>("Flyer", ShapeID::Fly, nullptr);
    go->GetComponent<AIItem>()->clearDistance = 150.f;
    go->transform()->position(Vector3(0, 0, k.distance));
    auto* enemy = go->GetComponent<EnemyFly>();
    enemy->Shoot();
    EXPECT_EQ(enemy->weapons()->launchers[0]->shotCount(), k.fires ? 1 : 0);
  }
}

TEST_F(EnemyTest, AKilledEnemyScoresStaysAndTakesAnAllowedShapeTwoSecondsLater) {
  Mode* mode = GameObject::Create("Mode")->AddComponent<Mode>();
  ASSERT_NE(Core::Inst(), nullptr);
  const int perKill = Core::Inst()->Score_Enemy_Killed;
  ASSERT_GT(perKill, 0);
  // The player is a robot that also supports the car, which is why either shape is accepted after
  // the kill.
  test::MakePlayer(Vector3(0, 0, 0), ShapeID::Robot, ShapeID::Car);
  SpawnEnemies(1);
  EnemyController* enemy = Enemies().at(0);
  auto* root = enemy->GetComponent<AITransformable>();
  // Held as a Ref so that the later check can tell whether the body was destroyed.
  Ref<Transformer> body = enemy->_active;
  ASSERT_TRUE(body);

  body->dm->ApplyDamage(1000.f);
  EXPECT_EQ(mode->Score(), perKill);
  EXPECT_TRUE(root->transforming);
  EXPECT_FLOAT_EQ(body->dm->HP, body->dm->MaxHP);  // the damage manager did not die
  Seconds(1.0);
  ASSERT_TRUE(body);  // still in the level

  // A second kill while it is changing: it scores, but starts no other change.
  enemy->_active->dm->ApplyDamage(1000.f);
  EXPECT_EQ(mode->Score(), 2 * perKill);
  Seconds(1.2);
  // This is 2.2 seconds after the first kill but only 1.2 after the second. A change restarted by
  // the second kill would not be due until 3.0.
  const ShapeID after = enemy->shape;
  EXPECT_TRUE(after == ShapeID::Robot || after == ShapeID::Car);
  // Runs on to 4.2 seconds, past the moment a change started by the second kill would have come,
  // so the shape must still be the one noted above.
  Seconds(2.0);
  EXPECT_FALSE(root->transforming);
  EXPECT_EQ(enemy->shape, after);
  ASSERT_TRUE(enemy->_active);
  EXPECT_TRUE(enemy->_active->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(enemy->Health(), 100.f);
}

TEST_F(EnemyTest, AnEnemyInAShapeThePlayerLeftChangesToOneItCanMeet) {
  test::StubPlayer* player = test::MakePlayer(Vector3(0, 0, 0), ShapeID::Car);
  SpawnEnemies(1);
  EnemyController* enemy = Enemies().at(0);
  ASSERT_EQ(enemy->shape, ShapeID::Car);
  player->kind = ShapeID::Robot;
  // The body's kind and the controller's shape are separate fields that MakePlayer sets together,
  // so both have to be changed to keep them in step.
  PlayerController::Inst()->shape = ShapeID::Robot;
  Seconds(2.5);
  EXPECT_EQ(enemy->shape, ShapeID::Robot);
}

}  // namespace
}  // namespace sc
