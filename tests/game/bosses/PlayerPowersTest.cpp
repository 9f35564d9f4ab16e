// The player's robot as its template builds it performs the powers through its own clips: the
// power's animator state switches the matching component on at its start event and off at its
// end event, and the multi-tornado state spawns a cluster ahead of the robot.
#include <gtest/gtest.h>

#include <memory>

#include "content/templates/PlayerTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/combat/Powers.h"
#include "game/core/Core.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PlayerPowersTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    content::RegisterPlayerTemplates();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }
};

TEST_F(PlayerPowersTest, TheRobotsPowerClipsSwitchItsPowersBetweenTheirEvents) {
  Core::LoadController();
  PlayerController* player = PlayerController::Inst();
  ASSERT_NE(player, nullptr);
  player->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(60);
  auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
  ASSERT_NE(robot, nullptr);
  auto* handler = robot->GetComponent<PowersHandler>();
  ASSERT_NE(handler, nullptr);
  ASSERT_TRUE(handler->kick && handler->pick && handler->tornado && handler->multiTornado);
  Animator* anim = robot->anim.get();
  ASSERT_NE(anim, nullptr);

  struct Case {
    Power::Type power;
    Behaviour* component;
  };
  for (const Case& c :
       {Case{Power::Type::Kick, handler->kick.get()}, Case{Power::Type::Throw, handler->pick.get()},
        Case{Power::Type::Tornado, handler->tornado.get()}}) {
    SCOPED_TRACE(Power::Name(c.power));
    robot->Superpower(c.power);
    bool on = false;
    for (int i = 0; i < 60 && !on; ++i) {
      Frames(1);
      on = c.component->enabled();
    }
    EXPECT_TRUE(on) << "switched on by the clip's start event";
    Frames(120);
    EXPECT_FALSE(c.component->enabled()) << "and off by its end event";
  }
  robot->Superpower(Power::Type::MultiTornado);
  Frames(90);
  ASSERT_NE(handler->lastCluster(), nullptr);
  EXPECT_EQ(handler->lastCluster()->GetComponent<MultiTornado>()->tornadoes[0]->owner.get(),
            robot->GetComponent<Collider>());
}

}  // namespace
}  // namespace sc
