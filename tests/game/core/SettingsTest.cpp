// The player's settings: saved under their keys with defaults, kept in range whatever the store
// holds, refused when not a number, and put into effect at once (camera axes, vibration).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "game/core/SavedKeys.h"
#include "game/core/Settings.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Gives each test an empty store and a fresh recording platform, and clears both again afterwards
// so that no setting reaches another test.
class SettingsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Removes the store in use. Current() still works afterwards and starts out without any saved
    // keys, which the tests treat as a fresh installation.
    KeyValueStore::SetCurrent(nullptr);
    Platform::Reset();
  }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    Platform::Reset();
    EngineFixture::TearDown();
  }
  static KeyValueStore& Store() { return KeyValueStore::Current(); }
  static RecordingPlatformBackend& Recorder() {
    // The cast is unchecked, so this may be called only while the recording backend is installed.
    return static_cast<RecordingPlatformBackend&>(Platform::backend());
  }
};

// One number setting with its key, accessors, default and limits, so that the same checks run for
// each.
struct FloatSetting {
  const char* name;
  std::string_view key;
  std::function<float()> get;
  std::function<void(float)> set;
  float fallback, min, max;
};

// The getter and setter share one name and differ only in their parameters, so each is wrapped in
// a lambda to pick the right one.
const FloatSetting kFloats[] = {
    {"camera sensitivity", SavedKeys::Settings_CameraSensitivity,
     [] { return Settings::CameraSensitivity(); }, [](float v) { Settings::CameraSensitivity(v); },
     1.f, 0.25f, 3.f},
    {"camera shake", SavedKeys::Settings_CameraShake, [] { return Settings::CameraShake(); },
     [](float v) { Settings::CameraShake(v); }, 1.f, 0.f, 1.f},
    {"control size", SavedKeys::Settings_ControlSize, [] { return Settings::ControlSize(); },
     [](float v) { Settings::ControlSize(v); }, 1.f, 0.8f, 1.5f},
    {"control opacity", SavedKeys::Settings_ControlOpacity,
     [] { return Settings::ControlOpacity(); }, [](float v) { Settings::ControlOpacity(v); }, 1.f,
     0.25f, 1.f},
};

TEST_F(SettingsTest, NumbersHaveDefaultsStayInRangeAndRefuseWhatIsNotANumber) {
  for (const FloatSetting& s : kFloats) {
    SCOPED_TRACE(s.name);
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(s.get(), s.fallback) << "a fresh installation";
    EXPECT_FALSE(Store().HasKey(s.key)) << "reading writes nothing";

    // The middle of the range, which differs from the default in every row: for camera sensitivity
    // (0.25 + 3) / 2 = 1.625 against 1. A setter that did nothing would therefore be caught.
    const float inside = (s.min + s.max) / 2;
    const int before = Settings::revision();
    s.set(inside);
    EXPECT_FLOAT_EQ(Store().GetFloat(s.key), inside) << "saved under its key";
    EXPECT_FLOAT_EQ(s.get(), inside);
    // Only growth is required, not a step of exactly one.
    EXPECT_GT(Settings::revision(), before) << "whatever shows it hears of the change";

    s.set(s.max + 10);
    EXPECT_FLOAT_EQ(s.get(), s.max);
    EXPECT_FLOAT_EQ(Store().GetFloat(s.key), s.max) << "clamped before it is saved";
    // Goes around the setter and its clamp, so the getter has to limit the value itself: -9.75 for
    // camera sensitivity must read as 0.25.
    Store().SetFloat(s.key, s.min - 10);  // an older or hand-edited save
    EXPECT_FLOAT_EQ(s.get(), s.min);

    // The store still holds the value from outside the range, so a known good one is put back
    // first.
    s.set(inside);
    LogCapture log;
    // NaN compares false with both limits, so clamping cannot be relied on to catch it and the
    // setter has to refuse it.
    s.set(std::nanf(""));
    EXPECT_TRUE(log.Contains(std::string(s.key) + " is not a number; kept"));
    EXPECT_FLOAT_EQ(s.get(), inside) << "the saved value survives";
  }
}

