#pragma once
// The player's comfort settings, saved in the store (keys in SavedKeys, defaults and ranges
// here) and applied the moment they change: camera sensitivity and inverted Y (as scales of the
// "Mouse X" / "Mouse Y" axes, so every camera and every source follows), camera shake strength,
// vibration, the touch controls' size, opacity and layout, the colour-blind-friendly HUD, and
// the graphics preset with its resolution scale (which the app's renderer re-reads whenever
// revision() moves). The two volumes live with the sound manager (AudioManager).
//
// Reads clamp a stored value into its range, so a hand-edited or older save can never put a
// control off screen or turn the camera into a spinner; writes clamp as well and refuse values
// that are not numbers with a log line, keeping what was saved.
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace sc {

class Settings {
 public:
  struct Range {
    float min, max, fallback;
  };
  static constexpr Range kCameraSensitivity{0.25f, 3.f, 1.f};
  static constexpr Range kCameraShake{0.f, 1.f, 1.f};
  // The smallest pad buttons (84 units) stay a comfortable target at the smallest size.
  static constexpr Range kControlSize{0.8f, 1.5f, 1.f};
  static constexpr Range kControlOpacity{0.25f, 1.f, 1.f};
  static constexpr Range kResolutionScale{0.5f, 1.f, 1.f};
  // What an absent graphics key reads as before the app has chosen one for the machine.
  static constexpr int kGraphicsFallback = 1;

  static float CameraSensitivity();
  static void CameraSensitivity(float value);
  static bool InvertCameraY();
  static void InvertCameraY(bool value);
  // 0 turns the shake off; 1 is the full authored shake.
  static float CameraShake();
  static void CameraShake(float value);
  static bool Vibration();
  static void Vibration(bool value);
  static float ControlSize();
  static void ControlSize(float value);
  static float ControlOpacity();
  static void ControlOpacity(float value);
  static bool ColourBlind();
  static void ColourBlind(bool value);

  // 0 low, 1 medium, 2 high. Choosing a preset drops a custom resolution scale, so the
  // preset's own applies until the player picks another.
  static int GraphicsPreset();
  static void GraphicsPreset(int value);
  // The stored scale, or the preset's own (low 0.7, else 1) when none is stored.
  static float ResolutionScale();
  static void ResolutionScale(float value);
  static float PresetResolutionScale(int preset);

  // Where the player moved a pad's button: an offset in canvas units from its place in the
  // default layout (zero when never moved). `pad` and `button` are object names
  // ("RobotControls", "btn_Guns").
  static Vector2 PadOffset(std::string_view pad, std::string_view button);
  static void PadOffset(std::string_view pad, std::string_view button, Vector2 offset);
  // Puts the button back in its default place.
  static void ResetPadOffset(std::string_view pad, std::string_view button);

  // Moves on every change, so that whatever shows a setting (the pads, the HUD, the renderer)
  // re-reads it once instead of every frame.
  static int revision();
  // Puts the camera sensitivity and inversion onto the input axes; called on every change and
  // once when a scene has loaded (Engine::Reset sets the axes back to neutral).
  static void ApplyInput();
  // Buzzes the device for a hit or an explosion, unless the player turned vibration off.
  static void Buzz(float seconds, float strength = 1.f);

  // A game controller went away. In play (the gameplay screen is up, or no screen is, as in a
  // race) the game pauses, so the player does not lose a fight while reaching for the cable;
  // in the menus nothing changes. Returns whether it paused.
  static bool ControllerLost();

  // Start-up hook: applies the input settings after every scene load.
  static void InstallStartupHook();
};

}  // namespace sc
