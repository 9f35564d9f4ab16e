// A Career level of the real gameplay scene, headless, from the first strike to its result:
// struck buildings break into closed pieces that fly off and are cleared, each adds the
// building score, the target opens the success screen whose payout is credited when it goes
// away, and the player's death opens the failure screen 4 s later.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "content/city/City.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/RecordingAnalytics.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/combat/MeshSlicer.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/modes/Mode.h"
#include "game/modes/Success.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/HUD.h"
#include "game/ui/PopUp.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

class LevelResultsTest : public test::UiFixture {
 protected:
  void TearDown() override {
    Mode::current = Mode::ID::Career;
    UiFixture::TearDown();
  }

  // The gameplay scene with its Career level started and the player standing in the city.
  void Play() {
    EnterWithPopUps("Gameplay");
    // Standing: the first body has taken over and its pad is shown.
    ASSERT_TRUE(FramesUntil([] { return Mode::Inst() && Shown() == Panel::ID::Gameplay; }, 600));
    Frames(5);
    mode = Mode::Inst();
    Transform* group = GameObject::Find("Buildings")->transform();
    for (int i = 0; i < group->childCount(); ++i) buildings.emplace_back(group->GetChild(i));
    ASSERT_GE(buildings.size(), 4u);
  }

  // What a kicked car hitting the building does: the player's strike, dead 4 s later.
  void Strike(Transform* building) {
    auto* fx = building->GetComponent<Effects>();
    ASSERT_NE(fx, nullptr) << building->name() << " has no impact record";
    ASSERT_NE(building->GetComponent<Destructible>(), nullptr);
    if (Player* player = PlayerController::active())
      fx->owner = player->GetComponentInChildren<Collider>();
    building->GetComponent<DamageManager>()->ApplyForce(Vector3::zero(), 3);
  }

  static bool Settled(const char* scene) {
    return ActiveScene() == scene && Loading::Inst() &&
           !Loading::Inst()->gameObject()->activeSelf();
  }

  Mode* mode = nullptr;
  std::vector<Ref<Transform>> buildings;
};

