/*
 * Builds the settings window, its rows and the pad layout editor, and wires them to SettingsMenu.
 * Row helpers create the controls, whose presses call Step or SelectPreset on the menu, and store
 * the labels and buttons in the menu's lists so that it can update them. The values list has to be
 * sized before the first row is built, because rows write into it by index. AddSettingsButton
 * builds the screen together with the button that opens it, and DescribeAppliedSettings separately
 * reads back the values in effect.
 */
#include "content/ui/SettingsScreen.h"

#include <cstdio>
#include <string>

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/Settings.h"
#include "game/shapes/Gameplay.h"
#include "game/shapes/SafeArea.h"
#include "game/ui/SettingsMenu.h"

namespace sc::content {
namespace {

using namespace skin;
using Row = SettingsMenu::Row;

constexpr Vector2 kCentre{0.5f, 0.5f};
// Over the screens and the information bar, under the pop-ups (500) and the adverts.
constexpr int kSettingsSortingOrder = 400;
// Every control of the screen is at least this tall: a comfortable thumb on a phone.
constexpr float kControl = kMinTouchTarget;
static_assert(kControl >= kMinTouchTarget);
// Six rows of kControl fill the window's content (540 tall) with a hair between them.
constexpr float kRowPitch = 90;
// The content is 1080 - 32 = 1048 wide, so each of the two columns gets 524 and has its centre 262
// from the middle.
constexpr float kColumnX = 262;
constexpr float kTopRow = 225;
// Fits the narrowest canvas (4:3, about 1100 units wide) and the shortest (19.5:9, 650 tall).
constexpr Vector2 kWindowSize{1080, 640};

// Null when the button was made with an empty label, since MakeButton then creates no Label child.
sc::Text* LabelOf(Button* b) {
  Transform* t = b->transform()->Find("Label");
  return t ? t->gameObject()->GetComponent<sc::Text>() : nullptr;
}

struct Place {
  float x, y;  // the row's column centre and height in the window's content
};

// The caption covers -251 to -45 from the column's centre, ending just before the minus button,
// which starts at -44. A wider caption would run under the controls.
void RowCaption(Transform* c, const char* name, const char* text, Place at) {
  MakeLabel(c, (std::string(name) + "Caption").c_str(), text, kCentre, Vector2{at.x - 148, at.y},
            Vector2{206, 64}, 24, TextAnchor::MiddleLeft, Palette::TextDim);
}

// Caption, minus, value, plus.
void StepperRow(SettingsMenu* menu, Transform* c, const char* name, const char* text, Row row,
                Place at) {
  RowCaption(c, name, text, at);
  // The handlers hold a Ref instead of the raw pointer and test it at each press, so an empty one
  // makes the press do nothing.
  const Ref<SettingsMenu> self(menu);
  Button* minus =
      MakeButton(c, (std::string("btn_") + name + "Down").c_str(), "-", nullptr, kCentre,
                 Vector2{at.x, at.y}, Vector2{kControl, kControl}, ButtonStyle::Secondary);
  minus->onClick.AddListener([self, row] {
    if (self) self->Step(row, -1);
  });
  // Indexed by the Row value, not by the order of calls, so rows can be moved on the screen
  // freely. The label starts blank and the menu writes the text.
  menu->values[static_cast<size_t>(row)] =
      MakeLabel(c, (std::string(name) + "Value").c_str(), "", kCentre, Vector2{at.x + 95, at.y},
                Vector2{110, 56}, 30, TextAnchor::MiddleCenter, Palette::Text);
  Button* plus =
      MakeButton(c, (std::string("btn_") + name + "Up").c_str(), "+", nullptr, kCentre,
                 Vector2{at.x + 190, at.y}, Vector2{kControl, kControl}, ButtonStyle::Secondary);
  plus->onClick.AddListener([self, row] {
    if (self) self->Step(row, +1);
  });
}

// Caption and one button showing On or Off.
void ToggleRow(SettingsMenu* menu, Transform* c, const char* name, const char* text, Row row,
               Place at) {
  RowCaption(c, name, text, at);
  const Ref<SettingsMenu> self(menu);
  // The starting text must not be empty, or there would be no label for LabelOf to find below.
  Button* b = MakeButton(c, (std::string("btn_") + name).c_str(), "Off", nullptr, kCentre,
                         Vector2{at.x + 95, at.y}, Vector2{258, kControl}, ButtonStyle::Secondary);
  // One button has no down direction, so it sends +1 through the same Step call as the steppers.
  b->onClick.AddListener([self, row] {
    if (self) self->Step(row, +1);
  });
  // The button's own lettering serves as the value label, so the menu writes a toggle's state just
  // as it writes a stepper's number.
  menu->values[static_cast<size_t>(row)] = LabelOf(b);
}

// The preset number is the button's position: 0 for Low, 1 for Med, 2 for High. The same order
// goes into menu->presets, so index and number agree; reordering the names means changing the
// numbers too. This row stores nothing in menu->values.
void PresetRow(SettingsMenu* menu, Transform* c, Place at) {
  RowCaption(c, "Graphics", "Graphics", at);
  const Ref<SettingsMenu> self(menu);
  const char* names[] = {"btn_GraphicsLow", "btn_GraphicsMedium", "btn_GraphicsHigh"};
  const char* labels[] = {"Low", "Med", "High"};
  for (int i = 0; i < 3; ++i) {
    Button* b = MakeButton(c, names[i], labels[i], nullptr, kCentre,
                           Vector2{at.x + 2 + 104.f * static_cast<float>(i), at.y},
                           Vector2{100, kControl}, ButtonStyle::Primary);
    // MakeButton would letter a button this tall at 28 (68 * 0.42, cut to a whole number), which
    // is large for a width of 100.
    if (sc::Text* label = LabelOf(b)) label->fontSize(24);
    b->onClick.AddListener([self, i] {
      if (self) self->SelectPreset(i);
    });
    menu->presets.emplace_back(b);
  }
}

GameObject* BuildLayoutEditor(Transform* root) {
  GameObject* obj = Stretched("LayoutEditor", root);
  // Fully opaque, unlike the Backdrop colour, so the settings window behind it does not show
  // through.
  obj->AddComponent<Image>()->color(Color(0.05f, 0.07f, 0.11f, 1.f));
  auto* editor = obj->AddComponent<PadLayoutEditor>();
  editor->padsTemplate = kPadsTemplatePath;
  editor->chosenColour = Palette::Primary;
  editor->otherColour = Palette::Secondary;
  // The handles lie in the same safe area as the pads in play.
  GameObject* area = Stretched("Area", obj->transform());
  area->AddComponent<SafeArea>();
  // The editor gets the inset rectangle, not the full screen, so places are measured in the same
  // frame as in play.
  editor->area = area->GetComponent<RectTransform>();

  Transform* t = obj->transform();
  editor->title = MakeLabel(t, "Hint", "Drag the buttons", kCentre, Vector2{0, 110},
                            Vector2{520, 50}, 32, TextAnchor::MiddleCenter, Palette::Text);
  MakeLabel(t, "SubHint", "The new places are used in play", kCentre, Vector2{0, 66},
            Vector2{520, 36}, 24, TextAnchor::MiddleCenter, Palette::TextDim);
  struct Tab {
    const char* name;
    const char* label;
    const char* icon;
    const char* pad;
  };
  // The last column is the pad's object name, which is passed to Show. It has to match the names
  // in the pads' template; RobotControls is also looked up on the gameplay screen further down.
  const Tab tabs[] = {{"btn_PadRobot", "Robot", icon::Robot, "RobotControls"},
                      {"btn_PadCar", "Car", icon::Car, "CarControls"},
                      {"btn_PadTruck", "Truck", icon::Truck, "TruckControls"},
                      {"btn_PadDino", "Dino", icon::Dino, "DinoControls"},
                      {"btn_PadFly", "Flyer", icon::Fly, "FlyControls"}};
  const Ref<PadLayoutEditor> self(editor);
  // The tabs run along the top edge, above every pad's shape row; Reset and Done sit in the
  // middle, where no pad has a button.
  constexpr float kTabPitch = 190;
  // Five tabs centred on the middle one: -380, -190, 0, 190 and 380. With a width of 184 they span
  // 944, inside the narrowest canvas of about 1100.
  float x = -2 * kTabPitch;
  for (const Tab& tab : tabs) {
    Button* b = MakeButton(area->transform(), tab.name, tab.label, tab.icon, Vector2{0.5f, 1},
                           Vector2{x, -50}, Vector2{184, kControl}, ButtonStyle::Secondary);
    const std::string pad = tab.pad;
    // tabs and tabPads are parallel lists: the same index gives a button and its pad, so both are
    // extended in the same pass.
    editor->tabs.emplace_back(b);
    editor->tabPads.push_back(pad);
    // The string is captured by value, so the handler owns its copy after the loop ends.
    b->onClick.AddListener([self, pad] {
      if (self) self->Show(pad);
    });
    x += kTabPitch;
  }
  // Reset and Done hang from the editor's root, not from the safe area, since the middle of the
  // screen needs no inset.
  Button* reset = MakeButton(t, "btn_LayoutReset", "Reset", icon::Restart, kCentre,
                             Vector2{-110, 0}, Vector2{200, kControl}, ButtonStyle::Danger);
  reset->onClick.AddListener([self] {
    if (self) self->ResetPad();
  });
  Button* done = MakeButton(t, "btn_LayoutDone", "Done", icon::Check, kCentre, Vector2{110, 0},
                            Vector2{200, kControl}, ButtonStyle::Primary);
  done->onClick.AddListener([] { SettingsMenu::Back(); });
  obj->SetActive(false);
  return obj;
}

}  // namespace

GameObject* BuildSettingsScreen() {
  GameObject* root = Stretched("Settings", nullptr);
  root->AddComponent<Canvas>()->sortingOrder(kSettingsSortingOrder);
  auto* menu = root->AddComponent<SettingsMenu>();
  menu->chosenColour = Palette::Primary;
  menu->otherColour = Palette::Secondary;
  // Has to come before the row helpers, which assign by index and do not grow the list.
  menu->values.resize(SettingsMenu::kRows);
  // Hiding applies to this child only. The root with the SettingsMenu component stays active while
  // the screen is closed.
  GameObject* screen = Stretched("Screen", root->transform());
  menu->screen = screen;
  Backdrop(screen->transform());
  GameObject* window = Window(screen->transform(), "Window", "Settings", kWindowSize);
  Transform* c = window->transform()->Find("Content");

  const float left = -kColumnX, right = kColumnX;
  // Row 0 is at 225 and row 5 at -225. With controls 88 high they cover -269 to 269, inside the
  // content's -270 to 270.
  auto row = [](int i) { return kTopRow - kRowPitch * static_cast<float>(i); };
  StepperRow(menu, c, "Music", "Music", Row::Music, {left, row(0)});
  StepperRow(menu, c, "Effects", "Effects", Row::Effects, {left, row(1)});
  PresetRow(menu, c, {left, row(2)});
  StepperRow(menu, c, "Resolution", "Resolution", Row::Resolution, {left, row(3)});
  StepperRow(menu, c, "Sensitivity", "Camera speed", Row::Sensitivity, {left, row(4)});
  ToggleRow(menu, c, "InvertY", "Invert camera Y", Row::InvertY, {left, row(5)});

  StepperRow(menu, c, "Shake", "Camera shake", Row::Shake, {right, row(0)});
  ToggleRow(menu, c, "Vibration", "Vibration", Row::Vibration, {right, row(1)});
  StepperRow(menu, c, "ControlSize", "Button size", Row::ControlSize, {right, row(2)});
  StepperRow(menu, c, "ControlOpacity", "Button opacity", Row::ControlOpacity, {right, row(3)});
  ToggleRow(menu, c, "ColourBlind", "Colour-blind HUD", Row::ColourBlind, {right, row(4)});
  // No listener is attached here to this button or to Done; both are handed to the menu through
  // its fields. The width of 474 fills the row from the caption's left edge nearly to the plus
  // buttons' right edge.
  menu->btn_Layout =
      MakeButton(c, "btn_EditLayout", "Edit button layout", icon::Wrench, kCentre,
                 Vector2{right - 13, row(5)}, Vector2{474, kControl}, ButtonStyle::Secondary);

  // Done sits at the title bar's right end: the rows leave no room for a seventh.
  menu->btn_Close = MakeButton(window->transform(), "btn_SettingsDone", "Done", icon::Check,
                               Vector2{1, 1}, Vector2{-110, -40}, Vector2{190, kControl});
  // Built after the window, as a later child of the same screen, so it is drawn over it. It is
  // hidden along with the screen.
  menu->layoutEditor = BuildLayoutEditor(screen->transform());
  screen->SetActive(false);
  return root;
}

// Reads the mixer groups, input axes and widgets where it can, so the line shows what reached them
// and not just what was stored.
std::string DescribeAppliedSettings() {
  char line[512];
  std::snprintf(line, sizeof line,
                "music=%.2f effects=%.2f mouseX=%.2f mouseY=%.2f shake=%.2f vibration=%d "
                "graphics=%d resolution=%.2f colourblind=%d",
                AudioManager::MusicGroup()->volume(), AudioManager::EffectsGroup()->volume(),
                Input::AxisScale("Mouse X"), Input::AxisScale("Mouse Y"), Settings::CameraShake(),
                Settings::Vibration() ? 1 : 0, Settings::GraphicsPreset(),
                Settings::ResolutionScale(), Settings::ColourBlind() ? 1 : 0);
  // Copied out here because the buffer is reused for the optional parts below. snprintf cuts off
  // text that does not fit instead of overrunning it.
  std::string text = line;
  // Without a gameplay screen the line ends after the common part. Opacity and the guns button are
  // looked up separately, so either can be absent without dropping the other.
  if (Gameplay* screen = Gameplay::Inst()) {
    if (auto* group = screen->GetComponent<CanvasGroup>()) {
      std::snprintf(line, sizeof line, " opacity=%.2f", group->alpha());
      text += line;
    }
    if (Transform* guns = screen->transform()->Find("RobotControls/btn_Guns"))
      if (auto* rt = guns->gameObject()->GetComponent<RectTransform>()) {
        // Size is the width alone.
        std::snprintf(line, sizeof line, " guns=%.0f,%.0f size=%.0f", rt->anchoredPosition().x,
                      rt->anchoredPosition().y, rt->sizeDelta().x);
        text += line;
      }
  }
  return text;
}

Button* AddSettingsButton(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                          bool round) {
  // The returned root is not kept: it has no parent, and the handler below reaches the screen
  // through the static Open. A second call in the same scene would build a second screen.
  BuildSettingsScreen();
  Button* b = MakeButton(parent, "btn_Settings", "Settings", icon::Settings, anchor, position, size,
                         round ? ButtonStyle::Round : ButtonStyle::Secondary);
  b->onClick.AddListener([] { SettingsMenu::Open(); });
  return b;
}

}  // namespace sc::content
