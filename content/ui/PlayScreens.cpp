/*
 * Builds the pause, success and fail dialogs under the canvas and leaves them hidden on the menu.
 * Each builder gets its panel and an empty content area from one shared template, fills that area
 * with labels, icons and buttons, and stores the ones the panel works with in the panel's fields.
 * The template also appends the panel to the menu's list, and the entry point at the end relies on
 * that to find and hide what was added.
 */
#include "content/ui/PlayScreens.h"

#include <vector>

#include "content/ui/SettingsScreen.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Menu.h"
#include "game/modes/Fail.h"
#include "game/modes/Success.h"
#include "game/ui/Pause.h"

namespace sc::content {
namespace {

using namespace skin;

// As an anchor this makes offsets count from the parent's middle, with positive y going up.
constexpr Vector2 kCentre{0.5f, 0.5f};

// A full-screen panel with a dim backdrop and a titled window; returns the window's content.
template <class P>
P* AddDialogScreen(Menu* menu, Transform* canvas, const char* name, const char* title, Vector2 size,
                   Transform*& content) {
  GameObject* obj = Stretched(name, canvas);
  auto* panel = obj->AddComponent<P>();
  panel->log = true;
  Backdrop(obj->transform());
  GameObject* window = Window(obj->transform(), "Window", title, size);
  // Callers lay out their widgets under this child, not under the window itself, so their offsets
  // are relative to the content area.
  content = window->transform()->Find("Content");
  menu->panels.push_back(panel);
  return panel;
}

// The settings entry of the pause screen: a button for the pause window's column (placed with
// the others, `size` each), or null while the game has no settings screen to open.
Button* PauseSettingsEntry(Pause* /*pause*/, Transform* content, Vector2 size) {
  return AddSettingsButton(content, kCentre, Vector2::zero(), size, false);
}

void BuildPause(Menu* menu, Transform* canvas) {
  // Filled in by AddDialogScreen through its reference parameter, so that call has to come before
  // any widget is made.
  Transform* c = nullptr;
  auto* pause = AddDialogScreen<Pause>(menu, canvas, "Paused", "Paused", Vector2{560, 420}, c);
  pause->ad = AdFormat::BANNER;
  const Vector2 size{400, 88};
  const Vector2 zero = Vector2::zero();
  pause->btn_Next = MakeButton(c, "btn_Resume", "Resume", icon::Play, kCentre, zero, size);
  // Restart and Home recur in all three dialogs under one canvas, so their object names carry the
  // dialog's name to stay distinct.
  pause->btn_Restart = MakeButton(c, "btn_PauseRestart", "Restart", icon::Restart, kCentre, zero,
                                  size, ButtonStyle::Secondary);
  Button* settings = PauseSettingsEntry(pause, c, size);
  pause->btn_Home = MakeButton(c, "btn_PauseHome", "Home", icon::Home, kCentre, zero, size,
                               ButtonStyle::Secondary);
  // One column, 100 apart, centred in the window's content; the window grows with it.
  std::vector<Button*> column = {pause->btn_Next.get(), pause->btn_Restart.get()};
  // A null entry must stay out of the column, since the loop below dereferences each one. Pushing
  // it here puts it between Restart and Home.
  if (settings) column.push_back(settings);
  column.push_back(pause->btn_Home.get());
  const float step = 100;
  // Half the column's span, so the rows balance around zero: three buttons sit at 100, 0 and -100,
  // four at 150, 50, -50 and -150. At 88 high, they keep a gap of 12.
  const float top = step * static_cast<float>(column.size() - 1) / 2;
  for (size_t i = 0; i < column.size(); ++i)
    column[i]->GetComponent<RectTransform>()->anchoredPosition(
        Vector2{0, top - step * static_cast<float>(i)});
  // The starting height of 420 is for three buttons; a fourth makes it 520. The test also keeps
  // the unsigned subtraction below from wrapping.
  if (column.size() > 3) {
    // The content's parent is the window that AddDialogScreen made.
    auto* window = c->parent()->gameObject()->GetComponent<RectTransform>();
    window->sizeDelta(window->sizeDelta() +
                      Vector2{0, step * static_cast<float>(column.size() - 3)});
  }
}

void BuildSuccess(Menu* menu, Transform* canvas) {
  Transform* c = nullptr;
  auto* success =
      AddDialogScreen<Success>(menu, canvas, "Success", "Level complete!", Vector2{760, 480}, c);
  // The payout: coins on the left, diamonds on the right, their doubled amounts beneath.
  MakeIcon(c, "CoinIcon", icon::Coin, kCentre, Vector2{-250, 130}, Vector2{56, 56}, Palette::Coin);
  // The zeros in the four amount labels are placeholders; the panel gets the labels through its
  // fields.
  success->txtCoins = MakeLabel(c, "txtCoins", "0", kCentre, Vector2{-120, 130}, Vector2{190, 56},
                                40, TextAnchor::MiddleLeft);
  MakeIcon(c, "DiamondIcon", icon::Diamond, kCentre, Vector2{90, 130}, Vector2{56, 56},
           Palette::Diamond);
  success->txtDiamonds = MakeLabel(c, "txtDiamonds", "0", kCentre, Vector2{220, 130},
                                   Vector2{190, 56}, 40, TextAnchor::MiddleLeft);
  MakeLabel(c, "DoubleCaption", "With a video:", kCentre, Vector2{-230, 50}, Vector2{200, 36}, 24,
            TextAnchor::MiddleLeft, Palette::TextDim);
  MakeIcon(c, "CoinDoubleIcon", icon::Coin, kCentre, Vector2{-80, 50}, Vector2{32, 32},
           Palette::Coin);
  success->txtCoinsDouble =
      MakeLabel(c, "txtCoinsDouble", "0", kCentre, Vector2{10, 50}, Vector2{140, 36}, 26,
                TextAnchor::MiddleLeft, Palette::TextDim);
  MakeIcon(c, "DiamondDoubleIcon", icon::Diamond, kCentre, Vector2{110, 50}, Vector2{32, 32},
           Palette::Diamond);
  success->txtDiamondsDouble =
      MakeLabel(c, "txtDiamondsDouble", "0", kCentre, Vector2{200, 50}, Vector2{140, 36}, 26,
                TextAnchor::MiddleLeft, Palette::TextDim);
  success->btnDouble = MakeButton(c, "btn_Double", "Double", icon::Video, kCentre, Vector2{0, -40},
                                  Vector2{300, 88}, ButtonStyle::Secondary);
  // An empty caption leaves these two round buttons with only their icons, which makes room for
  // the wide Next button on the same row.
  success->btn_Home = MakeButton(c, "btn_SuccessHome", "", icon::Home, kCentre, Vector2{-270, -140},
                                 Vector2{88, 88}, ButtonStyle::Round);
  success->btn_Restart = MakeButton(c, "btn_SuccessRestart", "", icon::Restart, kCentre,
                                    Vector2{-160, -140}, Vector2{88, 88}, ButtonStyle::Round);
  success->btn_Next = MakeButton(c, "btn_SuccessNext", "Next", icon::Next, kCentre,
                                 Vector2{150, -140}, Vector2{300, 88});
}

void BuildFail(Menu* menu, Transform* canvas) {
  Transform* c = nullptr;
  auto* fail = AddDialogScreen<Fail>(menu, canvas, "Fail", "Level failed", Vector2{640, 360}, c);
  MakeLabel(c, "Message", "Your machine was destroyed", kCentre, Vector2{0, 60}, Vector2{560, 44},
            28, TextAnchor::MiddleCenter, Palette::TextDim);
  // Centred 145 either side of the middle, two buttons 270 wide leave a gap of 20.
  const Vector2 size{270, 88};
  fail->btn_Restart =
      MakeButton(c, "btn_FailRestart", "Restart", icon::Restart, kCentre, Vector2{-145, -60}, size);
  fail->btn_Home = MakeButton(c, "btn_FailHome", "Home", icon::Home, kCentre, Vector2{145, -60},
                              size, ButtonStyle::Secondary);
}

}  // namespace

void BuildPlayScreens(Menu* menu, Transform* canvas) {
  // Taken before anything is built, so that panels already on the menu keep their active state.
  const size_t first = menu->panels.size();
  BuildPause(menu, canvas);
  BuildSuccess(menu, canvas);
  BuildFail(menu, canvas);
  for (size_t i = first; i < menu->panels.size(); ++i)
    if (Panel* p = menu->panels[i].get()) p->gameObject()->SetActive(false);
}

}  // namespace sc::content
