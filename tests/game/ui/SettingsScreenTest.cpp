// The settings screen played through taps: reachable from home and pause, each row changes its
// setting at once and saves it, the layout editor's drags move the pads' buttons in play, and
// the comfort settings (size, opacity, colour-blind HUD, a lost controller, the saved sign)
// show in the playing scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "engine/services/SqliteStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/core/Settings.h"
#include "game/shapes/Controls.h"
#include "game/shapes/Gameplay.h"
#include "game/shapes/Player.h"
#include "game/shapes/Transformer.h"
#include "game/shapes/TransformerController.h"
#include "game/ui/EnemyMarkers.h"
#include "game/ui/HUD.h"
#include "game/ui/PadPlace.h"
#include "game/ui/Pause.h"
#include "game/ui/SavedIndicator.h"
#include "game/ui/SettingsMenu.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

// Adds what the settings tests share: volumes put back after each test, lookups for a pad widget
// and a row's value, and an entry into play that waits for the pad. Most tests change a setting by
// tap or by call and then read the result from the object that uses it.
class SettingsScreenTest : public test::UiFixture {
 protected:
  void TearDown() override {
    // The mixer groups outlive the engine; the next test starts from the defaults.
    AudioManager::MusicGroup()->volume(AudioManager::kMusicVolumeDefault);
    AudioManager::EffectsGroup()->volume(AudioManager::kEffectsVolumeDefault);
    UiFixture::TearDown();
  }

  // The robot pad's widget `name` in the playing scene.
  static RectTransform* PadWidget(const std::string& name) {
    // Returns null while the screen or the widget does not exist yet, which lets EnterPlay poll it
    // frame by frame.
    Gameplay* screen = Gameplay::Inst();
    if (!screen) return nullptr;
    Transform* t = screen->transform()->Find("RobotControls/" + name);
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
  }
  // The label's name is the row's name with "Value" added, so "Music" reads "MusicValue". A
  // missing label gives "?", which fails the comparison with a readable message instead of
  // crashing on a null pointer.
  static std::string Value(const char* row) {
    GameObject* label = GameObject::Find(std::string(row) + "Value");
    return label ? label->GetComponent<Text>()->text() : "?";
  }
  // Enters the playing scene and waits for the robot's pad.
  void EnterPlay() {
    EnterWithPopUps("Gameplay");
    // Waits up to 200 frames for the controls and the guns button. A failed ASSERT leaves only
    // this helper, so tests that use the widget check it for null again themselves.
    ASSERT_TRUE(FramesUntil([] { return Controls::active() && PadWidget("btn_Guns"); }, 200));
    Frames(1);
  }
};

