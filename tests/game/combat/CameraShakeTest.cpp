// The shared camera shake: offsets around the live virtual camera's rest position for the
// shake's duration, then back at rest and disabled.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "game/combat/CameraShake.h"
#include "game/core/Settings.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Drives the shared shake through its static call and watches the local position of a virtual
// camera. SetUp builds a main camera with a brain, a camera on an offset rig and one shake, then
// runs a frame so that the brain has a live camera to offer. Offset measures the distance from
// rest, and ShakeOut records it frame by frame until it is zero, so the number of offsets gives
// the length of a shake. One test also reads the vibrations sent to the platform.
class CameraShakeTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* main = GameObject::Create("Main Camera");
    main->tag("MainCamera");
    main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    GameObject* rig = GameObject::Create("Rig");
    // Away from the origin, so the camera's local and world positions differ and a shake that
    // mixed them up would not return to rest.
    rig->transform()->position({10.f, 0.f, 0.f});
    vcam = GameObject::Create("Follow camera", rig->transform())->AddComponent<VirtualCamera>();
    vcam->transform()->localPosition(rest);
    shake = GameObject::Create("Shake")->AddComponent<CameraShake>();
    Frames(1);  // the brain picks its live camera
  }

  Vector3 Offset() const { return vcam->transform()->localPosition() - rest; }

  // Frames until the camera is back at rest; the offsets seen on the way.
  std::vector<Vector3> ShakeOut(int maxFrames = 100) {
    std::vector<Vector3> seen;
    // The offset is recorded before the frame is stepped, so the one already shown at the call
    // counts as the first. The frame limit keeps a shake that never ends from hanging the test.
    for (int i = 0; i < maxFrames && Offset() != Vector3::zero(); ++i) {
      seen.push_back(Offset());
      Frames(1);
    }
    return seen;
  }

  const Vector3 rest{0.f, 2.f, -6.f};
  VirtualCamera* vcam = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, OffsetsStayWithinTheAmountAndEndAtRest) {
  CameraShake::Shake(0.2f);
  EXPECT_TRUE(shake->enabled());
  const std::vector<Vector3> offsets = ShakeOut();
  EXPECT_EQ(offsets.size(), 10u) << "0.2 s at 50 offsets a second";
  for (const Vector3& o : offsets) {
    EXPECT_GT(o.magnitude(), 0.f);
    EXPECT_LE(o.magnitude(), 0.7f + 1e-5f);
  }
  EXPECT_EQ(Offset(), Vector3::zero());
  EXPECT_FALSE(shake->shaking());
  EXPECT_FALSE(shake->enabled());
  Frames(5);
  EXPECT_EQ(Offset(), Vector3::zero());
}

