/*
 * Sends the back and pause buttons to whichever screen lies on top, and starts a scene's music and
 * panels. Awake publishes the instance and registers the two axes, Start plays the music and works
 * through the loading parameters, and Update polls the buttons. The key handlers are static and
 * work from the panel, pop-up and settings state alone, so they need no menu object.
 */
#include "game/core/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/AudioManager.h"
#include "game/core/Loading.h"
#include "game/ui/InfoBar.h"
#include "game/ui/Pause.h"
#include "game/ui/PopUp.h"
#include "game/ui/SettingsMenu.h"

namespace sc {
namespace {

Ref<Menu>& InstRef() {
  static Ref<Menu> inst;
  return inst;
}

Ref<InfoBar>& InfoRef() {
  static Ref<InfoBar> info;
  return info;
}

bool LoadingShown() {
  Loading* loading = Loading::Inst();
  return loading && loading->gameObject()->activeSelf();
}

}  // namespace

Menu::Menu() { UseHooks(kUpdate); }

Menu* Menu::Inst() { return InstRef().get(); }
InfoBar* Menu::info() { return InfoRef().get(); }
void Menu::info(InfoBar* bar) { InfoRef() = bar; }

bool Menu::TogglePause() {
  Panel* current = Panel::active();
  // No active panel is read as None, so the tests below need no null check.
  const Panel::ID shown = current ? current->id() : Panel::ID::None;
  if (shown == Panel::ID::Pause) {
    current->Play();  // resume
    return true;
  }
  // Playing: the gameplay screen is up, or no screen is (a race).
  if ((shown == Panel::ID::Gameplay || shown == Panel::ID::None) && Panel::Get(Panel::ID::Pause)) {
    Pause::Show(false);
    return true;
  }
  return false;
}

void Menu::Back() {
  // The order is from the top layer down, and each layer that acts uses up the press. With a
  // pop-up over the pause screen, the first press closes the pop-up and the next one resumes.
  if (LoadingShown()) return;
  if (PopUp::active()) {
    PopUp::Open(PopUp::ID::None);
    return;
  }
  if (SettingsMenu::Back()) return;  // the settings screen lies over the screen underneath
  if (TogglePause()) return;
  if (InfoBar* bar = info(); bar && bar->isActiveAndEnabled()) bar->Back();
}

void Menu::PauseKey() {
  // Unlike Back, this key is swallowed by an open pop-up or settings screen, so play can't resume
  // underneath it.
  if (LoadingShown() || PopUp::active() || SettingsMenu::isOpen()) return;
  TogglePause();
}

void Menu::Awake() {
  InstRef() = this;
  // The app's key mapping registers them too; headless runs and tests have no mapping.
  Input::RegisterAxis(kBackButton);
  Input::RegisterAxis(kPauseButton);
}

void Menu::Start() {
  AudioManager::Music(Music);
  for (const Loading::Parameter& p : Loading::parameters()) {
    if (p.type == Loading::Parameter::Type::Panel)
      Panel::Open(static_cast<Panel::ID>(p.intValue), p.stringValue);
  }
}

void Menu::Update() {
  if (Input::GetButtonDown(kBackButton)) Back();
  if (Input::GetButtonDown(kPauseButton)) PauseKey();
}

}  // namespace sc
