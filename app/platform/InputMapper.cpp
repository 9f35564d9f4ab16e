/*
 * Remembers which keys, pad buttons, sticks and fingers are held, and works out axis values from
 * that whole state rather than from the single event. Handle takes one SDL event, updates the
 * matching state and calls UpdateKeyAxes or UpdatePadAxes, which sum the binding tables and pass
 * the results through Hold. Keyboard, pad and mouse write under separate source ids, so letting go
 * on one leaves the others' values alone. Mouse drag differs: Handle only gathers it, and
 * BeginFrame writes it and later releases it. ReleaseAll resets this state together with the
 * engine's.
 */
#include "app/platform/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Navigation.h"

namespace sc::app {
namespace {

// Writes only changes: writing a held value again would count as a new press (Input keeps a
// value set and released within one frame for that frame).
void Hold(int source, std::string_view axis, float value) {
  // Compared with this source's own value, so a key repeat that leaves the sum at 1 writes
  // nothing, whatever the other sources hold on the axis.
  const float held = Input::SourceValue(source, axis);
  if (value == held) return;
  if (value != 0) {
    Input::SetAxisValue(source, axis, value);
  } else {
    Input::ReleaseAxis(source, axis);
  }
}

// Sums the values bound to pressed inputs per axis, clamped to -1..1, and writes them for
// `source` (releasing axes that dropped to 0).
template <class Bindings, class Pressed>
void WriteAxes(int source, const Bindings& bindings, Pressed pressed) {
  std::map<std::string_view, float> sums;
  // Gives each bound axis an entry of 0 first, so that an axis whose last key went up still
  // reaches Hold and is released. Without this its old value would stay held.
  for (const auto& b : bindings) sums[b.axis];
  for (const auto& b : bindings)
    if (pressed(b)) sums[b.axis] += b.value;
  // A and Left together sum to -2 and are clamped to -1; A and D together sum to 0, which Hold
  // turns into a release.
  for (auto& [axis, value] : sums) Hold(source, axis, std::clamp(value, -1.f, 1.f));
}

// Used for the help lines only. A button without a case gets the generic name, so a new row in
// padButtonBindings needs a case here to be told apart.
const char* PadButtonName(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return "pad A";
    case SDL_CONTROLLER_BUTTON_B:
      return "pad B";
    case SDL_CONTROLLER_BUTTON_X:
      return "pad X";
    case SDL_CONTROLLER_BUTTON_Y:
      return "pad Y";
    case SDL_CONTROLLER_BUTTON_START:
      return "pad Start";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "pad Back";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "pad LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "pad RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "d-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "d-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "d-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "d-pad right";
    default:
      return "pad button";
  }
}

const char* PadAxisName(SDL_GameControllerAxis a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return "left stick x";
    case SDL_CONTROLLER_AXIS_LEFTY:
      return "left stick y";
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return "right stick x";
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return "right stick y";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return "left trigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return "right trigger";
    default:
      return "pad axis";
  }
}

// Past the dead zone, rescaled so that a stick just outside it starts near 0.
float DeadZoned(float raw) {
  // With the dead zone of 0.2, raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, raw -0.6 gives -0.5 through
  // copysign, and full travel still gives 1. Without the rescaling the value would jump from 0 to
  // 0.2 at the edge.
  return std::abs(raw) < InputMapper::kDeadZone
             ? 0.f
             : std::copysign(
                   (std::abs(raw) - InputMapper::kDeadZone) / (1 - InputMapper::kDeadZone), raw);
}

// Leaves `d` unwritten when it returns false, so callers read it only after true. W, A, S and D
// are absent on purpose of the split: they write axes but do not move the menu focus.
bool ArrowDirection(SDL_Scancode key, MoveDirection& d) {
  switch (key) {
    case SDL_SCANCODE_LEFT:
      d = MoveDirection::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      d = MoveDirection::Right;
      return true;
    case SDL_SCANCODE_UP:
      d = MoveDirection::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      d = MoveDirection::Down;
      return true;
    default:
      return false;
  }
}

bool PadDirection(SDL_GameControllerButton b, MoveDirection& d) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      d = MoveDirection::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      d = MoveDirection::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      d = MoveDirection::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      d = MoveDirection::Down;
      return true;
    default:
      return false;
  }
}

}  // namespace