TEST_F(SettingsTest, FlagsReadAsTrueExactlyWhenOne) {
  struct Case {
    const char* name;
    std::string_view key;
    std::function<bool()> get;
    std::function<void(bool)> set;
    bool fallback;
  } cases[] = {
      {"invert Y", SavedKeys::Settings_InvertCameraY, [] { return Settings::InvertCameraY(); },
       [](bool v) { Settings::InvertCameraY(v); }, false},
      {"vibration", SavedKeys::Settings_Vibration, [] { return Settings::Vibration(); },
       [](bool v) { Settings::Vibration(v); }, true},
      {"colour-blind HUD", SavedKeys::Settings_ColourBlind, [] { return Settings::ColourBlind(); },
       [](bool v) { Settings::ColourBlind(v); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.get(), c.fallback);
    // Sets the opposite of the default, so each flag is seen to change: vibration is saved as 0,
    // the other two as 1.
    c.set(!c.fallback);
    EXPECT_EQ(Store().GetInt(c.key), c.fallback ? 0 : 1);
    EXPECT_EQ(c.get(), !c.fallback);
    // For vibration this also shows that a saved value which is not 1 reads as false and does not
    // fall back to the default of true.
    Store().SetInt(c.key, 7);
    EXPECT_FALSE(c.get()) << "only 1 is true";
  }
}

TEST_F(SettingsTest, APresetDropsACustomResolutionAndBadPresetsAreRefused) {
  EXPECT_EQ(Settings::GraphicsPreset(), Settings::kGraphicsFallback);
  Settings::ResolutionScale(0.6f);
  EXPECT_FLOAT_EQ(Settings::ResolutionScale(), 0.6f);
  Settings::GraphicsPreset(0);
  EXPECT_EQ(Store().GetInt(SavedKeys::Settings_Graphics), 0);
  // Choosing a preset removes the custom key instead of overwriting it, so the scale follows the
  // preset again, here 0.7 and then 1 for preset 2.
  EXPECT_FALSE(Store().HasKey(SavedKeys::Settings_ResolutionScale));
  EXPECT_FLOAT_EQ(Settings::ResolutionScale(), 0.7f) << "the low preset's own";
  Settings::GraphicsPreset(2);
  EXPECT_FLOAT_EQ(Settings::ResolutionScale(), 1.f);

  LogCapture log;
  // One past the last preset: refused, with preset 2 kept. A bad number already in the store, like
  // the 9 below, reads as the fallback and not as the nearest preset.
  Settings::GraphicsPreset(3);
  EXPECT_TRUE(log.Contains("is not a preset"));
  EXPECT_EQ(Settings::GraphicsPreset(), 2);
  Store().SetInt(SavedKeys::Settings_Graphics, 9);
  EXPECT_EQ(Settings::GraphicsPreset(), Settings::kGraphicsFallback);
  // The scale has a lower limit too: 0.1 comes back as 0.5.
  Settings::ResolutionScale(0.1f);
  EXPECT_FLOAT_EQ(Settings::ResolutionScale(), 0.5f);
}

TEST_F(SettingsTest, PadPlacesAreSavedPerPadAndButtonAndReset) {
  EXPECT_EQ(Settings::PadOffset("RobotControls", "btn_Guns"), Vector2::zero());
  Settings::PadOffset("RobotControls", "btn_Guns", Vector2{-40, 25});
  // An offset is saved as two numbers, under keys made of pad, button and axis.
  EXPECT_FLOAT_EQ(Store().GetFloat("Settings_Pad_RobotControls_btn_Guns_X"), -40);
  EXPECT_FLOAT_EQ(Store().GetFloat("Settings_Pad_RobotControls_btn_Guns_Y"), 25);
  EXPECT_EQ(Settings::PadOffset("RobotControls", "btn_Guns"), (Vector2{-40, 25}));
  EXPECT_EQ(Settings::PadOffset("DinoControls", "btn_Guns"), Vector2::zero())
      << "each pad has its own layout";

  // Written straight to the store, so the limit of 1280 has to be applied on reading.
  Store().SetFloat("Settings_Pad_RobotControls_btn_Laser_X", 1e9f);
  EXPECT_FLOAT_EQ(Settings::PadOffset("RobotControls", "btn_Laser").x, 1280)
      << "a button never goes far beyond the screen";

  LogCapture log;
  // One bad coordinate refuses the whole offset; the valid 0 for y must not replace the saved 25.
  Settings::PadOffset("RobotControls", "btn_Guns", Vector2{std::nanf(""), 0});
  EXPECT_TRUE(log.Contains("is not a number"));
  EXPECT_EQ(Settings::PadOffset("RobotControls", "btn_Guns"), (Vector2{-40, 25}));

  Settings::ResetPadOffset("RobotControls", "btn_Guns");
  // The key is removed, not set to zero, so the place counts as never changed.
  EXPECT_FALSE(Store().HasKey("Settings_Pad_RobotControls_btn_Guns_X"));
  EXPECT_EQ(Settings::PadOffset("RobotControls", "btn_Guns"), Vector2::zero());
}

TEST_F(SettingsTest, CameraSensitivityAndInversionScaleEveryCameraAxisSource) {
  const int source = Input::NewSourceId();
  // Feeds both axes from one source, ticks a frame so that the input takes them in, and returns
  // what the game would read.
  auto look = [&](float x, float y) {
    Input::SetAxisValue(source, "Mouse X", x);
    Input::SetAxisValue(source, "Mouse Y", y);
    Frames(1);
    return Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
  };
  Settings::ApplyInput();
  EXPECT_EQ(look(0.4f, 0.2f), (Vector2{0.4f, 0.2f})) << "the defaults change nothing";
  Settings::CameraSensitivity(2.f);
  // Both axes are multiplied: 0.4 x 2 = 0.8 and 0.2 x 2 = 0.4.
  EXPECT_EQ(look(0.4f, 0.2f), (Vector2{0.8f, 0.4f})) << "applied at once";
  Settings::InvertCameraY(true);
  // Inversion turns only the vertical axis and keeps the sensitivity.
  EXPECT_EQ(look(0.4f, 0.2f), (Vector2{0.8f, -0.4f}));

  // A fresh engine (the next run) starts neutral until the saved settings are applied.
  Engine::Reset();
  // The reset clears the scales held by the input but not the saved settings, so ApplyInput has to
  // be called again on every start.
  EXPECT_FLOAT_EQ(Input::AxisScale("Mouse Y"), 1.f);
  Settings::ApplyInput();
  // Sensitivity 2 times -1 for the inversion.
  EXPECT_FLOAT_EQ(Input::AxisScale("Mouse Y"), -2.f);
}

TEST_F(SettingsTest, BuzzesOnlyWhileVibrationIsOn) {
  // Vibration has not been set, so this relies on its default being on.
  Settings::Buzz(0.2f, 0.5f);
  ASSERT_EQ(Recorder().vibrations().size(), 1u);
  EXPECT_FLOAT_EQ(Recorder().vibrations()[0].seconds, 0.2f);
  EXPECT_FLOAT_EQ(Recorder().vibrations()[0].strength, 0.5f);
  Settings::Vibration(false);
  Settings::Buzz(0.2f);
  // Still the one from before: with vibration off, the second call never reaches the platform.
  EXPECT_EQ(Recorder().vibrations().size(), 1u);
}

}  // namespace
}  // namespace sc
