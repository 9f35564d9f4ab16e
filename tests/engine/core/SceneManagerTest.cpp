// Scene changes with held activation, objects kept across loads, and resources by path.
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

// Both counters are shared by all Marker instances and set back to zero in SetUp, so each test
// counts from a clean start.
int g_awakes = 0;
int g_destroys = 0;

class Marker : public Behaviour {
  SC_OBJECT(Marker, Behaviour)
  void Awake() override { ++g_awakes; }
  void OnDestroy() override { ++g_destroys; }
};

class SceneManagerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_awakes = g_destroys = 0;
    // Registration order decides the build index: "First" goes in before "Second", which is why
    // "Second" is looked up at index 1 below. The callback fills the scene when it is built.
    SceneManager::AddToBuild("First",
                             [](Scene&) { GameObject::Create("first")->AddComponent<Marker>(); });
    SceneManager::AddToBuild("Second",
                             [](Scene&) { GameObject::Create("second")->AddComponent<Marker>(); });
  }
};

TEST_F(SceneManagerTest, HeldActivationThenReplace) {
  EXPECT_EQ(SceneManager::GetBuildIndexByName("Second"), 1);
  auto op = SceneManager::LoadSceneAsync("First");
  Frames(2);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  // The Ref is tested as a bool again after the scene change, where it must read false because its
  // object was destroyed with the old scene.
  Ref<GameObject> first = GameObject::Find("first");
  ASSERT_TRUE(first);
  Frames(10);
  // Ten frames read 0.2 s, so one frame is 0.02 s, and the clock counts from the activation of the
  // scene.
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.2f, 1e-4f);

  op = SceneManager::LoadSceneAsync("Second");
  // Activation has to be held before a frame runs, since the load of "First" above finished within
  // two frames.
  op->allowSceneActivation(false);
  EXPECT_FLOAT_EQ(op->progress(), 0.f);
  Frames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);  // built, held
  EXPECT_FALSE(op->isDone());
  // The one Awake counted here is from the Marker in "First".
  EXPECT_EQ(g_awakes, 1);  // the new scene's objects sleep until activation
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_EQ(GameObject::Find("second"), nullptr);

  op->allowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_FALSE(first);
  // The keeper carries no Marker, so the single destroy belongs to "first" and the second Awake to
  // "second".
  EXPECT_EQ(g_destroys, 1);
  EXPECT_EQ(g_awakes, 2);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.f, 1e-6f);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnError) {
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' is not in the build list"));
}

// Reflect ties JSON keys to members, so the loader can fill a Catalogue from a file and report a
// key whose value has the wrong type.
class Catalogue : public Asset {
  SC_OBJECT(Catalogue, Asset)
  int price = 0;
  std::string title;
  static void Reflect(Reflector<Catalogue>& r) {
    r.Field("price", &Catalogue::price).Field("title", &Catalogue::title);
  }
};

TEST_F(SceneManagerTest, TemplatesBuildOnceAndAssetsLoadFromJson) {
  int builds = 0;
  Resources::RegisterTemplate("Props/Crate", [&] {
    ++builds;
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<Marker>();
    return crate;
  });
  GameObject* tpl = Resources::Load<GameObject>("Props/Crate");
  ASSERT_NE(tpl, nullptr);
  // Asking for a component type returns the one on the template already built, so the builder
  // count stays at 1.
  EXPECT_EQ(Resources::Load<Marker>("Props/Crate"), tpl->GetComponent<Marker>());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(g_awakes, 0);  // templates never run hooks
  Instantiate(tpl);
  EXPECT_EQ(g_awakes, 1);

  test::TempDir folder;
  folder.Write("Shop.json", "{\n  \"price\": 250,\n  \"title\": \"Crates\"\n}\n");
  folder.Write("Broken.json", "{\n  \"price\": \"cheap\"\n}\n");
  // The catalogue folder is a global setting; the old value is kept here and put back at the end
  // of the test.
  auto old = Resources::catalogueFolder();
  Resources::catalogueFolder(folder.path());
  auto* shop = Resources::Load<Catalogue>("Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->price, 250);
  EXPECT_EQ(shop->title, "Crates");
  EXPECT_EQ(Resources::Load<Catalogue>("Shop"), shop);  // loaded once

  LogCapture log;
  EXPECT_EQ(Resources::Load<Catalogue>("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Broken.json:2"));
  EXPECT_TRUE(log.Contains("price"));
  EXPECT_EQ(Resources::Load<Catalogue>("Absent"), nullptr);
  EXPECT_TRUE(log.Contains("no catalogue file"));
  Resources::catalogueFolder(old);
}

}  // namespace
}  // namespace sc
