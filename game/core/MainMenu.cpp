#include "game/core/MainMenu.h"

#include "engine/services/Platform.h"
#include "game/core/AudioManager.h"

namespace sc {

void MainMenu::Start() {
  Menu::Start();
  if (!Panel::active()) Panel::Open(Panel::ID::Home, "");
  AudioManager::Music(Music);
  // The platform knows only locked or free; a free, visible pointer is the menu's need.
  Platform::cursorLocked(false);
  Platform::cursorVisible(true);
}

}  // namespace sc
