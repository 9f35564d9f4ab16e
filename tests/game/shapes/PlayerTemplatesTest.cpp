#include "content/templates/PlayerTemplates.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "game/core/Manager.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerFly.h"
#include "game/shapes/PlayerRobot.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PlayerTemplatesTest : public test::EngineFixture {};

TEST_F(PlayerTemplatesTest, TemplatesCopyTheirBodiesAndSwitchInTheScene) {
  content::RegisterPlayerTemplates();
  Manager* manager = content::BuildPlayerScene();
  ASSERT_EQ(manager->associations.size(), 5u);

  GameObject* full = Instantiate(Resources::LoadTemplate("Player/Controllers/0"));
  auto* controller = full->GetComponent<PlayerController>();
  ASSERT_EQ(controller->Shapes.size(), 5u);
  EXPECT_EQ(controller->Shapes[0]->controller.get(), controller);  // remapped into the copy
  controller->TransformTo(ShapeID::Fly, Vector3(0, 0, 0), Vector3::zero());
  ASSERT_NE(dynamic_cast<PlayerFly*>(PlayerController::active()), nullptr);
  EXPECT_EQ(PlayerController::active()->transform()->position(), Vector3(0, 3, 0));
  Seconds(0.2);
  EXPECT_TRUE(PlayerController::active()->gameObject()->activeSelf());

  Destroy(full);
  Frames(1);
  GameObject* noFlyer = Instantiate(Resources::LoadTemplate("Player/Controllers/1"));
  auto* second = noFlyer->GetComponent<PlayerController>();
  EXPECT_EQ(second->Shapes.size(), 4u);
  second->TransformTo(ShapeID::Fly, Vector3::zero(), Vector3::zero());
  Seconds(1.2);  // the robot's transformation animation is 0.8 s
  EXPECT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  EXPECT_TRUE(PlayerController::active()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sc
