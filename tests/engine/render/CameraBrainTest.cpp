/*
 * Checks how a brain chooses among virtual cameras and carries the real camera to the chosen one
 * by cut or blend. Tests create virtual cameras, change their priority or enabled state, then
 * advance frames so that the brain applies the choice to the camera's transform and field of view.
 * VirtualCamera::Live reflects a change at once, whereas the brain's active camera and the pose
 * are read after a frame. Creation order matters, because the newer of two equal priorities wins.
 */
#include <gtest/gtest.h>

#include "engine/animation/PlayableDirector.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class CameraBrainTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* go = GameObject::Create("Main Camera");
    go->tag("MainCamera");
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    // A blend of one second lets the elapsed seconds in the tests be read directly as the blend
    // fraction.
    brain->blendTime(1.0f);
  }

  VirtualCamera* MakeVcam(const char* name, Vector3 pos, int priority, float fov = 60) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(pos);
    auto* v = go->AddComponent<VirtualCamera>();
    // The component is already active when its priority is set, so the choice has to use the
    // current value rather than one stored at activation.
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
  }

  Vector3 CameraPos() const { return camera->transform()->position(); }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, LiveIsHighestPriorityThenMostRecentlyActivated) {
  VirtualCamera* low = MakeVcam("low", Vector3(0, 0, 0), 5);
  VirtualCamera* high = MakeVcam("high", Vector3(10, 0, 0), 20);
  // It shares priority 20 with the camera before it and wins by being activated later.
  VirtualCamera* tie = MakeVcam("tie", Vector3(20, 0, 0), 20);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
  EXPECT_FALSE(brain->IsBlending());  // the first camera shown is a cut
  EXPECT_EQ(CameraPos(), Vector3(20, 0, 0));

  high->Prioritize();
  EXPECT_EQ(VirtualCamera::Live(), high);
  high->enabled(false);
  EXPECT_EQ(VirtualCamera::Live(), tie);
  high->enabled(true);  // re-enabled: newest again
  EXPECT_EQ(VirtualCamera::Live(), high);
  // Deactivating the object must rule the camera out just as disabling the component does. With
  // the other one lowered to 1, priority 5 is the highest left.
  high->gameObject()->SetActive(false);
  tie->priority = 1;
  EXPECT_EQ(VirtualCamera::Live(), low);
}

