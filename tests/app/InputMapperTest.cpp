/*
 * Feeds hand-made SDL events to an InputMapper and reads the results back from Input, Navigation
 * and a menu's click list. Axes and buttons are read after Frames has run, whereas pointers and
 * menu focus are checked right after the event. A second fixture adds a small menu for focus
 * tests, and a third attaches a virtual controller to test plugging in and out. Input and
 * Navigation are global state, so the fixtures and some loops reset them to keep cases apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/InputMapper.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

// The window is 640 x 360 points drawn on 1280 x 720 pixels, as on a high-density screen.
constexpr int kW = 640, kH = 360, kDW = 1280, kDH = 720;

// Base for the mapper tests: each helper builds one zeroed SDL event, fills in the fields that
// matter and sends it through Send with the fixed window and drawable sizes.
class InputMapperTest : public test::EngineFixture {
 protected:
  // What an earlier test's mapper held and let go of would otherwise still show in this
  // test's first frame.
  void SetUp() override {
    EngineFixture::SetUp();
    Input::ResetState();
  }
  InputMapper::Action Send(const SDL_Event& e) { return mapper_.Handle(e, kW, kH, kDW, kDH); }
  // The event's repeat field stays 0, so each call with `down` set counts as a fresh press and not
  // as auto-repeat.
  void Key(SDL_Scancode key, bool down, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.keysym.mod = mod;
    Send(e);
  }
  // Positions are fractions of the window from its top left corner, as SDL reports fingers, not
  // pixels.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  // Takes SDL's raw range, where 32767 is fully right or down and a stick pushed up is negative.
  void PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    Send(e);
  }
  void PadButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    Send(e);
  }
  InputMapper mapper_;
};

TEST_F(InputMapperTest, KeysHoldTheNamedAxesAndButtons) {
  struct Case {
    SDL_Scancode key;
    const char* axis;
    float value;
  } cases[] = {
      {SDL_SCANCODE_W, "Vertical", 1},    {SDL_SCANCODE_DOWN, "Vertical", -1},
      {SDL_SCANCODE_A, "Horizontal", -1}, {SDL_SCANCODE_RIGHT, "Horizontal", 1},
      {SDL_SCANCODE_SPACE, "Fire1", 1},   {SDL_SCANCODE_LSHIFT, "Fire2", 1},
      {SDL_SCANCODE_N, "n", 1},           {SDL_SCANCODE_M, "m", 1},
      {SDL_SCANCODE_P, "Pause", 1},       {SDL_SCANCODE_ESCAPE, "Back", 1},
      {SDL_SCANCODE_E, "Mouse X", 1},
  };
  for (const Case& c : cases) {
    Key(c.key, true);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.value) << c.axis;
    // Letting go within the same turn keeps this key from adding to the next case, as several
    // cases share an axis.
    Key(c.key, false);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), 0) << c.axis << " after release";
  }
}

TEST_F(InputMapperTest, OpposingKeysCancelAndATapBetweenFramesStillCounts) {
  Key(SDL_SCANCODE_W, true);
  Frames(1);
  // W is still held, so Vertical is 1 - 1 = 0. Releasing S alone must bring back 1 without a new
  // press of W.
  Key(SDL_SCANCODE_S, true);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  Key(SDL_SCANCODE_S, false);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);

  // Both events arrive before any frame runs. The press must still show for one frame and be gone
  // in the next.
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_SPACE, false);
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Fire1")) << "a press shorter than a frame is not lost";
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputMapperTest, FingersBecomePointersWithSmallStableIds) {
  Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.9f);  // joystick thumb, bottom left
  Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.9f);  // fire button, bottom right
  EXPECT_EQ(mapper_.PointerIdOfFinger(1001), 0);
  EXPECT_EQ(mapper_.PointerIdOfFinger(1002), 1);
  EXPECT_TRUE(Input::IsPointerDown(0));
  EXPECT_TRUE(Input::IsPointerDown(1));
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  // The order of the touches is not relied on; the one with id 0 is picked by its id.
  Touch first = Input::GetTouch(0).fingerId == 0 ? Input::GetTouch(0) : Input::GetTouch(1);
  // Normalised finger coordinates (top left) become drawable pixels (bottom left).
  EXPECT_NEAR(first.position.x, 128, 0.01f);
  // Across, 0.1 x 1280 = 128. Up, the y axis is flipped: (1 - 0.9) x 720 = 72.
  EXPECT_NEAR(first.position.y, 72, 0.01f);

  Finger(SDL_FINGERUP, 1001, 0.1f, 0.9f);
  EXPECT_FALSE(Input::IsPointerDown(0));
  EXPECT_TRUE(Input::IsPointerDown(1));
  // Id 0 is free again while finger 1002 still holds 1, so the new finger gets 0.
  Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f);
  EXPECT_EQ(mapper_.PointerIdOfFinger(1003), 0) << "a freed id is reused, as on a phone";
  Finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f);  // a finger never seen going down is ignored
  // The answer -2 means that no pointer belongs to this finger.
  EXPECT_EQ(mapper_.PointerIdOfFinger(4242), -2);
}

TEST_F(InputMapperTest, TheLeftMouseButtonIsOneMoreTouch) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 60;
  Send(down);
  EXPECT_TRUE(Input::IsPointerDown(Input::kMousePointerId));
  // The mouse comes in window points: (100, 60) doubles to (200, 120) in pixels, and flipping y
  // gives 720 - 120 = 600.
  EXPECT_EQ(Input::mousePosition(), (Vector2{200, 600}));

  // SDL marks mouse events made from touches with this id. Fingers already arrive as events of
  // their own, so the mapper must ignore the copy, and this release must not end the real button's
  // press.
  SDL_Event synthetic = down;  // what a touch screen's emulated mouse sends
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.type = SDL_MOUSEBUTTONUP;
  Send(synthetic);
  EXPECT_TRUE(Input::IsPointerDown(Input::kMousePointerId));

  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  Send(up);
  EXPECT_FALSE(Input::IsPointerDown(Input::kMousePointerId));
}

TEST_F(InputMapperTest, GamepadSticksHaveADeadZoneAndButtonsMapLikeKeys) {
  // SDL's stick y grows downwards, so the full negative value has to come out as Vertical +1.
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
  // About 0.09 of the full range, which must read as exactly 0.
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000);    // resting, inside the dead zone
  PadButton(SDL_CONTROLLER_BUTTON_X, true);
  Frames(1);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-4f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_TRUE(Input::GetButton("n"));

  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  PadButton(SDL_CONTROLLER_BUTTON_X, false);
  // The trigger is an axis in SDL, but once pulled it has to act as the Fire1 button.
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_FALSE(Input::GetButton("n"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfEverything) {
  Key(SDL_SCANCODE_W, true);
  PadButton(SDL_CONTROLLER_BUTTON_A, true);
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  // One key, one pad button and one finger are held, so each kind of input has to be let go by
  // this single call.
  mapper_.ReleaseAll();
  Frames(2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::IsPointerDown(0));
  // The key was already let go above, so its release must not be counted a second time and pull
  // the axis below 0.
  Key(SDL_SCANCODE_W, false);  // the release that arrives later changes nothing
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputMapperTest, AppKeysAreActionsNotAxes) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F1;
  EXPECT_EQ(Send(e), InputMapper::Action::ToggleHelp);
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  EXPECT_EQ(Send(e), InputMapper::Action::ToggleFullscreen);
  e.key.keysym.scancode = SDL_SCANCODE_Q;
  // Q is sent with Ctrl held, and that combination is what asks to quit.
  e.key.keysym.mod = KMOD_LCTRL;
  EXPECT_EQ(Send(e), InputMapper::Action::Quit);
  std::vector<std::string> lines = mapper_.mappingLines();
  // Looks for the text anywhere in a line, so the exact wording of the help lines may change
  // around it.
  auto mentions = [&](const std::string& what) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  for (const char* what : {"button Fire1", "button Fire2", "button n", "button m", "button Pause",
                           "button Back", "camera", "touch", "pad A", "F1"})
    EXPECT_TRUE(mentions(what)) << what;
}

// A menu with two buttons side by side on a 1280 x 720 canvas (the drawable size).
class InputMapperNavigationTest : public InputMapperTest {
 protected:
  // Sets the screen size to the drawable's pixels before the canvas is made, so that the menu and
  // the mapped pointers use the same units.
  void SetUp() override {
    InputMapperTest::SetUp();
    Canvas::screenSize(Vector2{kDW, kDH});
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<RectTransform>();
    canvas_->AddComponent<Canvas>();
    Add("left", {400, 360});
    Add("right", {880, 360});
  }
  // The listener keeps the `name` pointer, not a copy of the text, so pass a string literal or
  // something that outlives the button.
  GameObject* Add(const char* name, Vector2 centre) {
    GameObject* obj = GameObject::Create(name, canvas_->transform());
    obj->AddComponent<RectTransform>()->SetAnchored({0, 0}, centre, {200, 80});
    obj->AddComponent<Image>();
    obj->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
    return obj;
  }
  // Gives "none" when nothing has the focus, so tests can compare plain strings.
  static std::string Focused() {
    Selectable* s = Navigation::focused();
    return s ? s->gameObject()->name() : "none";
  }
  GameObject* canvas_ = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(InputMapperNavigationTest, ArrowsTheDpadAndTheStickMoveTheFocusAndEnterOrAPressIt) {
  // Each way of steering is a pair of functions, so the same checks run for the keyboard, the
  // d-pad and the stick.
  struct Case {
    const char* what;
    std::function<void()> right;
    std::function<void()> submit;
  } cases[] = {
      {"keyboard",
       [this] {
         Key(SDL_SCANCODE_RIGHT, true);
         Key(SDL_SCANCODE_RIGHT, false);
       },
       [this] {
         Key(SDL_SCANCODE_RETURN, true);
         Key(SDL_SCANCODE_RETURN, false);
       }},
      {"d-pad",
       [this] {
         PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
       },
       [this] {
         PadButton(SDL_CONTROLLER_BUTTON_A, true);
         PadButton(SDL_CONTROLLER_BUTTON_A, false);
       }},
      {"stick",
       [this] {
         PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
         PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);  // still pushed: no second move
         // Back to the middle, so that the next call of `right` counts as a new push.
         PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
       },
       [this] {
         Key(SDL_SCANCODE_KP_ENTER, true);
         Key(SDL_SCANCODE_KP_ENTER, false);
       }},
  };
  for (const Case& c : cases) {
    // Clears the focus left by the previous device. Without this the first press would move the
    // focus instead of showing it.
    Navigation::Reset();
    clicks.clear();
    c.right();
    // No frame is run in this loop: the focus moves while the event is being handled.
    EXPECT_EQ(Focused(), "left") << c.what << ": the first press shows the focus";
    c.right();
    EXPECT_EQ(Focused(), "right") << c.what;
    c.submit();
    // Comparing the whole list also catches a second click from the release.
    EXPECT_EQ(clicks, std::vector<std::string>{"right"}) << c.what;
  }
}

TEST_F(InputMapperNavigationTest, AHeldArrowRepeatsButAHeldEnterPressesOnce) {
  Key(SDL_SCANCODE_LEFT, true);  // shows the focus on "left"
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  // SDL sets this field on the key-downs it sends while a key is held, and that is all that sets
  // them apart from a new press.
  repeat.key.repeat = 1;
  repeat.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  Send(repeat);
  EXPECT_EQ(Focused(), "right");
  Key(SDL_SCANCODE_RETURN, true);
  repeat.key.keysym.scancode = SDL_SCANCODE_RETURN;
  // Both repeats follow a real press that has already clicked, so the list must stay at one entry.
  Send(repeat);
  Send(repeat);
  EXPECT_EQ(clicks, std::vector<std::string>{"right"});
}

TEST_F(InputMapperNavigationTest, TheMouseHidesTheFocusRing) {
  // The first press only brings up the focus, which gives the mouse something to hide.
  Key(SDL_SCANCODE_RIGHT, true);
  EXPECT_TRUE(Navigation::focusVisible());
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 10;
  e.motion.xrel = 3;
  Send(e);
  EXPECT_FALSE(Navigation::focusVisible());
  EXPECT_EQ(Focused(), "none");
}

TEST_F(InputMapperNavigationTest, OnAPlayScreenTheArrowsAndThePadStillDriveTheAxesOnly) {
  GameObject* stick = Add("stick", {200, 200});
  // An active Joystick is what makes this a play screen. From here the arrows, Enter and the pad
  // must leave the menu's focus alone, even though its buttons are still there.
  stick->AddComponent<Joystick>();
  Key(SDL_SCANCODE_RIGHT, true);
  Key(SDL_SCANCODE_RETURN, true);
  PadButton(SDL_CONTROLLER_BUTTON_A, true);
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-4f);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(clicks.empty());

  // In a menu the same keys move the focus and write their axes too.
  stick->SetActive(false);
  // Right has to be let go first, or the two arrows would cancel and Horizontal would be 0, not
  // -1.
  Key(SDL_SCANCODE_RIGHT, false);
  Key(SDL_SCANCODE_LEFT, true);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_EQ(Focused(), "left");
}

}  // namespace
}  // namespace sc::app

namespace sc::app {
namespace {

// A controller plugged in and pulled out while the game runs, with SDL's virtual joystick
// standing in for the device.
class InputMapperHotPlugTest : public test::EngineFixture {
 protected:
  // A skip here leaves out the test body, but TearDown still runs, so that one must cope with a
  // device that was never attached.
  void SetUp() override {
    EngineFixture::SetUp();
    Input::ResetState();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      GTEST_SKIP() << "no game controller subsystem: " << SDL_GetError();
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (device_ < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    if (!SDL_IsGameController(device_)) GTEST_SKIP() << "the virtual joystick has no mapping";
  }
  // The mapper goes first, so that it is gone before the device is detached and the subsystem it
  // uses is shut down.
  void TearDown() override {
    mapper_.reset();
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    EngineFixture::TearDown();
  }
  // SDL gives `which` two meanings: the device index when a controller is added, the instance id
  // when one is removed.
  InputMapper::Action Device(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return mapper_->Handle(e, kW, kH, kDW, kDH);
  }
  // Held by pointer so that TearDown can destroy it early; a plain member would live on past the
  // shutdown of SDL's subsystem.
  std::unique_ptr<InputMapper> mapper_ = std::make_unique<InputMapper>();
  int device_ = -1;
};

TEST_F(InputMapperHotPlugTest, APluggedInControllerWorksAndPullingItOutLetsGoAndIsReported) {
  // Read while the device is attached. The axis and removal events below carry this id, not the
  // index.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_);
  EXPECT_EQ(Device(SDL_CONTROLLERDEVICEADDED, device_), InputMapper::Action::ControllerAdded);
  EXPECT_EQ(mapper_->controllerCount(), 1u);
  EXPECT_EQ(Device(SDL_CONTROLLERDEVICEADDED, device_), InputMapper::Action::None)
      << "announced twice (at start and again): opened once";
  EXPECT_EQ(mapper_->controllerCount(), 1u);

  // The stick is pushed and never sent back to the middle, so it is still held when the controller
  // goes.
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.which = id;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  stick.caxis.value = -32767;
  mapper_->Handle(stick, kW, kH, kDW, kDH);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);

  EXPECT_EQ(Device(SDL_CONTROLLERDEVICEREMOVED, id + 1000), InputMapper::Action::None)
      << "a device that is not ours";
  // Only the id of the controller that was opened counts as a loss. No event centres the stick, so
  // the mapper itself has to bring Vertical back to 0.
  EXPECT_EQ(Device(SDL_CONTROLLERDEVICEREMOVED, id), InputMapper::Action::ControllerLost);
  EXPECT_EQ(mapper_->controllerCount(), 0u);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f) << "the stick is not left pushed";

  EXPECT_EQ(Device(SDL_CONTROLLERDEVICEADDED, device_), InputMapper::Action::ControllerAdded)
      << "plugged in again without a restart";
  // Nothing is checked afterwards; the call only has to return without trouble on a pad that may
  // not be able to rumble.
  mapper_->Rumble(0.1f, 0.5f);  // a virtual pad takes it quietly
}

}  // namespace
}  // namespace sc::app