// A key may stand in several rows: Escape writes both Back and Cancel. Row order shows in the
// help, since mappingLines lists actions in the order they first appear.
const std::vector<InputMapper::KeyBinding>& InputMapper::keyBindings() {
  static const std::vector<KeyBinding> table = {
      {"Horizontal", -1, SDL_SCANCODE_A}, {"Horizontal", -1, SDL_SCANCODE_LEFT},
      {"Horizontal", 1, SDL_SCANCODE_D},  {"Horizontal", 1, SDL_SCANCODE_RIGHT},
      {"Vertical", 1, SDL_SCANCODE_W},    {"Vertical", 1, SDL_SCANCODE_UP},
      {"Vertical", -1, SDL_SCANCODE_S},   {"Vertical", -1, SDL_SCANCODE_DOWN},
      {"Mouse X", -1, SDL_SCANCODE_Q},    {"Mouse X", 1, SDL_SCANCODE_E},
      {"Mouse Y", 1, SDL_SCANCODE_R},     {"Mouse Y", -1, SDL_SCANCODE_F},
      {"Fire1", 1, SDL_SCANCODE_SPACE},   {"Fire1", 1, SDL_SCANCODE_LCTRL},
      {"Fire2", 1, SDL_SCANCODE_LSHIFT},  {"Fire2", 1, SDL_SCANCODE_LALT},
      {"n", 1, SDL_SCANCODE_N},           {"m", 1, SDL_SCANCODE_M},
      {"Pause", 1, SDL_SCANCODE_P},       {"Back", 1, SDL_SCANCODE_ESCAPE},
      {"Back", 1, SDL_SCANCODE_AC_BACK},  {"Cancel", 1, SDL_SCANCODE_ESCAPE},
      {"Submit", 1, SDL_SCANCODE_RETURN}, {"Submit", 1, SDL_SCANCODE_KP_ENTER},
  };
  return table;
}

