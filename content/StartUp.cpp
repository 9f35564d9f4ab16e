/*
 * Runs the start-up hooks of the game's subsystems from one place, beginning with the main-thread
 * queue and the core and ending with settings.
 */
#include "content/Content.h"
#include "game/ads/Ads.h"
#include "game/core/AudioManager.h"
#include "game/core/Core.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/Settings.h"
#include "game/ui/PopUp.h"

namespace sc::content {

void InstallStartupHooks() {
  MainThreadQueue::Init();
  Core::StartUp();
  Ads::InstallStartupHook();
  AudioManager::InstallStartupHook();
  PopUpManager::InstallStartupHook();
  Settings::InstallStartupHook();
}

}  // namespace sc::content
