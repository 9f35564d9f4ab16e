#pragma once
// The settings screen: an overlay on its own canvas (over the screens and the information bar,
// under the pop-ups), opened from the home screen and from the pause screen of the playing
// scenes. Every row changes its setting at once and saves it: music and effects volume,
// graphics preset and resolution scale, camera sensitivity, invert camera Y, camera shake,
// vibration, touch-control size and opacity, the colour-blind-friendly HUD, and the layout
// editor for the touch pads. Back (Escape, the pad's Back, the Done button) closes it, first
// the layout editor when that is open; the screen underneath is left as it was.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerReceiver.h"

namespace sc {

class Button;
class Image;
class RectTransform;
class Text;

class SettingsMenu : public Behaviour {
  SC_OBJECT(SettingsMenu, Behaviour)

 public:
  enum class Row {
    Music,
    Effects,
    Graphics,
    Resolution,
    Sensitivity,
    InvertY,
    Shake,
    Vibration,
    ControlSize,
    ControlOpacity,
    ColourBlind,
  };
  static constexpr int kRows = 11;

  // The value label of each row (by Row), and the three preset buttons.
  std::vector<Ref<Text>> values;
  std::vector<Ref<Button>> presets;
  // The chosen preset's button colour and the others'.
  Color chosenColour{1, 0.62f, 0.1f, 1};
  Color otherColour{0.25f, 0.5f, 0.85f, 1};
  Ref<Button> btn_Close;
  Ref<Button> btn_Layout;
  // The shown part (the menu's own object stays active so that the scene finds it).
  Ref<GameObject> screen;
  Ref<GameObject> layoutEditor;

  SettingsMenu() { UseHooks(kNoHooks); }

  // The scene's settings screen, or null.
  static SettingsMenu* Inst();
  // Shows the scene's settings screen (false when the scene has none).
  static bool Open();
  static bool isOpen();
  // Closes the layout editor if it is open, else the settings screen. False when neither was.
  static bool Back();

  // One step of a row: +1 or -1 (a toggle flips either way; Graphics selects a preset by the
  // step's sign from the current one).
  void Step(Row row, int direction);
  void SelectPreset(int preset);
  // Re-reads every value into the labels.
  void Refresh();
  // What a row's label shows for the saved value ("80%", "1.25x", "On", "Off", "High").
  static std::string Describe(Row row);

  void Awake() override;
};

// The layout editor: a preview of one pad at a time (tabs for the five shapes), built from the
// gameplay screen's pad template, whose buttons are dragged to new places. A drop saves the
// new place (Settings::PadOffset); Reset puts the shown pad's buttons back where they started.
class PadLayoutEditor : public Behaviour {
  SC_OBJECT(PadLayoutEditor, Behaviour)

 public:
  // The template whose pads are previewed, and the pad shown first.
  std::string padsTemplate;
  std::string pad = "RobotControls";
  // Where the preview handles go (a full-screen safe area).
  Ref<RectTransform> area;
  Ref<Text> title;
  // The tab of each pad (tabPads[i] is the pad of tabs[i]); the shown pad's tab takes
  // chosenColour, the others otherColour.
  std::vector<Ref<Button>> tabs;
  std::vector<std::string> tabPads;
  Color chosenColour{1, 0.62f, 0.1f, 1};
  Color otherColour{0.25f, 0.5f, 0.85f, 1};

  PadLayoutEditor() { UseHooks(kNoHooks); }

  void Show(const std::string& padName);
  // Every button of the shown pad back to its default place.
  void ResetPad();
  // The handles of the shown pad, by button name (tests and the scripted player).
  RectTransform* Handle(const std::string& button) const;
  const std::string& shown() const { return pad; }

  void OnEnable() override;

 private:
  void Clear();
  std::vector<Ref<GameObject>> handles_;
};

// One draggable preview widget of the layout editor.
class PadHandle : public PointerReceiver {
  SC_OBJECT(PadHandle, PointerReceiver)

 public:
  std::string pad;
  std::string button;
  Vector2 home;

  bool handlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  Vector2 grabbed_;
};

}  // namespace sc