TEST_F(CameraShakeTest, ThePlayersStrengthScalesTheShakeAndZeroTurnsItOff) {
  KeyValueStore::SetCurrent(nullptr);
  struct Case {
    // Strength changes the size and not the length: 0.5 and 0.25 both give 10 offsets, held within
    // 0.35 and 0.175. Zero gives no offset at all.
    float strength;
    size_t offsets;
  } cases[] = {{0.5f, 10}, {0.25f, 10}, {0.f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    Settings::CameraShake(c.strength);
    CameraShake::Shake(0.2f);
    const std::vector<Vector3> offsets = ShakeOut();
    EXPECT_EQ(offsets.size(), c.offsets);
    for (const Vector3& o : offsets) EXPECT_LE(o.magnitude(), 0.7f * c.strength + 1e-5f);
    EXPECT_EQ(Offset(), Vector3::zero());
    EXPECT_FALSE(shake->enabled());
  }
  KeyValueStore::SetCurrent(nullptr);
}

TEST_F(CameraShakeTest, HitsAndExplosionsBuzzButFootstepsAndAVibrationOffDoNot) {
  KeyValueStore::SetCurrent(nullptr);
  Platform::Reset();
  // A cast to a reference throws if the backend is of another type, so the test cannot go on with
  // a wrong recorder.
  auto& recorder = dynamic_cast<RecordingPlatformBackend&>(Platform::backend());
  CameraShake::Shake(0.025f);  // a dinosaur's step
  EXPECT_TRUE(recorder.vibrations().empty());
  CameraShake::Shake(0.2f);  // a strike
  ASSERT_EQ(recorder.vibrations().size(), 1u);
  EXPECT_FLOAT_EQ(recorder.vibrations()[0].seconds, 0.2f);
  // The buzz follows the shake's length only up to a cap: 0.2 s passes unchanged, while 3 s comes
  // out as at most 0.4 s.
  CameraShake::Shake(3.f);  // a boss's long quake buzzes briefly
  ASSERT_EQ(recorder.vibrations().size(), 2u);
  EXPECT_LE(recorder.vibrations()[1].seconds, 0.4f);
  // The two settings are independent: strength zero stills the camera but the count still rises to
  // 3, and only switching vibration off stops it there.
  Settings::CameraShake(0.f);
  CameraShake::Shake(0.2f);
  EXPECT_EQ(recorder.vibrations().size(), 3u) << "a still camera still buzzes";
  Settings::Vibration(false);
  CameraShake::Shake(0.2f);
  EXPECT_EQ(recorder.vibrations().size(), 3u);
  KeyValueStore::SetCurrent(nullptr);
  Platform::Reset();
}

TEST_F(CameraShakeTest, ShakeOfNothingRestoresAtOnceAndDisables) {
  // No frame is run before the checks, so the call itself has to restore the camera and disable
  // the shake.
  CameraShake::Shake(0.f);
  EXPECT_EQ(Offset(), Vector3::zero());
  EXPECT_FALSE(shake->enabled());
}

TEST_F(CameraShakeTest, ShakeDuringAShakeProlongsItAndStillEndsAtRest) {
  CameraShake::Shake(0.2f);
  Frames(5);
  // The call shows the first offset itself, so five frames later six steps of 0.02 s are spent:
  // 0.2 - 0.12 = 0.08.
  EXPECT_NEAR(shake->remaining(), 0.08f, 1e-4f);
  CameraShake::Shake(0.2f);
  EXPECT_NEAR(shake->remaining(), 0.2f, 1e-4f);
  CameraShake::Shake(0.05f);  // shorter than what is left: no change
  EXPECT_NEAR(shake->remaining(), 0.2f, 1e-4f);
  const std::vector<Vector3> offsets = ShakeOut();
  EXPECT_EQ(offsets.size(), 11u) << "the offset shown now, then 0.2 s more";
  EXPECT_EQ(Offset(), Vector3::zero()) << "the first rest position is the one restored";
  EXPECT_FALSE(shake->enabled());
}

TEST_F(CameraShakeTest, NothingHappensWithoutAnInstanceOrALiveCamera) {
  vcam->enabled(false);
  // The brain needs a frame to notice that its only camera is off.
  Frames(1);
  CameraShake::Shake(0.2f);
  Frames(3);
  EXPECT_EQ(Offset(), Vector3::zero());
  EXPECT_FALSE(shake->shaking());

  vcam->enabled(true);
  // Now the opposite case: the camera is live again but no shake exists, and the static call must
  // cope with that.
  DestroyImmediate(shake->gameObject());
  Frames(1);
  CameraShake::Shake(0.2f);
  Frames(3);
  EXPECT_EQ(Offset(), Vector3::zero());
}

TEST_F(CameraShakeTest, HidingTheShakeMidwayLeavesTheCameraAtRest) {
  CameraShake::Shake(1.f);
  Frames(3);
  ASSERT_NE(Offset(), Vector3::zero());
  // Hiding stops the updates that would have ended the shake, so the camera has to be restored
  // during this very call; no frame follows before the check.
  shake->gameObject()->SetActive(false);
  EXPECT_EQ(Offset(), Vector3::zero());
  shake->gameObject()->SetActive(true);
  // The new shake runs its own 0.1 s, five offsets, and nothing is left over from the interrupted
  // second.
  CameraShake::Shake(0.1f);
  EXPECT_EQ(ShakeOut().size(), 5u);
}

}  // namespace
}  // namespace sc
