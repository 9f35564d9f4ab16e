/*
 * Checks a camera's conversions between world, viewport and screen space, its aspect ratio, the
 * choice of main camera and frustum tests on bounds. Expected values come either from the camera's
 * own matrices or from simple trigonometry with a vertical field of view of 60 degrees. The screen
 * size is shared state that feeds the aspect and pixel results, so the fixture sets it before each
 * test and restores it afterwards. Tests that need easy numbers first move the camera to the
 * origin, looking along +Z.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Compares each axis separately, so a failure names the component that differs, and the test
// carries on.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetResolution(1280, 720);
    GameObject* go = GameObject::Create("cam");
    go->tag("MainCamera");
    cam = go->AddComponent<Camera>();
    // An off-centre position with pitch and yaw exposes swapped axes and wrong signs that a camera
    // at the origin would hide.
    cam->transform()->SetPositionAndRotation(Vector3(10, 2, -5), Quaternion::Euler(10, 30, 0));
  }
  void TearDown() override {
    // The size is static and outlives the test, so a test that changes it would otherwise affect
    // whatever runs next.
    Screen::SetResolution(1280, 720);
    EngineFixture::TearDown();
  }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, ViewportAndScreenPointsMatchTheProjectionMatrices) {
  // The rightmost matrix applies first: world to camera, then camera to clip space.
  const Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
  // The points are given in camera space with positive Z, so they lie in front of the camera
  // whatever its pose.
  const Vector3 points[] = {cam->transform()->TransformPoint(Vector3(0, 0, 10)),
                            cam->transform()->TransformPoint(Vector3(3, -1, 20)),
                            cam->transform()->TransformPoint(Vector3(-2, 4, 7.5f))};
  for (const Vector3& p : points) {
    const Vector3 ndc = clip.MultiplyPoint(p);
    const Vector3 v = cam->WorldToViewportPoint(p);
    // Normalised coordinates run from -1 to 1 and viewport coordinates from 0 to 1, hence the
    // halving and shift.
    EXPECT_NEAR(v.x, ndc.x * 0.5f + 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, ndc.y * 0.5f + 0.5f, 1e-4f);
    // Viewport Z is the distance along the camera's forward axis in world units, not the projected
    // depth. The inverse conversions below need it to recover the point.
    EXPECT_NEAR(v.z, cam->transform()->InverseTransformPoint(p).z, 1e-3f);
    const Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(s.x, v.x * 1280, 1e-2f);
    EXPECT_NEAR(s.y, v.y * 720, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint(s), p);
    ExpectNear(cam->ViewportToWorldPoint(v), p);
  }
}

TEST_F(CameraTest, CentreAndEdgesOfTheView) {
  cam->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  ExpectNear(cam->WorldToViewportPoint(Vector3(0, 0, 5)), Vector3(0.5f, 0.5f, 5));
  // The top edge at distance d is at height d * tan(fov / 2).
  const float top = 5 * std::tan(30 * Mathf::Deg2Rad);
  // Half of 60 degrees gives 5 * tan(30°) = 2.887, the height at which a point 5 units away
  // touches the top edge.
  ExpectNear(cam->WorldToViewportPoint(Vector3(0, top, 5)), Vector3(0.5f, 1.0f, 5));
  // The half width is the half height times the aspect, about 5.13, so this point lies on the left
  // edge.
  ExpectNear(cam->WorldToViewportPoint(Vector3(-top * 16 / 9.f, 0, 5)), Vector3(0, 0.5f, 5));
  EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-6f);

  const Ray centre = cam->ScreenPointToRay(Vector2(640, 360));
  ExpectNear(centre.direction, Vector3::forward());
  // Rays start on the near plane, not at the camera's position.
  ExpectNear(centre.origin, Vector3(0, 0, cam->nearClipPlane));
  const Ray corner = cam->ScreenPointToRay(Vector2(1280, 720));
  // Screen coordinates grow to the right and upwards, so the largest pixel position points to the
  // upper right.
  EXPECT_GT(corner.direction.x, 0);
  EXPECT_GT(corner.direction.y, 0);
}

TEST_F(CameraTest, ViewportRectAndScreenSizeSetTheAspect) {
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  // Half of the 1280 pixels belongs to this camera, and the aspect uses that 640 rather than the
  // full width.
  EXPECT_EQ(cam->pixelWidth(), 640);
  EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6f);
  // Zero and negative sizes are raised to 1, which keeps the aspect's divisor above zero.
  Screen::SetResolution(0, -4);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  Screen::SetResolution(1000, 1000);
  cam->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  // The left half of the rect is at screen x 500 and beyond.
  const Vector3 s = cam->WorldToScreenPoint(Vector3(0, 0, 4));
  // The view covers screen X from 500 to 1000, so a point straight ahead lands in its middle, at
  // 750.
  EXPECT_NEAR(s.x, 750, 1e-2f);
  cam->aspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // Resetting discards the fixed 2.0 and computes the aspect from the view again: 500 / 1000 =
  // 0.5.
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 0.5f, 1e-6f);
}

TEST_F(CameraTest, OrthographicKeepsSizeWithDistance) {
  cam->orthographic = true;
  cam->orthographicSize = 5;
  cam->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  // The orthographic size is half the view's height, so Y = 5 is the top edge at distance 1 and at
  // 100 alike.
  ExpectNear(cam->WorldToViewportPoint(Vector3(0, 5, 1)), Vector3(0.5f, 1, 1));
  ExpectNear(cam->WorldToViewportPoint(Vector3(0, 5, 100)), Vector3(0.5f, 1, 100));
  const Ray r = cam->ScreenPointToRay(Vector2(0, 0));
  // Orthographic rays are parallel, so even the corner pixel looks straight ahead.
  ExpectNear(r.direction, Vector3::forward());
  const Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
  EXPECT_NEAR(clip.MultiplyPoint(Vector3(0, 5, 50)).y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
  GameObject* other = GameObject::Create("other");
  Camera* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->enabled(false);
  // The remaining camera has no tag, so it is returned only as the fallback once the tagged one is
  // disabled.
  EXPECT_EQ(Camera::main(), second);
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->enabled(true);
  // The other camera's object is still inactive, so the list holds just the one enabled again.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, FrustumTestOfBoundsInAndOutOfView) {
  cam->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  cam->farClipPlane = 100;
  const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  // Planes face inwards: the centre of the view is on the positive side of all six.
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(Vector3(0, 0, 50)), 0);
  struct Case {
    const char* what;
    Bounds box;
    bool visible;
  } cases[] = {
      {"ahead", Bounds(Vector3(0, 0, 10), Vector3::one()), true},
      {"behind", Bounds(Vector3(0, 0, -10), Vector3::one()), false},
      {"beyond far", Bounds(Vector3(0, 0, 150), Vector3::one()), false},
      {"far off to the left", Bounds(Vector3(-60, 0, 10), Vector3::one()), false},
      {"above the top", Bounds(Vector3(0, 30, 10), Vector3::one()), false},
      {"straddles the left edge", Bounds(Vector3(-10.3f, 0, 10), Vector3(2, 2, 2)), true},
      {"crosses the far plane", Bounds(Vector3(0, 0, 100), Vector3(4, 4, 4)), true},
      {"encloses the camera", Bounds(Vector3::zero(), Vector3(50, 50, 50)), true},
      {"between eye and near plane", Bounds(Vector3(0, 0, 0.1f), Vector3(0.1f, 0.1f, 0.1f)), false},
  };
  // At distance 10 the view's half width is about 10.26, so the box centred at -10.3 has its
  // centre outside but must still count as visible. The box at 0.1 is ahead of the eye yet closer
  // than the near plane, so it must be rejected.
  for (const Case& c : cases)
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible) << c.what;

  // Turning the camera around swaps what it sees.
  cam->transform()->rotation(Quaternion::Euler(0, 180, 0));
  // The planes are a snapshot of the pose at the time of the call, so they have to be computed
  // again after the turn.
  const FrustumPlanes back = GeometryUtility::CalculateFrustumPlanes(*cam);
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(back, cases[1].box));
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(back, cases[0].box));
}

}  // namespace
}  // namespace sc
