/*
 * Reads and writes the player's settings straight through the key-value store, with no cached
 * copy, so a getter reflects what the store holds now. Numbers pass through Read and Write, which
 * keep them in range, and switches through ReadFlag and WriteFlag. A setter that accepts its value
 * stores it first and then calls Changed(), which moves the shared revision counter and puts the
 * camera scales back on the input axes. The start-up hook does the same two things after a scene
 * load, when nothing has been written.
 */
#include "game/core/Settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "game/core/SavedKeys.h"
#include "game/core/StartupHook.h"
#include "game/ui/Panel.h"
#include "game/ui/Pause.h"
#include "game/ui/PopUp.h"

namespace sc {
namespace {

int& Revision() {
  static int revision = 0;
  return revision;
}

// Call this after the store has been written: ApplyInput reads the sensitivity and inversion back
// from the store, so an earlier call would apply the old values.
void Changed() {
  ++Revision();
  Settings::ApplyInput();
}

float Read(std::string_view key, Settings::Range r) {
  const float v = KeyValueStore::Current().GetFloat(key, r.fallback);
  // This test has to come before the clamp, which would let a NaN through because its comparisons
  // are all false. For the camera sensitivity a stored 9 reads as 3, and a NaN as 1.
  if (!std::isfinite(v)) return r.fallback;
  return std::clamp(v, r.min, r.max);
}

// A refused value leaves the store, the revision and the input axes as they were. A finite one is
// clamped before it is saved: a control size of 5 is stored as 1.5.
void Write(std::string_view key, float value, Settings::Range r) {
  if (!std::isfinite(value)) {
    Log::Warning(std::string(key) + " is not a number; kept " + std::to_string(Read(key, r)));
    return;
  }
  KeyValueStore::Current().SetFloat(key, std::clamp(value, r.min, r.max));
  Changed();
}

bool ReadFlag(std::string_view key, bool fallback) {
  // Only a stored 1 means on. A stored 2 reads as off even where the fallback is true.
  return KeyValueStore::Current().GetInt(key, fallback ? 1 : 0) == 1;
}

void WriteFlag(std::string_view key, bool value) {
  KeyValueStore::Current().SetInt(key, value ? 1 : 0);
  Changed();
}

// A moved button stays within a screen's width of its default place, whatever the store says.
constexpr float kMaxOffset = 1280.f;

}  // namespace

float Settings::CameraSensitivity() {
  return Read(SavedKeys::Settings_CameraSensitivity, kCameraSensitivity);
}
void Settings::CameraSensitivity(float value) {
  Write(SavedKeys::Settings_CameraSensitivity, value, kCameraSensitivity);
}
bool Settings::InvertCameraY() { return ReadFlag(SavedKeys::Settings_InvertCameraY, false); }
void Settings::InvertCameraY(bool value) { WriteFlag(SavedKeys::Settings_InvertCameraY, value); }
float Settings::CameraShake() { return Read(SavedKeys::Settings_CameraShake, kCameraShake); }
void Settings::CameraShake(float value) {
  Write(SavedKeys::Settings_CameraShake, value, kCameraShake);
}
bool Settings::Vibration() { return ReadFlag(SavedKeys::Settings_Vibration, true); }
void Settings::Vibration(bool value) { WriteFlag(SavedKeys::Settings_Vibration, value); }
float Settings::ControlSize() { return Read(SavedKeys::Settings_ControlSize, kControlSize); }
void Settings::ControlSize(float value) {
  Write(SavedKeys::Settings_ControlSize, value, kControlSize);
}
float Settings::ControlOpacity() {
  return Read(SavedKeys::Settings_ControlOpacity, kControlOpacity);
}
void Settings::ControlOpacity(float value) {
  Write(SavedKeys::Settings_ControlOpacity, value, kControlOpacity);
}
bool Settings::ColourBlind() { return ReadFlag(SavedKeys::Settings_ColourBlind, false); }
void Settings::ColourBlind(bool value) { WriteFlag(SavedKeys::Settings_ColourBlind, value); }

int Settings::GraphicsPreset() {
  const int v = KeyValueStore::Current().GetInt(SavedKeys::Settings_Graphics, kGraphicsFallback);
  // A number outside the presets falls back to medium instead of moving to the nearest one, so a
  // stored 7 reads as 1, not 2.
  return v >= 0 && v <= 2 ? v : kGraphicsFallback;
}

void Settings::GraphicsPreset(int value) {
  if (value < 0 || value > 2) {
    Log::Warning("Settings_Graphics: " + std::to_string(value) +
                 " is not a preset (0 low, 1 medium, 2 high); kept " +
                 std::to_string(GraphicsPreset()));
    return;
  }
  KeyValueStore& store = KeyValueStore::Current();
  store.SetInt(SavedKeys::Settings_Graphics, value);
  // Without this a custom scale of 0.5 would outlive a switch to the high preset. Both store edits
  // come before Changed(), so whoever re-reads on the new revision finds the preset and its scale
  // in step.
  store.DeleteKey(SavedKeys::Settings_ResolutionScale);
  Changed();
}

float Settings::PresetResolutionScale(int preset) { return preset == 0 ? 0.7f : 1.f; }

float Settings::ResolutionScale() {
  // The key's presence is tested because the default depends on the preset: with nothing stored,
  // low must give 0.7, while the range's own fallback is 1.
  if (!KeyValueStore::Current().HasKey(SavedKeys::Settings_ResolutionScale))
    return PresetResolutionScale(GraphicsPreset());
  return Read(SavedKeys::Settings_ResolutionScale, kResolutionScale);
}

void Settings::ResolutionScale(float value) {
  Write(SavedKeys::Settings_ResolutionScale, value, kResolutionScale);
}

Vector2 Settings::PadOffset(std::string_view pad, std::string_view button) {
  KeyValueStore& store = KeyValueStore::Current();
  // Each axis is checked alone, so a bad x reads as 0 and leaves a good y in use.
  auto axis = [&](const std::string& key) {
    const float v = store.GetFloat(key, 0.f);
    return std::isfinite(v) ? std::clamp(v, -kMaxOffset, kMaxOffset) : 0.f;
  };
  return Vector2{axis(SavedKeys::PadOffsetX(pad, button)),
                 axis(SavedKeys::PadOffsetY(pad, button))};
}

void Settings::PadOffset(std::string_view pad, std::string_view button, Vector2 offset) {
  // Both axes are checked before either is written, so a bad y can't leave a new x beside the old
  // y.
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Warning("Settings: the place of " + std::string(pad) + "/" + std::string(button) +
                 " is not a number; kept the old one");
    return;
  }
  KeyValueStore& store = KeyValueStore::Current();
  store.SetFloat(SavedKeys::PadOffsetX(pad, button), std::clamp(offset.x, -kMaxOffset, kMaxOffset));
  store.SetFloat(SavedKeys::PadOffsetY(pad, button), std::clamp(offset.y, -kMaxOffset, kMaxOffset));
  Changed();
}

