#include "content/Content.h"
#include "game/ads/Ads.h"
#include "game/core/AudioManager.h"
#include "game/core/Core.h"
#include "game/core/MainThreadQueue.h"

namespace sc::content {

void InstallStartupHooks() {
  MainThreadQueue::Init();
  Core::StartUp();
  Ads::InstallStartupHook();
  AudioManager::InstallStartupHook();
}

}  // namespace sc::content