TEST_F(LevelResultsTest, StruckBuildingsBreakIntoClosedPiecesScoreAndWinTheLevel) {
  Play();
  const Core* core = Core::Inst();
  ASSERT_NE(core, nullptr);
  const int value = core->Score_Building_Destroyed;
  ASSERT_GT(value, 0);
  ASSERT_EQ(mode->TargetScore, 1000);
  ASSERT_EQ(analytics->Count("Level_Started"), 1);
  HUD* hud = HUD::Inst();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->RequiredScore->text(), "1000");

  // One building first: its volume, kept by the pieces it becomes.
  Transform* first = buildings[0].get();
  Transform* group = first->parent();
  const SliceMesh whole = MeshSlicer::FromMesh(*first->GetComponent<MeshFilter>()->mesh);
  ASSERT_TRUE(MeshSlicer::IsClosed(whole));
  const double volume = MeshSlicer::Volume(whole);
  const int childrenBefore = group->childCount();
  const MeshPtr shared = first->GetComponent<MeshFilter>()->mesh;
  const int parts = shared->subMeshCount();
  ASSERT_GT(parts, 1);
  const MaterialPtr trim = first->GetComponent<MeshRenderer>()->sharedMaterials.back();
  const Color walls = first->GetComponent<MeshRenderer>()->sharedMaterials[0]->color;
  Strike(first);
  Seconds(3.9);
  EXPECT_EQ(mode->Score(), 0) << "dies 4 s after the strike";

  // Every piece the cut makes is a closed mesh on a body of its own; the last generation
  // (those no further cut replaced) adds up to the building.
  std::set<const Mesh*> checked;
  std::set<std::tuple<float, float, float>> colours;
  int alive = 0;
  double last = 0;
  bool moving = false;
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    last = 0;
    alive = 0;
    for (int i = 0; i < group->childCount(); ++i) {
      Transform* t = group->GetChild(i);
      auto* d = t->GetComponent<Destructible>();
      if (!d || !d->broken() || t->gameObject()->destroyPending()) continue;
      const Mesh* mesh = t->GetComponent<MeshFilter>()->mesh.get();
      const SliceMesh piece = MeshSlicer::FromMesh(*mesh);
      last += MeshSlicer::Volume(piece);
      ++alive;
      if (auto* body = t->GetComponent<Rigidbody>()) moving |= body->velocity().magnitude() > 0.5f;
      if (!checked.insert(mesh).second) continue;
      for (const Color& c : mesh->colors()) colours.insert({c.r, c.g, c.b});
      EXPECT_EQ(t->GetComponent<MeshRenderer>()->sharedMaterials, std::vector<MaterialPtr>{trim});
      SCOPED_TRACE(t->name());
      EXPECT_TRUE(MeshSlicer::IsClosed(piece));
      EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr);
      EXPECT_NE(t->GetComponent<Collider>(), nullptr);
    }
  }
  EXPECT_GE(alive, 3) << "three levels of cuts";
  EXPECT_GE(checked.size(), 5u);
  EXPECT_NEAR(last, volume, volume * 1e-3);
  EXPECT_TRUE(moving) << "the pieces fly apart";
  // Drawn with one plain material, the pieces keep the building's parts apart by colour; the
  // mesh the building shared with others of its shape is untouched.
  EXPECT_GE(colours.size(), 3u) << "walls, glass and roof";
  EXPECT_EQ(colours.count({walls.r, walls.g, walls.b}), 1u) << "the walls' own colour";
  EXPECT_EQ(shared->subMeshCount(), parts);
  EXPECT_EQ(mode->Score(), value);
  EXPECT_EQ(hud->CurrentScore->text(), std::to_string(value));

  // The rubble is cleared 2 s after its last cut: the city is back to its other buildings.
  Seconds(3);
  EXPECT_EQ(group->childCount(), childrenBefore - 1);

  // Three more at once reach the target: one win, the score as coins.
  for (int i = 1; i <= 3; ++i) Strike(buildings[i].get());
  // The boss of a later level announces himself first; answering his pop-up ends the level.
  ASSERT_GT(SecondsUntil(
                [] {
                  PopUp* pop = PopUp::active();
                  return pop && pop->id() == PopUp::ID::Boss && pop->btnYes;
                },
                30),
            0);
  PopUp::active()->btnYes->onClick.Invoke();
  ASSERT_GT(SecondsUntil([] { return Shown() == Panel::ID::Success; }), 0);
  EXPECT_EQ(mode->Score(), 4 * value);
  auto* success = static_cast<Success*>(Panel::active());
  EXPECT_EQ(success->coins(), 4 * value);
  EXPECT_GE(success->diamonds(), 0);
  EXPECT_LE(success->diamonds(), 4);
  EXPECT_EQ(success->txtCoins->text(), std::to_string(4 * value));
  EXPECT_EQ(analytics->Count("Level_Completed"), 1);
  EXPECT_EQ(Time::timeScale(), 0.f);

  // Credited, once, when the screen goes away: home through the loading screen.
  const int coins = Core::Coins(), diamonds = Core::Diamonds(), d = success->diamonds();
  success->btn_Home->onClick.Invoke();
  ASSERT_GT(SecondsUntil([] { return Settled("MainMenu"); }), 0);
  EXPECT_EQ(Core::Coins(), coins + 4 * value);
  EXPECT_EQ(Core::Diamonds(), diamonds + d);
}

// Impacts spark with the catalogue's burst and a building's death raises a dust cloud, both
// through the shared effect pool.
TEST_F(LevelResultsTest, CityObjectsSparkAndBuildingsRaiseDust) {
  Play();
  Transform* building = buildings[0].get();
  struct Case {
    const char* what;
    const GameObject* effect;
    ParticleSprite sprite;
  } cases[] = {
      {"sparks", building->GetComponent<Effects>()->Effect.get(), ParticleSprite::Spark},
      {"dust", building->GetComponent<DamageManager>()->Effect.get(), ParticleSprite::Dust}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.effect, nullptr);
    GameObject* shown =
        EffectPool::Inst().Spawn(c.effect, building->position(), Quaternion::identity());
    ASSERT_NE(shown, nullptr);
    auto* ps = shown->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->sprite, c.sprite);
    Frames(2);
    EXPECT_GT(ps->particleCount(), 0) << "a burst at once";
    Seconds(2.1);
    EXPECT_FALSE(shown->activeSelf()) << "back in the pool, every particle faded";
  }
}

TEST_F(LevelResultsTest, ThePlayersDeathOpensTheFailScreenFourSecondsLater) {
  Play();
  Player* player = PlayerController::active();
  ASSERT_NE(player, nullptr);
  PlayerController::Inst()->UpdateHealth(0.f);
  EXPECT_EQ(Shown(), Panel::ID::None) << "the controls go at once";
  Seconds(3.9);
  EXPECT_EQ(Shown(), Panel::ID::None);
  Seconds(0.2);
  EXPECT_EQ(Shown(), Panel::ID::Fail);
  EXPECT_EQ(analytics->Count("Level_Failed"), 1);

  Tap("btn_FailRestart");
  ASSERT_GT(SecondsUntil([] { return Settled("Gameplay"); }), 0);
  EXPECT_EQ(analytics->Count("Level_Started"), 2) << "a fresh level";
}

}  // namespace
}  // namespace sc
