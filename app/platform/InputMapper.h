#pragma once
// Turns SDL events into the engine's input: touches become pointers with small ids (several
// fingers at once: a joystick and a button together), the mouse's left button acts as one
// more touch (Input::kMousePointerId), and the keyboard and game controllers hold the same
// named axes and buttons that the touch widgets write. The binding table below is the one the
// README and the F1 overlay show.
//
// Menus: the arrow keys, the d-pad and the left stick also move the keyboard focus, and Enter
// and the pad's A press the focused button (engine/ui/Navigation.h). They keep writing their
// axes all the same: on a play screen navigation is suspended and only the axes act, so the
// player steers with them exactly as before. Moving the mouse or pressing a pointer hides the
// focus ring. The stick moves the focus once per push past kStickPush; it must come back
// inside kStickRest before it moves it again.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sc::app {

class InputMapper {
 public:
  // ControllerAdded / ControllerLost: a game controller was plugged in or pulled out while the
  // game runs (the app pauses play on a loss).
  enum class Action { None, ToggleHelp, ToggleFullscreen, Quit, ControllerAdded, ControllerLost };

  struct KeyBinding {
    const char* axis;
    float value;
    SDL_Scancode key;
  };
  struct PadButtonBinding {
    const char* axis;
    float value;
    SDL_GameControllerButton button;
  };
  struct PadAxisBinding {
    const char* axis;
    float scale;  // stick axes run -1..1, y pointing down on the device; triggers 0..1
    SDL_GameControllerAxis padAxis;
  };
  static const std::vector<KeyBinding>& keyBindings();
  static const std::vector<PadButtonBinding>& padButtonBindings();
  static const std::vector<PadAxisBinding>& padAxisBindings();

  // Scale from mouse pixels (right-button drag) to "Mouse X"/"Mouse Y" per frame.
  static constexpr float kMouseDragScale = 0.1f;
  // Stick travel ignored around the centre.
  static constexpr float kDeadZone = 0.2f;
  static constexpr float kStickPush = 0.6f;
  static constexpr float kStickRest = 0.35f;

  InputMapper();
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Sizes convert event coordinates (window points, top left) into the engine's screen pixels
  // (drawable pixels, bottom left).
  Action Handle(const SDL_Event& e, int windowWidth, int windowHeight, int drawableWidth,
                int drawableHeight);
  // Once per frame before Engine::Tick: hands over the frame's mouse-drag camera movement.
  void BeginFrame();
  // Lets go of every key, button, stick and pointer (focus lost).
  void ReleaseAll();

  // "Key or button: what it does" lines for the help overlay.
  std::vector<std::string> mappingLines() const;
  // The engine pointer id a finger currently has (-2 when it has none), for tests.
  int PointerIdOfFinger(SDL_FingerID finger) const;
  // The controllers open now.
  size_t controllerCount() const { return controllers_.size(); }
  // Rumbles every open controller (the desktop's stand-in for a phone's vibration motor).
  void Rumble(float seconds, float strength);

 private:
  void UpdateKeyAxes();
  void UpdatePadAxes();
  void UpdateStickNavigation();
  int AcquireFingerId(SDL_FingerID finger);

  int keyboardSource_ = 0, padSource_ = 0, mouseSource_ = 0;
  std::set<SDL_Scancode> keysDown_;
  std::set<SDL_GameControllerButton> padButtonsDown_;
  std::map<SDL_GameControllerAxis, float> padAxes_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool mouseDown_ = false;
  bool rightDrag_ = false;
  float dragX_ = 0, dragY_ = 0;
  bool dragHeld_ = false;
  bool stickPushed_ = false;
};

}  // namespace sc::app
