/*
 * Sets the walkthrough flag when asked to, then picks the first scene to load from that same flag.
 */
#include "game/core/Splash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"

namespace sc {

void Splash::Print(GameObject* obj) {
  if (obj) Log::Info(obj->name());
}

void Splash::Start() {
  Menu::Start();
  if (skipTutorial) Core::AssemblyWalkthrough(true);
  Loading::Load(Core::AssemblyWalkthrough() ? SceneID::MainMenu : SceneID::Desert, 2.5f,
                AdFormat::NONE);
}

}  // namespace sc