// Shares axis names with padAxisBindings. UpdatePadAxes adds both tables into one sum per axis, so
// the d-pad and the left stick do not overwrite each other.
const std::vector<InputMapper::PadButtonBinding>& InputMapper::padButtonBindings() {
  static const std::vector<PadButtonBinding> table = {
      {"Fire1", 1, SDL_CONTROLLER_BUTTON_A},
      {"Fire2", 1, SDL_CONTROLLER_BUTTON_B},
      {"n", 1, SDL_CONTROLLER_BUTTON_X},
      {"m", 1, SDL_CONTROLLER_BUTTON_Y},
      {"Fire1", 1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {"Fire2", 1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
      {"Pause", 1, SDL_CONTROLLER_BUTTON_START},
      {"Back", 1, SDL_CONTROLLER_BUTTON_BACK},
      {"Vertical", 1, SDL_CONTROLLER_BUTTON_DPAD_UP},
      {"Vertical", -1, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {"Horizontal", -1, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {"Horizontal", 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
  };
  return table;
}

// The scale of -1 turns the device's downward y around: a stick pushed up reads negative and comes
// out as positive Vertical, the same sign as W.
const std::vector<InputMapper::PadAxisBinding>& InputMapper::padAxisBindings() {
  static const std::vector<PadAxisBinding> table = {
      {"Horizontal", 1, SDL_CONTROLLER_AXIS_LEFTX},   {"Vertical", -1, SDL_CONTROLLER_AXIS_LEFTY},
      {"Mouse X", 1, SDL_CONTROLLER_AXIS_RIGHTX},     {"Mouse Y", -1, SDL_CONTROLLER_AXIS_RIGHTY},
      {"Fire1", 1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}, {"Fire2", 1, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
  };
  return table;
}

InputMapper::InputMapper()
    : keyboardSource_(Input::NewSourceId()),
      padSource_(Input::NewSourceId()),
      mouseSource_(Input::NewSourceId()) {
  for (const char* axis : {"Pause", "Back", "n", "m"}) Input::RegisterAxis(axis);
}

InputMapper::~InputMapper() {
  // ReleaseAll lets go of the input but leaves the controllers open, so they are closed separately
  // afterwards.
  ReleaseAll();
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

// The local state must be emptied along with the engine's sources: a key left in keysDown_ would
// be written again by the next UpdateKeyAxes. A finger still on the glass loses its id here, so
// its later motion and lift find no entry and are ignored until it touches down anew.
void InputMapper::ReleaseAll() {
  keysDown_.clear();
  padButtonsDown_.clear();
  padAxes_.clear();
  stickPushed_ = false;
  Input::ReleaseSource(keyboardSource_);
  Input::ReleaseSource(padSource_);
  Input::ReleaseSource(mouseSource_);
  Input::CancelAllPointers();
  fingers_.clear();
  mouseDown_ = rightDrag_ = dragHeld_ = false;
  dragX_ = dragY_ = 0;
}

// With fingers on ids 0 and 1, lifting the first frees 0 and the next touch gets 0, while the
// other finger keeps 1. A finger already known keeps its id.
int InputMapper::AcquireFingerId(SDL_FingerID finger) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  // The lowest free id, so a finger's id is small and stable while it is down, as on a phone.
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
    ++id;
  fingers_[finger] = id;
  return id;
}

void InputMapper::Rumble(float seconds, float strength) {
  // Clamped before the cast, because converting a float outside the integer's range is undefined.
  // Strength 0.5 becomes 32767 of 65535, and durations stop at 2000 ms.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 0xffff);
  const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.f, 2.f) * 1000);
  for (auto& [id, pad] : controllers_) SDL_GameControllerRumble(pad, level, level, ms);
}

int InputMapper::PointerIdOfFinger(SDL_FingerID finger) const {
  auto it = fingers_.find(finger);
  return it == fingers_.end() ? -2 : it->second;
}

// Recomputed from all held keys, so letting go of Left while A is still down keeps Horizontal at
// -1.
void InputMapper::UpdateKeyAxes() {
  WriteAxes(keyboardSource_, keyBindings(),
            [&](const KeyBinding& b) { return keysDown_.count(b.key) > 0; });
}

// Adds buttons and sticks before writing, because both use padSource_ and two separate writes
// would replace each other. D-pad right (1) with the stick at 0.5 makes 1.5, clamped to 1. All
// open controllers share the one button set and axis map.
void InputMapper::UpdatePadAxes() {
  std::map<std::string_view, float> sums;
  for (const auto& b : padButtonBindings()) {
    // Creates the entry even when nothing is pressed, so that axes bound to buttons alone are
    // released too.
    sums[b.axis];
    if (padButtonsDown_.count(b.button)) sums[b.axis] += b.value;
  }
  for (const auto& b : padAxisBindings()) {
    float raw = 0;
    if (auto it = padAxes_.find(b.padAxis); it != padAxes_.end()) raw = it->second;
    sums[b.axis] += DeadZoned(raw) * b.scale;
  }
  for (auto& [axis, value] : sums) Hold(padSource_, axis, std::clamp(value, -1.f, 1.f));
}

// Two thresholds keep a stick that trembles around one value from moving the focus repeatedly.
// They apply after the dead zone: 0.6 is reached at raw 0.68, and 0.35 at raw 0.48.
void InputMapper::UpdateStickNavigation() {
  auto value = [&](SDL_GameControllerAxis a) {
    auto it = padAxes_.find(a);
    return it == padAxes_.end() ? 0.f : DeadZoned(it->second);
  };
  const float x = value(SDL_CONTROLLER_AXIS_LEFTX);
  const float y = -value(SDL_CONTROLLER_AXIS_LEFTY);  // the device's y points down
  const float push = std::max(std::abs(x), std::abs(y));
  if (stickPushed_) {
    if (push < kStickRest) stickPushed_ = false;
    // The event that brings the stick back only rearms it; a move takes a later event with a new
    // push.
    return;
  }
  if (push < kStickPush) return;
  stickPushed_ = true;
  // The stronger direction wins, and an exact diagonal counts as horizontal, so one push gives one
  // move.
  if (std::abs(x) >= std::abs(y))
    Navigation::Move(x < 0 ? MoveDirection::Left : MoveDirection::Right);
  else
    Navigation::Move(y < 0 ? MoveDirection::Down : MoveDirection::Up);
}

InputMapper::Action InputMapper::Handle(const SDL_Event& e, int ww, int wh, int dw, int dh) {
  // A window 800 points wide with 1600 drawable pixels gives a factor of 2. A size of 0 falls back
  // to 1 instead of dividing by zero.
  const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.f;
  const float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
  // Flips y as well: with 600 points over 1200 pixels, y = 100 from the top becomes 1200 - 200 =
  // 1000 from the bottom.
  auto toScreen = [&](float x, float y) { return Vector2{x * sx, dh - y * sy}; };
  switch (e.type) {
    case SDL_KEYDOWN: {
      const SDL_Scancode key = e.key.keysym.scancode;
      // The first press of a shortcut returns before keysDown_ is touched, so it writes no axis
      // and does not reach the menus.
      if (key == SDL_SCANCODE_F1 && !e.key.repeat) return Action::ToggleHelp;
      if (!e.key.repeat && (key == SDL_SCANCODE_F11 ||
                            (key == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
        return Action::ToggleFullscreen;
      // Tested before the insert below, since Q is also bound to Mouse X and would turn the
      // camera.
      if (key == SDL_SCANCODE_Q && (e.key.keysym.mod & KMOD_CTRL)) return Action::Quit;
      // A key repeat inserts nothing new, and Hold then finds the axes unchanged.
      keysDown_.insert(key);
      UpdateKeyAxes();
      // Held arrows repeat (the system's key repeat); Enter presses once per stroke.
      if (MoveDirection d; ArrowDirection(key, d)) Navigation::Move(d);
      if ((key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && !e.key.repeat)
        Navigation::Submit();
      return Action::None;
    }
    case SDL_KEYUP:
      keysDown_.erase(e.key.keysym.scancode);
      UpdateKeyAxes();
      return Action::None;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id. The finger events below already
      // handle them, so taking both would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return Action::None;
      Navigation::PointerUsed();
      if (e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        Input::PointerDown(Input::kMousePointerId, toScreen(e.button.x, e.button.y));
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        rightDrag_ = true;
      }
      return Action::None;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return Action::None;
      // The flag drops a button-up whose press is no longer held here, as after ReleaseAll has
      // cancelled the pointers.
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        Input::PointerUp(Input::kMousePointerId, toScreen(e.button.x, e.button.y));
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        rightDrag_ = false;
      }
      return Action::None;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Action::None;
      // A motion event without movement does not count as using the pointer, so it leaves the
      // focus ring alone.
      if (e.motion.xrel != 0 || e.motion.yrel != 0) Navigation::PointerUsed();
      Input::PointerMove(Input::kMousePointerId, toScreen(e.motion.x, e.motion.y));
      if (rightDrag_) {
        // Several motion events can arrive in one frame, so they add up until BeginFrame. Only the
        // scale applies, as this is a distance; y is subtracted because window y points down.
        dragX_ += e.motion.xrel * sx;
        dragY_ -= e.motion.yrel * sy;
      }
      return Action::None;
    case SDL_MOUSEWHEEL: {
      // One frame's worth: set and released before the frame resolves still counts once.
      float v = static_cast<float>(e.wheel.y) * 0.1f;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) v = -v;
      Input::SetAxisValue(mouseSource_, "Mouse ScrollWheel", v);
      Input::ReleaseAxis(mouseSource_, "Mouse ScrollWheel");
      return Action::None;
    }
    case SDL_FINGERDOWN: {
      Navigation::PointerUsed();
      int id = AcquireFingerId(e.tfinger.fingerId);
      // Finger coordinates run from 0 to 1 across the window, so they are multiplied by the
      // drawable size directly. On 1600 x 1200, (0.25, 0.75) becomes (400, 300).
      Input::PointerDown(id, Vector2{e.tfinger.x * dw, (1 - e.tfinger.y) * dh});
      return Action::None;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it != fingers_.end())
        Input::PointerMove(it->second, Vector2{e.tfinger.x * dw, (1 - e.tfinger.y) * dh});
      return Action::None;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it != fingers_.end()) {
        // Sent before the erase, which invalidates the iterator and frees the id for the next
        // touch.
        Input::PointerUp(it->second, Vector2{e.tfinger.x * dw, (1 - e.tfinger.y) * dh});
        fingers_.erase(it);
      }
      return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // SDL announces the controllers present at start as well; one plugged in while the game
      // runs arrives the same way and works from its first press.
      if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return Action::None;
      // In this event `which` is a device index, while the removal event carries an instance id.
      // The map is keyed by instance id so that removal can find the pad, and a pad announced
      // twice is opened once.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      if (id >= 0 && controllers_.count(id)) return Action::None;
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
        return Action::ControllerAdded;
      }
      return Action::None;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here `which` is the instance id, the key used when the pad was opened.
      auto it = controllers_.find(e.cdevice.which);
      if (it == controllers_.end()) return Action::None;  // not one of ours
      SDL_GameControllerClose(it->second);
      controllers_.erase(it);
      // What the lost controller held must not stay held (a stick pushed forever).
      padButtonsDown_.clear();
      padAxes_.clear();
      stickPushed_ = false;
      // With the state now empty, this sums each pad axis to 0 and so releases it.
      UpdatePadAxes();
      Log::Info("game controller disconnected");
      return Action::ControllerLost;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      padButtonsDown_.insert(button);
      UpdatePadAxes();
      if (MoveDirection d; PadDirection(button, d)) Navigation::Move(d);
      if (button == SDL_CONTROLLER_BUTTON_A) Navigation::Submit();
      return Action::None;
    }
    case SDL_CONTROLLERBUTTONUP:
      padButtonsDown_.erase(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      UpdatePadAxes();
      return Action::None;
    case SDL_CONTROLLERAXISMOTION:
      // The device range is -32768 to 32767, so the far negative end comes out slightly below -1;
      // the clamp in UpdatePadAxes takes care of that.
      padAxes_[static_cast<SDL_GameControllerAxis>(e.caxis.axis)] = e.caxis.value / 32767.f;
      UpdatePadAxes();
      UpdateStickNavigation();
      return Action::None;
    default:
      return Action::None;
  }
}

// Writes the drag gathered since the last call: 30 pixels give 30 * 0.1 = 3, with no clamp here.
// The first frame without movement releases both axes, and dragHeld_ makes that happen once per
// drag.
void InputMapper::BeginFrame() {
  if (dragX_ != 0 || dragY_ != 0) {
    Input::SetAxisValue(mouseSource_, "Mouse X", dragX_ * kMouseDragScale);
    Input::SetAxisValue(mouseSource_, "Mouse Y", dragY_ * kMouseDragScale);
    dragHeld_ = true;
  } else if (dragHeld_) {
    Input::ReleaseAxis(mouseSource_, "Mouse X");
    Input::ReleaseAxis(mouseSource_, "Mouse Y");
    dragHeld_ = false;
  }
  // Each movement counts for one frame; kept, it would turn the camera on after the mouse stopped.
  dragX_ = dragY_ = 0;
}

std::vector<std::string> InputMapper::mappingLines() const {
  // Grouped by what the player does, in the order of the bindings.
  struct Entry {
    std::string what;
    std::string keys;
  };
  std::vector<Entry> entries;
  // Appends the key to an existing entry with the same text, or starts a new one. A linear search
  // keeps first-seen order, which a map would lose.
  auto add = [&](const std::string& what, const std::string& key) {
    for (Entry& e : entries)
      if (e.what == what) {
        e.keys += ", " + key;
        return;
      }
    entries.push_back({what, key});
  };
  // Only the sign of the value picks the wording. Axes not named here become "button" and their
  // name, for example "button Fire1".
  auto describe = [](const char* axis, float value) -> std::string {
    std::string a = axis;
    if (a == "Horizontal") return value < 0 ? "steer / walk left" : "steer / walk right";
    if (a == "Vertical") return value > 0 ? "forward" : "back";
    if (a == "Mouse X") return value < 0 ? "camera left" : "camera right";
    if (a == "Mouse Y") return value > 0 ? "camera up" : "camera down";
    return "button " + a;
  };
  for (const auto& b : keyBindings()) {
    std::string name = SDL_GetScancodeName(b.key);
    if (b.key == SDL_SCANCODE_AC_BACK) name = "Android back";
    add(describe(b.axis, b.value), name);
  }
  for (const auto& b : padButtonBindings()) add(describe(b.axis, b.value), PadButtonName(b.button));
  // A stick axis covers both directions, so it gets an "(analog)" entry of its own. Triggers join
  // the buttons of their axis: "button Fire1: Space, Left Ctrl, pad A, pad RB, right trigger".
  for (const auto& b : padAxisBindings()) {
    std::string axis = b.axis;
    if (axis == "Horizontal" || axis == "Vertical")
      add("move (analog)", PadAxisName(b.padAxis));
    else if (axis == "Mouse X" || axis == "Mouse Y")
      add("camera (analog)", PadAxisName(b.padAxis));
    else
      add(describe(b.axis, 1), PadAxisName(b.padAxis));
  }
  std::vector<std::string> lines;
  for (const Entry& e : entries) lines.push_back(e.what + ": " + e.keys);
  // These lines describe what Handle does outside the binding tables, so they must be edited by
  // hand when that changes.
  lines.push_back("menus: arrows, d-pad or left stick move the focus; Enter or pad A press it");
  lines.push_back("touch / left mouse: press the on-screen joystick, buttons and UI");
  lines.push_back("right mouse drag: camera");
  lines.push_back("F1: this help    F11 or Alt+Enter: full screen    Ctrl+Q: quit");
  return lines;
}

}  // namespace sc::app
