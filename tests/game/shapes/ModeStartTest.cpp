// The level start of Career and Freeplay puts the player in: the controller of the current
// pack, switched to the mode's default shape at a spawn point or where it stands.
#include <gtest/gtest.h>

#include <memory>

#include "content/templates/PlayerTemplates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/core/Core.h"
#include "game/modes/Career.h"
#include "game/modes/Freeplay.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Every test starts with an empty in-memory store and the player templates registered, because the
// mode builds its controller from the current pack's template.
class ModeStartTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    content::RegisterPlayerTemplates();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
    // The time scale is global, and a failed ASSERT can leave the test while it is still 0, which
    // would freeze the tests that follow.
    Time::timeScale(1.f);
  }
};

TEST_F(ModeStartTest, TheModeCreatesThePacksControllerAndSpawnsItsDefaultShape) {
  struct Case {
    const char* name;
    bool career;
    int pack;
    bool randomSpawn;
    int spawnPoints;
    ShapeID defaultShape;
    ShapeID expected;  // the body in use
    int bodies;        // of the pack's controller
    Vector3 at;        // where the switch puts it
    float heading;
  };
  const Vector3 point{12, 0, -7};
  // A spawn point is used only when RandomSpawn is set and there is at least one; otherwise the
  // player starts at the origin with heading 0. One point at most keeps the random choice
  // predictable. Pack 0 has five bodies and pack 1 four, without Fly, so asking for Fly there ends
  // in Robot.
  const Case cases[] = {
      {"career at its one spawn point", true, 0, true, 1, ShapeID::Robot, ShapeID::Robot, 5, point,
       90},
      {"career in place", true, 0, false, 1, ShapeID::Robot, ShapeID::Robot, 5, Vector3::zero(), 0},
      {"career without spawn points", true, 0, true, 0, ShapeID::Robot, ShapeID::Robot, 5,
       Vector3::zero(), 0},
      {"career, the second pack", true, 1, false, 0, ShapeID::Car, ShapeID::Car, 4, Vector3::zero(),
       0},
      {"a shape the pack lacks", true, 1, false, 0, ShapeID::Fly, ShapeID::Robot, 4,
       Vector3::zero(), 0},
      {"freeplay in place", false, 0, true, 1, ShapeID::Dino, ShapeID::Dino, 5, Vector3::zero(), 0},
  };
  // Each case gets a reset engine and a new store, so no player or saved value carries over. The
  // templates are registered once in SetUp and have to outlive the reset.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    Core::CurrentPack(c.pack);
    Time::timeScale(0.f);  // as the loading screen leaves it
    GameObject* spawns = GameObject::Create("Spawns");
    for (int i = 0; i < c.spawnPoints; ++i) {
      Transform* p = GameObject::Create("Point", spawns->transform())->transform();
      p->position(point);
      p->eulerAngles(Vector3{0, 90, 0});
    }
    GameObject* go = GameObject::Create("Mode");
    // The object stays inactive while its fields are filled in, so the mode starts with the case's
    // settings and not with its defaults.
    go->SetActive(false);
    Mode* mode = nullptr;
    if (c.career) {
      auto* career = go->AddComponent<Career>();
      career->RandomSpawn = c.randomSpawn;
      career->playerSpawnPositions = spawns->transform();
      mode = career;
    } else {
      mode = go->AddComponent<Freeplay>();
    }
    mode->defaultPlayerState = c.defaultShape;
    // No controller may exist yet, or the later check could pass on one the mode did not create.
    ASSERT_EQ(PlayerController::Inst(), nullptr);

    go->SetActive(true);  // what the scene manager does with the chosen mode
    Frames(1);
    EXPECT_EQ(Mode::Inst(), mode);
    EXPECT_EQ(Time::timeScale(), 1.f);
    PlayerController* player = PlayerController::Inst();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(static_cast<int>(player->Shapes.size()), c.bodies);
    EXPECT_TRUE(Vector3::Distance(player->LastPos, c.at) < 1e-4f) << player->LastPos;
    EXPECT_NEAR(player->LastRot.y, c.heading, 1e-3f);
    // The target position and heading are known after the first frame, but the switch itself takes
    // time: 60 frames let it finish before the active body is read.
    Frames(60);
    ASSERT_NE(PlayerController::active(), nullptr);
    EXPECT_EQ(PlayerController::active()->shape(), c.expected);
  }
}

}  // namespace
}  // namespace sc
