#include "game/core/Menu.h"

#include "game/core/AudioManager.h"
#include "game/core/Loading.h"
#include "game/ui/InfoBar.h"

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

}  // namespace

Menu* Menu::Inst() { return InstRef().get(); }
InfoBar* Menu::info() { return InfoRef().get(); }
void Menu::info(InfoBar* bar) { InfoRef() = bar; }

void Menu::Awake() { InstRef() = this; }

void Menu::Start() {
  AudioManager::Music(Music);
  for (const Loading::Parameter& p : Loading::parameters()) {
    if (p.type == Loading::Parameter::Type::Panel)
      Panel::Open(static_cast<Panel::ID>(p.intValue), p.stringValue);
  }
}

}  // namespace sc
