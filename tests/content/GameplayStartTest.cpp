// The start of a gameplay level, headless: what the camera shows while the mode brings in the
// first body and the camera brain hands over to its rig.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class GameplayStartTest : public test::EngineFixture {};

// A camera down at the ground sees the whole arena edge-on, which stalls a software rasteriser;
// one facing away shows no robot.
TEST_F(GameplayStartTest, TheCameraWatchesTheRobotFromAboveTheGroundThroughTheHandOver) {
  content::RegisterAll();
  content::InstallStartupHooks();
  ASSERT_NE(SceneManager::LoadSceneAsync("Gameplay"), nullptr);
  int watched = 0;
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1, 1.0 / 60);
    Player* robot = PlayerController::active();
    Camera* camera = Camera::main();
    if (!robot || !camera) continue;
    SCOPED_TRACE(frame);
    const Transform* eye = camera->transform();
    const Vector3 body = robot->transform()->position();
    ASSERT_GT(eye->position().y, body.y + 1.f);
    const Vector3 toBody = (body + Vector3::up() - eye->position()).normalized();
    ASSERT_GT(Vector3::Dot(eye->forward(), toBody), 0.8f);
    ++watched;
  }
  EXPECT_GT(watched, 200);
}

}  // namespace
}  // namespace sc
