// The touch kit through the scripted source, the same path a finger takes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TrackPad.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

class JoystickTest : public test::UiFixture {};

TEST_F(JoystickTest, DragFromThePressPointWritesClampedAxes) {
  Joystick* stick = BoxWith<Joystick>("stick", canvasObject, {200, 200}, {300, 300});
  stick->radius = 100;
  GameObject* knob = Box("knob", stick->gameObject(), {150, 150}, {60, 60});
  stick->knob = knob->GetComponent<RectTransform>();
  struct Case {
    Vector2 to;
    Vector2 expected;
  };
  // Offsets are measured from the press point (180, 180), not the stick's centre, and divided by
  // the radius of 100. The last row moves (300, 400), a length of 500, and is cut back to length 1
  // along the same direction, giving (0.6, 0.8). Clamping each axis separately would give (1, 1).
  const Case cases[] = {{{230, 180}, {0.5f, 0.f}},
                        {{180, 100}, {0.f, -0.8f}},
                        {{480, 180}, {1.f, 0.f}},  // beyond the radius
                        {{180 + 300, 180 + 400}, {0.6f, 0.8f}}};
  input->Press(1, {180, 180});
  for (const Case& c : cases) {
    input->Drag(1, c.to);
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected.x, 1e-5f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected.y, 1e-5f) << c.to.x << "," << c.to.y;
  }
  // The knob follows the clamped offset: its rest position (150, 150) plus 100 times (0.6, 0.8).
  EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition(), Vector2(210, 230));
  input->Release(1);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition(), Vector2(150, 150));
}

TEST_F(JoystickTest, CanvasScaleAndLostPointerAreHandled) {
  Canvas::screenSize({2560, 1440});  // two pixels per canvas unit
  Joystick* stick = BoxWith<Joystick>("stick", canvasObject, {200, 200}, {300, 300});
  stick->horizontalAxis = "MoveX";
  stick->verticalAxis = "MoveY";
  stick->radius = 50;
  // Pointer positions are pixels, so the stick's centre at (200, 200) canvas units is pressed at
  // (400, 400).
  input->Press(1, {400, 400});
  // 50 pixels are 25 canvas units, half of the radius of 50.
  input->Drag(1, {450, 400});  // 25 canvas units
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("MoveX"), 0.5f);
  // A second finger on the stick does not take it over.
  input->Press(2, {420, 420});
  input->Drag(2, {300, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("MoveX"), 0.5f);
  // A cancelled pointer has to let go just as a release does, or the axis would stay at 0.5.
  input->Cancel(1);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("MoveX"), 0.f);
  EXPECT_FALSE(stick->isHeld());
}

TEST_F(JoystickTest, DisablingWhileHeldReleasesTheAxes) {
  Joystick* stick = BoxWith<Joystick>("stick", canvasObject, {200, 200}, {300, 300});
  input->Press(1, {200, 200});
  input->Drag(1, {200, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
  // Pointer 1 is still down, so deactivation alone has to bring the axis back to zero.
  stick->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

class TouchButtonTest : public test::UiFixture {};

TEST_F(TouchButtonTest, HoldsItsAxisWhilePressed) {
  // Keeps its default axis, which the checks below read as "Fire1".
  auto* fire = BoxWith<TouchButton>("fire", canvasObject, {1100, 100}, {120, 120});
  auto* n = BoxWith<TouchButton>("n", canvasObject, {900, 100}, {120, 120});
  n->axisName = "n";
  Frames(1);
  // Two pointers hold two buttons at once, so that letting go of one can be shown to leave the
  // other pressed.
  input->Press(1, {1100, 100});
  input->Press(2, {900, 100});
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("n"), 1.f);
  // The down edge lasts a single frame, while the held state goes on until the release.
  Frames(3);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  input->Release(1);
  Frames(1);
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.f);
  EXPECT_TRUE(Input::GetButton("n"));
  EXPECT_FALSE(fire->isPressed());
  EXPECT_TRUE(n->isPressed());
  input->Cancel(2);
  Frames(1);
  EXPECT_FALSE(Input::GetButton("n"));
}

TEST_F(TouchButtonTest, TapBetweenFramesIsSeenForOneFrame) {
  BoxWith<TouchButton>("fire2", canvasObject, {1100, 100}, {120, 120})->axisName = "Fire2";
  Frames(1);
  // Press and release both happen before the next frame. The button must keep the press until a
  // frame has seen it, otherwise a quick tap would be lost.
  input->Tap({1100, 100});
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Fire2"));
}

TEST_F(TouchButtonTest, ScriptedHoldAndAButtonShareTheAxis) {
  BoxWith<TouchButton>("fire", canvasObject, {1100, 100}, {120, 120});
  // Two holders now share one axis. The end of the tap removes only the button's share, so the
  // axis drops once the script lets go as well.
  input->HoldButton("Fire1");
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  input->Tap({1100, 100});
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Fire1"));  // the scripted hold still holds it
  input->ReleaseButton("Fire1");
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

class TrackPadTest : public test::UiFixture {};

TEST_F(TrackPadTest, FrameMovementIsTheFrameValueThenZero) {
  auto* pad = BoxWith<TrackPad>("pad", canvasObject, {900, 400}, {700, 600});
  pad->sensitivity = 0.5f;
  input->Press(1, {900, 400});
  // The two moves total (20, -10) pixels, and a sensitivity of 0.5 makes that (10, -5).
  input->Drag(1, {920, 390}, 2);  // two moves before one frame add up
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -5.f);
  // The axis reports movement since the last frame rather than distance from the press point, so a
  // resting finger reads zero.
  Frames(1);  // held still
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
  // Measured from the last position, 920 to 910 is -10, which becomes -5.
  input->Drag(1, {910, 390});
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -5.f);
  input->Release(1);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

}  // namespace
}  // namespace sc
