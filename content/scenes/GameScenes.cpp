// The game's five scenes: each has its menu object with its screens, a camera, and the
// scene-wide objects other subsystems reach. The gameplay screen and world have their own
// builders.
#include "content/scenes/GameScenes.h"

#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/desert/DesertCutscenes.h"
#include "content/desert/DesertWorld.h"
#include "content/race/RaceTracks.h"
#include "content/scenes/GameplayDecor.h"
#include "content/scenes/GameplayWorld.h"
#include "content/templates/AudioManagerTemplate.h"
#include "content/ui/GameplayScreen.h"
#include "content/ui/LoadingScreen.h"
#include "content/ui/MenuScreens.h"
#include "content/ui/OpeningScreens.h"
#include "content/ui/PlayScreens.h"
#include "content/ui/PopUpTemplate.h"
#include "content/ui/SettingsScreen.h"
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
#include "game/combat/CameraShake.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/InGame.h"
#include "game/core/Loading.h"
#include "game/core/MainMenu.h"
#include "game/core/Manager.h"
#include "game/core/RaceMenu.h"
#include "game/core/SceneID.h"
#include "game/race/RaceMode.h"
#include "game/core/Splash.h"
#include "game/ui/PopUp.h"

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

Transform* CanvasOf(Menu* menu) { return menu->transform()->Find("Canvas"); }

void BuildSplash(Scene&) {
  AddCamera(false);
  auto* menu = AddMenu<Splash>(MenuMusic());
  BuildSplashScreen(CanvasOf(menu));
}

void BuildMainMenu(Scene&) {
  AddCamera(false);
  auto* menu = AddMenu<MainMenu>(MenuMusic());
  BuildMainMenuScreens(menu, CanvasOf(menu));
}

void BuildGameplay(Scene&) {
  GameObject* camera = AddCamera(true);
  auto* menu = AddMenu<InGame>(GameMusic());
  BuildGameplayScreen(menu, CanvasOf(menu));
  AddGameplayHint(menu);
  // Over the gameplay screen and the HUD.
  BuildPlayScreens(menu, CanvasOf(menu));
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
  GameObject* camera = AddCamera(true);
  camera->GetComponent<Camera>()->farClipPlane = 1500.f;
  auto* menu = AddMenu<RaceMenu>(RaceMusic());
  // The mode object first: its Awake makes it the running mode before the screens look for it.
  auto* mode = GameObject::Create("RaceMode")->AddComponent<RaceMode>();
  race::BuildRaceWorld(mode, CanvasOf(menu));
  BuildPlayScreens(menu, CanvasOf(menu));
  // The race's pop-ups come with the result screens (a gift car with the success screen) and
  // lie over them: the last built is drawn on top and takes the finger.
  for (GameObject* popUp : {mode->pop_Gift.get(), mode->pop_NoInternet.get()})
    if (popUp) popUp->transform()->SetAsLastSibling();
  GameObject::Create("GameManager")->AddComponent<GameManager>();
}

void BuildDesert(Scene&) {
  GameObject* camera = AddCamera(true);
  // The opening cuts between its shots; its moves are the shots' own.
  camera->GetComponent<CameraBrain>()->blendTime(0.f);
  // The city stands on the horizon, well over a kilometre up the road.
  camera->GetComponent<Camera>()->farClipPlane = 2600.f;
  camera->AddComponent<CameraShake>();
  auto* menu = AddMenu<InGame>(DesertMusic());
  const DesertScreen screen = BuildDesertScreen(CanvasOf(menu));
  const desert::DesertInfo world = desert::BuildDesertWorld(nullptr);
  desert::BuildOpening(world, screen);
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
  Resources::RegisterTemplate(PopUpManager::kTemplatePath, &BuildPopUpManager);
  Resources::RegisterTemplate(kPadsTemplatePath, &BuildPadsTemplate);
  race::RegisterRaceTemplates();
}

}  // namespace sc::content
