// What the soak counts as alive: the objects that must come and go with their scenes, apart from
// the population's items (copies of templates chosen at random, judged by their pools) and the
// templates loaded from the resources (kept for the run once used). A fault here either hides a
// leak inside those or reports the random choices of play as growth.
#include <gtest/gtest.h>

#include "app/SoakAutoplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIItem.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

class SoakCountTest : public test::EngineFixture {};

// A crate: a game object with a transform, a box and a body.
GameObject* Crate(const char* name, Transform* parent = nullptr) {
  GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
  go->AddComponent<BoxCollider>();
  go->AddComponent<Rigidbody>();
  return go;
}

TEST_F(SoakCountTest, PoolItemsAndTemplatesAreCountedApart) {
  Frames(1);
  const SoakCounts before = CountLiveObjects();

  GameObject* crate = Crate("Crate");
  // A pooled item whose body sits on a child, as the population's cars and walkers do.
  GameObject* walker = GameObject::Create("Walker");
  walker->AddComponent<AIItem>();
  Crate("Hips", walker->transform());
  SceneManager::BuildInto(SceneManager::templateScene(), [] { Crate("Template"); });
  // What outlives scenes is counted per root, children under their root.
  GameObject* kept = GameObject::Create("Kept");
  GameObject::Create("Child", kept->transform());
  SceneManager::DontDestroyOnLoad(kept);
  Frames(1);
  ASSERT_GE(PhysicsWorld::Get().bodyCount(), 2u) << "the crate's and the walker's bodies";

  const SoakCounts now = CountLiveObjects();
  // Game object, transform, box, body.
  EXPECT_EQ(now.objects - before.objects, 4);
  EXPECT_EQ(now.gameObjects - before.gameObjects, 1);
  EXPECT_EQ(now.bodies - before.bodies, 1) << "the walker's body is the pool's";
  EXPECT_EQ(now.poolObjects - before.poolObjects, 3 + 4);
  EXPECT_EQ(now.templates - before.templates, 4);
  ASSERT_EQ(now.persistent.count("Kept"), 1u);
  EXPECT_EQ(now.persistent.at("Kept"), 4) << "two game objects and their transforms";
  EXPECT_EQ(now.persistent.count("Child"), 0u);

  // What is destroyed no longer counts: the same counts as before it came.
  Destroy(crate);
  Destroy(walker);
  Destroy(kept);
  Frames(1);
  const SoakCounts after = CountLiveObjects();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.gameObjects, before.gameObjects);
  EXPECT_EQ(after.bodies, before.bodies);
  EXPECT_EQ(after.poolObjects, before.poolObjects);
  EXPECT_EQ(after.persistent, before.persistent);
}

}  // namespace
}  // namespace sc::app
