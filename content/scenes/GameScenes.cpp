// The game's five scenes, each minimal for now: its menu object (with the panels that exist so
// far), a camera, and the scene-wide objects other subsystems reach. Later subsystems fill them.
#include "content/scenes/GameScenes.h"

#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/templates/AudioManagerTemplate.h"
#include "content/scenes/GameplayWorld.h"
#include "content/ui/GameplayScreen.h"
#include "content/ui/LoadingScreen.h"
#include "content/ui/UiBuild.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/InGame.h"
#include "game/core/Loading.h"
#include "game/core/MainMenu.h"
#include "game/core/Manager.h"
#include "game/core/RaceMenu.h"
#include "game/core/SceneID.h"
#include "game/core/Splash.h"
#include "game/ui/Panel.h"

namespace sc::content {
namespace {

GameObject* AddCamera(bool brain) {
  GameObject* obj = GameObject::Create("Main Camera");
  obj->tag("MainCamera");
  obj->transform()->position(Vector3{0, 5, -10});
  obj->AddComponent<Camera>();
  if (brain) obj->AddComponent<CameraBrain>();
  return obj;
}

// The menu object with its canvas; panels go under the canvas.
template <class M>
M* AddMenu(AudioClipPtr music) {
  GameObject* obj = GameObject::Create("Menu");
  auto* menu = obj->AddComponent<M>();
  menu->Music = std::move(music);
  GameObject* canvas = Stretched("Canvas", obj->transform());
  canvas->AddComponent<Canvas>();
  return menu;
}

// A hidden screen standing in for one that does not exist yet, listed on the menu.
void AddPlaceholderPanel(Menu* menu, const char* name, Panel::ID id) {
  Transform* canvas = menu->transform()->Find("Canvas");
  GameObject* obj = Stretched(name, canvas);
  obj->AddComponent<PlaceholderPanel>()->screen = id;
  obj->SetActive(false);
  menu->panels.push_back(obj->GetComponent<Panel>());
}

void BuildSplash(Scene&) {
  AddCamera(false);
  AddMenu<Splash>(MenuMusic());
}

void BuildMainMenu(Scene&) {
  AddCamera(false);
  auto* menu = AddMenu<MainMenu>(MenuMusic());
  AddPlaceholderPanel(menu, "Home", Panel::ID::Home);
  AddPlaceholderPanel(menu, "PlayerAssembly", Panel::ID::PlayerAssembly);
}

void BuildGameplay(Scene&) {
  GameObject* camera = AddCamera(true);
  auto* menu = AddMenu<InGame>(GameMusic());
  BuildGameplayScreen(menu, menu->transform()->Find("Canvas"));
  GameObject* obj = GameObject::Create("Manager");
  auto* manager = obj->AddComponent<Manager>();
  obj->AddComponent<GameManager>();
  manager->cam = camera->GetComponent<CameraBrain>();
  GameObject* closeUp = GameObject::Create("TransformationCam", obj->transform());
  manager->TransformationCam = closeUp->AddComponent<VirtualCamera>();
  closeUp->SetActive(false);
  GameObject* interactables = GameObject::Create("Interactables");
  manager->Interactables = interactables;
  BuildGameplayWorld(manager);
}

void BuildRace(Scene&) {
  AddCamera(true);
  AddMenu<RaceMenu>(GameMusic());
  GameObject::Create("GameManager")->AddComponent<GameManager>();
}

void BuildDesert(Scene&) {
  AddCamera(true);
  AddMenu<InGame>(GameMusic());
  GameObject::Create("GameManager")->AddComponent<GameManager>();
}

}  // namespace

void RegisterGameScenes() {
  struct Entry {
    SceneID id;
    void (*build)(Scene&);
  };
  const Entry scenes[] = {{SceneID::Splash, &BuildSplash},
                          {SceneID::MainMenu, &BuildMainMenu},
                          {SceneID::Gameplay, &BuildGameplay},
                          {SceneID::Race, &BuildRace},
                          {SceneID::Desert, &BuildDesert}};
  for (const Entry& e : scenes) {
    int index = SceneManager::AddToBuild(SceneName(e.id), e.build);
    if (index != static_cast<int>(e.id))
      Log::Error(std::string("GameScenes : scene '") + SceneName(e.id) + "' is at position " +
                 std::to_string(index) + " of the build list, not " +
                 std::to_string(static_cast<int>(e.id)) + "; register the game's scenes first");
  }
  Resources::RegisterTemplate(Loading::kTemplatePath, &BuildLoadingScreen);
  Resources::RegisterTemplate(AudioManager::kTemplatePath, &BuildAudioManager);
}

}  // namespace sc::content
