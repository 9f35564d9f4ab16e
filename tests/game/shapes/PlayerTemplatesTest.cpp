#include "content/templates/PlayerTemplates.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Manager.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerDino.h"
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

// The effects the bodies spawn. A one-shot effect is destroyed 2 s after it is spawned, so its
// last particle must have faded by then (else it vanishes mid-air); the breath lasts as long
// as the dino breathes. None is the plain white disc.
TEST_F(PlayerTemplatesTest, EffectsShowSoftSpritesAndBurnOutBeforeTheyAreRemoved) {
  content::RegisterPlayerTemplates();
  struct Case {
    const char* path;
    bool lasting;
  };
  const Case cases[] = {{"Effects/TransformPuff", false},
                        {"Effects/PoisonCloud", false},
                        {"Effects/Swirl", false},
                        {"Effects/FireBreath", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* effect = Instantiate(Resources::LoadTemplate(c.path));
    ASSERT_NE(effect, nullptr);
    std::vector<ParticleSystem*> systems = effect->GetComponentsInChildren<ParticleSystem>();
    ASSERT_FALSE(systems.empty());
    bool soft = false;
    for (ParticleSystem* ps : systems) soft = soft || ps->sprite != ParticleSprite::Round;
    EXPECT_TRUE(soft);
    Frames(5);
    int alive = 0;
    for (ParticleSystem* ps : systems) alive += ps->particleCount();
    EXPECT_GT(alive, 0) << "shows at once";
    Seconds(1.95);
    alive = 0;
    for (ParticleSystem* ps : systems) alive += ps->particleCount();
    if (c.lasting) {
      EXPECT_GT(alive, 0) << "still burning";
      EXPECT_TRUE(systems[0]->additive()) << "flame adds light";
    } else {
      EXPECT_EQ(alive, 0) << "faded before its removal";
    }
    Destroy(effect);
    Frames(1);
  }
}

// The breath leaves the mouth forwards, where the dino looks, whatever way its head bone's own
// axes point: both the flame and the hit test go along the mouth's forward.
TEST_F(PlayerTemplatesTest, TheDinosMouthBreathesForwards) {
  content::RegisterPlayerTemplates();
  GameObject* player = Instantiate(Resources::LoadTemplate("Player/Controllers/0"));
  PlayerDino* dino = player->GetComponentInChildren<PlayerDino>(true);
  ASSERT_NE(dino, nullptr);
  ASSERT_TRUE(dino->firePoint);
  const Vector3 body = dino->transform()->forward();
  const Vector3 mouth = dino->firePoint->forward();
  EXPECT_GT(Vector3::Dot(body, mouth), 0.9f) << mouth;
}

}  // namespace
}  // namespace sc