TEST_F(CameraBrainTest, SwitchBlendsPositionRotationAndFieldOfViewWithEaseInOut) {
  VirtualCamera* a = MakeVcam("a", Vector3(0, 0, 0), 10, 40);
  Frames(1);
  VirtualCamera* b = MakeVcam("b", Vector3(10, 0, 0), 11, 80);
  b->transform()->rotation(Quaternion::Euler(0, 90, 0));
  Frames(1);  // the switch frame shows the outgoing pose
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(CameraPos(), Vector3(0, 0, 0));
  // Smoothstep is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125, and the 10 units of travel put
  // the camera at 1.5625.
  Frames(10, 0.025);  // 0.25 s: smoothstep(0.25) = 0.15625
  EXPECT_NEAR(CameraPos().x, 1.5625f, 1e-3f);
  Frames(10, 0.025);  // 0.5 s: half way
  EXPECT_NEAR(CameraPos().x, 5.0f, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0,
              0.1f);
  // These 0.6 s bring the total to 1.1 s, past the end despite rounding in the summed steps. The
  // final pose must then equal the target exactly.
  Frames(24, 0.025);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(CameraPos(), Vector3(10, 0, 0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
  (void)a;
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
  MakeVcam("a", Vector3(0, 0, 0), 10);
  Frames(1);
  // Set after the first camera has been shown, so the cut below comes from the zero blend time and
  // not from the first-camera rule.
  brain->blendTime(0);
  MakeVcam("b", Vector3(10, 0, 0), 11);
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(CameraPos(), Vector3(10, 0, 0));
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromTheBlendedPose) {
  MakeVcam("a", Vector3(0, 0, 0), 10);
  Frames(1);
  VirtualCamera* b = MakeVcam("b", Vector3(10, 0, 0), 11);
  Frames(1);
  Frames(20, 0.025);  // half way: x = 5
  const Vector3 mid = CameraPos();
  // With b out, a is the only candidate again, and the new blend must start from the pose on
  // screen instead of from b's, which would jump to 10.
  b->enabled(false);  // back to a
  Frames(1, 0.025);
  EXPECT_NEAR(CameraPos().x, mid.x, 1e-4f);  // no jump
  Frames(20, 0.025);
  // The return takes a full blend time of its own: half a second in, the camera is half way from 5
  // to 0, at 2.5.
  EXPECT_NEAR(CameraPos().x, mid.x * 0.5f, 1e-3f);
  Frames(30, 0.025);
  EXPECT_EQ(CameraPos(), Vector3(0, 0, 0));
}

TEST_F(CameraBrainTest, FollowAndLookAtTargetsDriveThePose) {
  GameObject* player = GameObject::Create("player");
  player->transform()->SetPositionAndRotation(Vector3(5, 0, 5), Quaternion::Euler(0, 90, 0));
  VirtualCamera* v = MakeVcam("follow", Vector3::zero(), 10);
  v->follow = player->transform();
  v->lookAt = player->transform();
  // The player's yaw of 90 degrees turns the offset (0, 2, -4) into (-4, 2, 0), which added to (5,
  // 0, 5) gives (1, 2, 5).
  v->followOffset = Vector3(0, 2, -4);
  Frames(1);
  // Local space: behind the player's back, which faces +X.
  EXPECT_EQ(CameraPos(), Vector3(1, 2, 5));
  EXPECT_EQ(v->transform()->position(), Vector3(1, 2, 5));
  const Vector3 fwd = camera->transform()->forward();
  // The direction from the camera at (1, 2, 5) to the player at (5, 0, 5) is (4, -2, 0).
  EXPECT_NEAR(Vector3::Angle(fwd, Vector3(4, -2, 0)), 0, 0.1f);
  player->transform()->position(Vector3(5, 0, 15));
  Frames(1);
  EXPECT_EQ(CameraPos(), Vector3(1, 2, 15));

  v->bindingMode = BindingMode::WorldSpace;
  Frames(1);
  // In world space the offset is added unrotated: (5, 0, 15) plus (0, 2, -4) gives (5, 2, 11).
  EXPECT_EQ(CameraPos(), Vector3(5, 2, 11));
}

TEST_F(CameraBrainTest, BlendUsesUnscaledTimeWhenAsked) {
  MakeVcam("a", Vector3(0, 0, 0), 10);
  Frames(1);
  Time::timeScale(0);
  MakeVcam("b", Vector3(10, 0, 0), 11);
  // These frames amount to 1.5 s of unscaled time, enough to finish the blend if it ignored the
  // time scale.
  Frames(30, 0.05);
  EXPECT_EQ(CameraPos(), Vector3(0, 0, 0));  // frozen with the game
  brain->ignoreTimeScale = true;
  Frames(30, 0.05);
  EXPECT_EQ(CameraPos(), Vector3(10, 0, 0));
}

TEST_F(CameraBrainTest, TimelineCameraTrackShowsAVirtualCameraAboveEveryPriority) {
  MakeVcam("gameplay", Vector3(0, 0, 0), 100);
  VirtualCamera* shot = MakeVcam("shot", Vector3(0, 50, 0), 0);
  // Disabled and at priority 0, this camera cannot win by the ordinary rule, so its appearance
  // must come from the timeline.
  shot->enabled(false);
  brain->blendTime(0);
  GameObject* cut = GameObject::Create("cutscene");
  auto* director = cut->AddComponent<PlayableDirector>();
  director->playableAsset.duration = 2;
  director->playableAsset.AddCameraClip(0.5f, 1.5f, shot);
  director->Play();
  Frames(10, 0.1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), shot);
  EXPECT_EQ(CameraPos(), Vector3(0, 50, 0));
  // Another second reaches the end of the two-second timeline. The brain returns to the gameplay
  // camera, and the shot must be left disabled, as it was before playing.
  Frames(10, 0.1);
  EXPECT_NE(brain->ActiveVirtualCamera(), shot);
  EXPECT_FALSE(shot->enabled());
  EXPECT_FALSE(shot->shownByTimeline());
  EXPECT_EQ(CameraPos(), Vector3(0, 0, 0));
}

TEST_F(CameraBrainTest, NoVirtualCameraLeavesTheCameraAlone) {
  camera->transform()->position(Vector3(3, 3, 3));
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(CameraPos(), Vector3(3, 3, 3));
}

}  // namespace
}  // namespace sc
