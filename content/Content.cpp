#include "content/Content.h"

#include <string>
#include <vector>

#include "content/activities/Chairs.h"
#include "content/activities/RescueMission.h"
#include "content/bosses/Bosses.h"
#include "content/demo/DemoScene.h"
#include "content/demo/DemolitionScene.h"
#include "content/scenes/GameScenes.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "game/core/SceneID.h"

namespace sc::content {

namespace {
std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    names.push_back(SceneManager::GetSceneNameByBuildIndex(i));
  return names;
}
}  // namespace

void RegisterAll() {
  // Once per process, unless the build list has been changed since (tests build their own):
  // then everything is registered again from an empty list, so each scene is back at its place.
  static std::vector<std::string> registered;
  if (!registered.empty() && SceneNames() == registered) return;
  if (!registered.empty()) SceneManager::ClearBuildList();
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
  registered = SceneNames();
}

const char* FirstScene() { return SceneName(SceneID::Splash); }

}  // namespace sc::content
