#include "content/Content.h"

#include "content/activities/Chairs.h"
#include "content/activities/RescueMission.h"
#include "content/bosses/Bosses.h"
#include "content/demo/DemoScene.h"
#include "content/demo/DemolitionScene.h"
#include "content/scenes/GameScenes.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/core/Layers.h"
#include "game/core/SceneID.h"

namespace sc::content {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  // The game's layers, then its scenes (their build positions are their SceneID values), then
  // the scaffolding scenes after them.
  if (LayerMask::NameToLayer("Player") < 0) LayerMask::SetLayerName(8, "Player");
  RegisterGameScenes();
  RegisterPlayerTemplates();
  RegisterDemoScenes();
  RegisterDemolitionScene();
  RegisterBossFightScene();
  RegisterChairTemplates();
  RegisterRescueTemplate();
  RegisterChairsShowcase();
}

const char* FirstScene() { return SceneName(SceneID::Splash); }

}  // namespace sc::content