void Settings::ResetPadOffset(std::string_view pad, std::string_view button) {
  KeyValueStore& store = KeyValueStore::Current();
  // PadOffset reads absent keys as 0, so deleting the pair is enough to restore the default place.
  store.DeleteKey(SavedKeys::PadOffsetX(pad, button));
  store.DeleteKey(SavedKeys::PadOffsetY(pad, button));
  Changed();
}

int Settings::revision() { return Revision(); }

void Settings::ApplyInput() {
  const float s = CameraSensitivity();
  Input::AxisScale("Mouse X", s);
  // Inversion is a negative scale: a sensitivity of 2 with inverted Y gives 2 on "Mouse X" and -2
  // on "Mouse Y".
  Input::AxisScale("Mouse Y", InvertCameraY() ? -s : s);
}

void Settings::Buzz(float seconds, float strength) {
  if (Vibration()) Platform::Vibrate(seconds, strength);
}

// This can only pause: when the pause screen is already up the first test returns false, so losing
// a controller doesn't resume play as Menu::TogglePause would. An open pop-up also holds the pause
// back.
bool Settings::ControllerLost() {
  Panel* current = Panel::active();
  const Panel::ID shown = current ? current->id() : Panel::ID::None;
  if (shown != Panel::ID::Gameplay && shown != Panel::ID::None) return false;
  if (!Panel::Get(Panel::ID::Pause) || PopUp::active()) return false;
  Log::Info("Settings : game controller disconnected; paused");
  Pause::Show(false);
  return true;
}

void Settings::InstallStartupHook() {
  // The hook is created on the first call and not deleted here; later calls install the same
  // object again.
  static StartupHook* hook = new StartupHook([](Scene&) {
    ApplyInput();
    ++Revision();  // a save opened since the last load is read afresh
  });
  hook->Install();
}

}  // namespace sc