TEST_F(SettingsScreenTest, EveryRowChangesItsSettingAtOnceAndSavesIt) {
  EnterWithPopUps("MainMenu");
  ASSERT_EQ(Shown(), Panel::ID::Home);
  Tap("btn_Settings");
  ASSERT_TRUE(SettingsMenu::isOpen());
  EXPECT_EQ(Value("Music"), "80%");

  // The cases run in order and build on each other: inverting the camera gives -1.25 because the
  // row before raised the sensitivity to 1.25. The graphics row reads its key with -1 as the
  // fallback, so a value that was never saved cannot pass for 0. The exact comparisons work
  // because 1.25, 0.75, 1.125 and 0.875 have exact float values.
  struct Case {
    const char* tap;
    std::function<bool()> applied;
  } cases[] = {
      {"btn_MusicDown",
       [] {
         // Checks both the live mixer group and the saved key, since either could change without
         // the other. The tolerance is needed because tenths such as 0.7 have no exact float
         // value.
         return std::abs(AudioManager::MusicGroup()->volume() - 0.7f) < 1e-4f &&
                std::abs(KeyValueStore::Current().GetFloat(SavedKeys::Settings_MusicVolume) -
                         0.7f) < 1e-4f;
       }},
      {"btn_EffectsDown",
       [] { return std::abs(AudioManager::EffectsGroup()->volume() - 0.9f) < 1e-4f; }},
      {"btn_GraphicsLow",
       [] { return KeyValueStore::Current().GetInt(SavedKeys::Settings_Graphics, -1) == 0; }},
      {"btn_ResolutionDown",
       [] {
         // Only the saved value is checked here, again with a tolerance.
         return std::abs(KeyValueStore::Current().GetFloat(SavedKeys::Settings_ResolutionScale) -
                         0.6f) < 1e-4f;
       }},
      {"btn_SensitivityUp", [] { return Input::AxisScale("Mouse X") == 1.25f; }},
      {"btn_InvertY", [] { return Input::AxisScale("Mouse Y") == -1.25f; }},
      {"btn_ShakeDown", [] { return Settings::CameraShake() == 0.75f; }},
      {"btn_Vibration", [] { return !Settings::Vibration(); }},
      {"btn_ControlSizeUp", [] { return Settings::ControlSize() == 1.125f; }},
      {"btn_ControlOpacityDown", [] { return Settings::ControlOpacity() == 0.875f; }},
      {"btn_ColourBlind", [] { return Settings::ColourBlind(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    Tap(c.tap);
    EXPECT_TRUE(c.applied());
  }
  // The label showed 80% at the start, so one step down must read 70%. The rows have to refresh
  // their text as well as the setting.
  EXPECT_EQ(Value("Music"), "70%");
  EXPECT_EQ(Value("Sensitivity"), "1.25x");
  // An on/off row has its text in a "Label" child of the button, so Value, which looks for a
  // separate label, cannot read it.
  EXPECT_EQ(GameObject::Find("btn_InvertY")
                ->transform()
                ->Find("Label")
                ->gameObject()
                ->GetComponent<Text>()
                ->text(),
            "On");

  // Steps stop at the ends of the range.
  for (int i = 0; i < 12; ++i) Tap("btn_ShakeDown");
  // Shake was at 0.75 after the table. Twelve more taps are more than enough to reach 0, and the
  // surplus ones must neither go negative nor wrap round. The bottom of the range reads as a word,
  // not as a percentage.
  EXPECT_EQ(Value("Shake"), "Off");
  EXPECT_EQ(Settings::CameraShake(), 0.f);

  Back();
  EXPECT_FALSE(SettingsMenu::isOpen());
  EXPECT_EQ(Shown(), Panel::ID::Home) << "the screen underneath stays";
  EXPECT_EQ(ShownPopUp(), PopUp::ID::None) << "back closed the settings, not the game";
}

TEST_F(SettingsScreenTest, PauseOpensItAndBackReturnsToThePauseStillFrozen) {
  EnterPlay();
  Pause::Show(false);
  Frames(1);
  Tap("btn_Settings");
  ASSERT_TRUE(SettingsMenu::isOpen());
  // The pause key would normally act on the pause screen, which is still open underneath. Two
  // frames give it time to do so if the settings did not hold it back.
  finger->PressButton(Menu::kPauseButton);
  Frames(2);
  EXPECT_EQ(Shown(), Panel::ID::Pause) << "the pause key does not resume under the settings";
  Tap("btn_SettingsDone");
  EXPECT_FALSE(SettingsMenu::isOpen());
  EXPECT_EQ(Shown(), Panel::ID::Pause);
  // A zero time scale shows that closing the settings did not set the game running; only the
  // resume button below does that.
  EXPECT_EQ(Time::timeScale(), 0.f);
  Tap("btn_Resume");
  EXPECT_EQ(Shown(), Panel::ID::Gameplay);
}

TEST_F(SettingsScreenTest, ADragInTheLayoutEditorMovesTheButtonInPlayAndResetPutsItBack) {
  EnterWithPopUps("MainMenu");
  Tap("btn_Settings");
  Tap("btn_EditLayout");
  auto* editor = GameObject::Find("LayoutEditor")->GetComponent<PadLayoutEditor>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->shown(), "RobotControls");
  RectTransform* handle = editor->Handle("btn_Guns");
  ASSERT_NE(handle, nullptr);
  // The handle's place before the drag. It serves as the reference for the editor, for the button
  // in play and for the reset at the end.
  const Vector2 home = handle->anchoredPosition();

  // A finger takes the guns button and drags it 200 pixels left and 100 up (the canvas is at
  // its reference size: a pixel is a canvas unit).
  const Vector2 from = handle->screenRect().center();
  // Makes sure the press will land on the handle itself. If something covered it, the drag would
  // act on another object and the later failures would be hard to read.
  ASSERT_EQ(EventSystem::PressTargetAt(from), handle->gameObject());
  // The same finger number is used for press, drag and release, which makes them one gesture. A
  // frame runs after each so the phases are handled one at a time.
  finger->Press(7, from);
  Frames(1);
  finger->Drag(7, from + Vector2{-200, 100}, 5);
  Frames(1);
  finger->Release(7);
  Frames(1);
  EXPECT_EQ(handle->anchoredPosition(), home + Vector2(-200, 100));
  // What is saved is the offset from home and not the position, so an offset of zero means the
  // default place.
  EXPECT_EQ(Settings::PadOffset("RobotControls", "btn_Guns"), (Vector2{-200, 100}));

  // In play the guns button is where it was dropped, and a tap there presses it.
  EnterPlay();
  RectTransform* guns = PadWidget("btn_Guns");
  ASSERT_NE(guns, nullptr);
  // `home` was read from the editor's handle, so this also shows that the handle and the real
  // button share the same default position.
  EXPECT_EQ(guns->anchoredPosition(), home + Vector2(-200, 100));
  EXPECT_EQ(EventSystem::PressTargetAt(guns->screenRect().center()), guns->gameObject());
  // The button moved by (-200, 100), so adding (200, -100) to its new centre gives the old one.
  EXPECT_NE(EventSystem::PressTargetAt(guns->screenRect().center() + Vector2{200, -100}),
            guns->gameObject())
      << "nothing of it is left at the old place";

  // Reset from the pause screen: the next frame of play has it back home.
  Pause::Show(false);
  Frames(1);
  Tap("btn_Settings");
  Tap("btn_EditLayout");
  Tap("btn_LayoutReset");
  EXPECT_EQ(Settings::PadOffset("RobotControls", "btn_Guns"), Vector2::zero());
  // The first Back leaves the layout editor and the second leaves the settings, which uncovers the
  // pause screen and its resume button.
  Back();
  Back();
  EXPECT_FALSE(SettingsMenu::isOpen());
  Tap("btn_Resume");
  // This is the same widget as before the pause, with no scene load in between, so the running pad
  // must have picked up the cleared offset by itself.
  EXPECT_EQ(guns->anchoredPosition(), home);
}

TEST_F(SettingsScreenTest, ControlSizeAndOpacityApplyToThePadsAtOnce) {
  EnterPlay();
  RectTransform* guns = PadWidget("btn_Guns");
  ASSERT_NE(guns, nullptr);
  // Size and font are read before any change, because the later checks compare against these
  // originals.
  const Vector2 size = guns->sizeDelta();
  const int font = guns->transform()->Find("Label")->gameObject()->GetComponent<Text>()->fontSize();
  Settings::ControlSize(1.5f);
  Settings::ControlOpacity(0.5f);
  Frames(1);
  EXPECT_EQ(guns->sizeDelta(), size * 1.5f);
  // Font sizes are whole numbers, so the scaled one is rounded and not cut off: 21 would become
  // 31.5 and then 32.
  EXPECT_EQ(guns->transform()->Find("Label")->gameObject()->GetComponent<Text>()->fontSize(),
            static_cast<int>(std::lround(font * 1.5f)));
  // The opacity is set once, on the group of the whole playing screen, and not on each button.
  EXPECT_FLOAT_EQ(Gameplay::Inst()->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  Settings::ControlSize(1.f);
  Frames(1);
  // Going back to 1 must give the first size. If the scale were applied to the current size, 1.5
  // times 1 would leave the button enlarged.
  EXPECT_EQ(guns->sizeDelta(), size) << "sizes never compound";
}

TEST_F(SettingsScreenTest, SettingsSurviveARestartOnTheSameSaveFolder) {
  test::TempDir folder;
  KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
  Settings::CameraSensitivity(2.f);
  Settings::InvertCameraY(true);
  Settings::ControlOpacity(0.5f);
  Settings::PadOffset("RobotControls", "btn_Guns", Vector2{-50, 40});
  AudioManager::MusicVolume(0.3f);
  // Writes the settings out before the engine is taken down, so the second store has them to read
  // from the folder.
  KeyValueStore::Current().Commit();

  // The next run: a fresh engine and the store opened again from the folder.
  TearDown();
  // TearDown has just put the mixer groups back to their defaults, so the 0.3 expected below can
  // only have come from the save. The framework calls TearDown once more at the end, which pairs
  // with this SetUp.
  SetUp();
  KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
  // Installed after the store is opened and before a scene is entered, so that the saved values
  // are there to be applied when play begins.
  Settings::InstallStartupHook();
  EnterPlay();
  // Sensitivity and inversion share one number: a scale of 2 with the sign turned.
  EXPECT_FLOAT_EQ(Input::AxisScale("Mouse Y"), -2.f);
  EXPECT_FLOAT_EQ(AudioManager::MusicGroup()->volume(), 0.3f);
  EXPECT_FLOAT_EQ(Gameplay::Inst()->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  RectTransform* guns = PadWidget("btn_Guns");
  ASSERT_NE(guns, nullptr);
  // The widget is new in this run, so the expected place is worked out from its own recorded home
  // plus the saved offset.
  EXPECT_EQ(guns->anchoredPosition(), guns->GetComponent<PadPlace>()->home + Vector2(-50, 40));
  KeyValueStore::SetCurrent(nullptr);  // closed before its folder goes
}

TEST_F(SettingsScreenTest, TheColourBlindHudShowsValuesAndMarksBesideTheColours) {
  EnterPlay();
  HUD* hud = HUD::Inst();
  ASSERT_NE(hud, nullptr);
  // Reads the colour afresh on each call, since the test compares it before and after the setting
  // changes.
  auto fill = [&] {
    return hud->HealthBar->fillRect()->gameObject()->GetComponent<Image>()->color();
  };
  EXPECT_EQ(fill(), HUD::HealthColour(false));
  EXPECT_FALSE(hud->HealthValue->gameObject()->activeInHierarchy());
  Settings::ColourBlind(true);
  Frames(1);
  EXPECT_EQ(fill(), HUD::HealthColour(true));
  EXPECT_TRUE(hud->HealthMarks->activeInHierarchy());
  EXPECT_TRUE(hud->HealthValue->gameObject()->activeInHierarchy());
  // The value is the fill as a whole percentage without a sign, so a bar at 0.756 would read "76".
  EXPECT_EQ(hud->HealthValue->text(),
            std::to_string(static_cast<int>(std::lround(hud->HealthBar->normalizedValue() * 100))));
  Settings::ColourBlind(false);
  Frames(1);
  EXPECT_FALSE(hud->HealthMarks->activeInHierarchy());
}

TEST_F(SettingsScreenTest, ALostControllerPausesPlayButNotTheMenus) {
  EnterWithPopUps("MainMenu");
  // Called directly, as no real controller is involved. The result says whether this call paused
  // the game: false in the menu, true in play, and false again once the pause screen is up.
  EXPECT_FALSE(Settings::ControllerLost());
  EXPECT_EQ(Shown(), Panel::ID::Home);
  EnterPlay();
  ASSERT_EQ(Shown(), Panel::ID::Gameplay);
  EXPECT_TRUE(Settings::ControllerLost());
  EXPECT_EQ(Shown(), Panel::ID::Pause);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_FALSE(Settings::ControllerLost()) << "already paused";
}

TEST_F(SettingsScreenTest, TheSavedSignShowsAfterAPurchaseOrPayoutAndFades) {
  EnterWithPopUps("MainMenu");
  EXPECT_FALSE(SavedIndicator::shown());
  // Changing the balance is enough to bring up the sign; no shop screen is needed.
  Core::Coins(Core::Coins() - 100);  // a purchase
  Frames(1);
  EXPECT_TRUE(SavedIndicator::shown());
  // Waits for the full time on show plus the fade, with a tenth of a second to spare so the last
  // frame of the fade is over.
  Seconds(SavedIndicator::kShownSeconds + SavedIndicator::kFadeSeconds + 0.1);
  EXPECT_FALSE(SavedIndicator::shown());
  Enter("Gameplay");
  Core::Diamonds(Core::Diamonds() + 3);  // a level's payout
  Frames(1);
  EXPECT_TRUE(SavedIndicator::shown()) << "it lives across scene loads";
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

// Signs over the enemies in view: none for the player's own body, one behind the camera or out
// of range; with the colour-blind setting a different shape in a different colour.
class EnemyMarkersTest : public test::EngineFixture {
 protected:
  // Builds just enough of a scene by hand: a camera, a stretched canvas and the marker layer under
  // it. The camera keeps its starting pose, which makes positive z ahead in the test below.
  void SetUp() override {
    EngineFixture::SetUp();
    // The store is shared by the whole process, so it is dropped before and after each test; a
    // ColourBlind or Vibration setting from one test should not reach the next.
    KeyValueStore::SetCurrent(nullptr);
    Canvas::screenSize(Vector2{1280, 720});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>()->SetStretched();
    canvas->AddComponent<Canvas>();
    GameObject* layer = GameObject::Create("EnemyMarkers", canvas->transform());
    layer->AddComponent<RectTransform>()->SetStretched();
    markers = layer->AddComponent<EnemyMarkers>();
  }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
  // Makes a stand-alone enemy. The root stays at the origin and only the body is moved to `at`, so
  // the distances in the test hold only if the markers follow the active body. `_active` is set by
  // hand to that body.
  template <class Body = Transformer>
  static TransformerController* Shifter(Vector3 at) {
    GameObject* root = GameObject::Create("Shifter");
    auto* controller = root->AddComponent<TransformerController>();
    GameObject* body = GameObject::Create("Body", root->transform());
    body->transform()->position(at);
    controller->_active = body->AddComponent<Body>();
    return controller;
  }
  EnemyMarkers* markers = nullptr;
};

TEST_F(EnemyMarkersTest, OnlyEnemiesInViewAndInRangeAreMarkedByShapeAndColour) {
  Shifter({0, 0, 20});   // ahead
  Shifter({3, 0, 40});   // ahead, farther
  Shifter({0, 0, -20});  // behind the camera
  Shifter({0, 0, 200});  // out of range
  Frames(2);
  // Four enemies exist but only those at 20 and 40 count, so the range must end somewhere between
  // 40 and 200.
  EXPECT_EQ(markers->shown(), 2);
  // Gives the shape of the first marker that is switched on, skipping inactive children, or an
  // empty string if there is none.
  auto sign = [&] {
    for (Transform* t : markers->transform()->children())
      if (t->gameObject()->activeSelf())
        return t->Find("Sign")->gameObject()->GetComponent<Image>()->sprite().shape;
    return std::string();
  };
  EXPECT_EQ(sign(), "icon:down");
  Settings::ColourBlind(true);
  Frames(1);
  // The enemies have not changed, so one frame after the setting the existing markers must show
  // the other shape.
  EXPECT_EQ(sign(), "icon:close");
}

// A drop of the health bar is a hit: one short buzz per burst of damage, none for healing,
// none with vibration off.
class HudBuzzTest : public EnemyMarkersTest {};

TEST_F(HudBuzzTest, AHitOnTheHealthBarBuzzesOnceUnlessVibrationIsOff) {
  Platform::Reset();
  // The cast to a reference throws if the backend is of another type, which ends the test at once
  // instead of letting it count nothing.
  auto& recorder = dynamic_cast<RecordingPlatformBackend&>(Platform::backend());
  GameObject* obj = GameObject::Create("HUD");
  obj->AddComponent<RectTransform>()->SetStretched();
  GameObject* barObj = GameObject::Create("HealthBar", obj->transform());
  barObj->AddComponent<RectTransform>();
  auto* bar = barObj->AddComponent<Slider>();
  bar->maxValue(1.f);
  bar->value(1.f);
  auto* hud = obj->AddComponent<HUD>();
  hud->HealthBar = bar;
  // Runs a frame with the bar full, so the HUD has a starting health to measure the first drop
  // from.
  Frames(1);
  // Returns the total number of buzzes so far and not the new ones, so a repeated number means
  // that the step added none.
  auto hit = [&](float health) {
    bar->value(health);
    Frames(1);
    return recorder.vibrations().size();
  };
  EXPECT_EQ(hit(0.8f), 1u);
  EXPECT_EQ(hit(0.79f), 1u) << "the same burst of damage a frame later";
  // Half a second lets the burst of damage end. Without the pause, a missing buzz on the next line
  // could be put down to the burst and not to healing.
  Seconds(0.5);
  EXPECT_EQ(hit(0.9f), 1u) << "healing";
  // The drop is from the healed 0.9 to 0.6. No pause is needed before it, because healing does not
  // start a burst.
  EXPECT_EQ(hit(0.6f), 2u) << "the next hit";
  Settings::Vibration(false);
  Seconds(0.5);
  // The pause before this hit rules out the burst limit, so only the setting can be what keeps the
  // count at 2.
  EXPECT_EQ(hit(0.3f), 2u);
  Platform::Reset();
}

}  // namespace
}  // namespace sc
