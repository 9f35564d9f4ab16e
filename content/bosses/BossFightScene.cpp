// "BossFight": the gameplay scene staged at the first boss's level with its target already
// reached, so that the boss's entry and fight can be watched (and photographed) at once. The
// boss pop-up is confirmed by the stage as soon as it shows. Reachable only with --scene.
#include "content/audio/GameSounds.h"
#include "content/bosses/Bosses.h"
#include "content/scenes/GameplayWorld.h"
#include "content/ui/GameplayScreen.h"
#include "content/ui/PlayScreens.h"
#include "content/ui/UiBuild.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/Core.h"
#include "game/core/GameManager.h"
#include "game/core/InGame.h"
#include "game/core/Manager.h"
#include "game/modes/Career.h"
#include "game/ui/PopUp.h"

namespace sc::content {
namespace {

class BossFightStage : public Behaviour {
  SC_OBJECT(BossFightStage, Behaviour)

 public:
  BossFightStage() { UseHooks(kUpdate); }

  void Awake() override {
    const Core* core = Core::Inst();
    // Picks the level of the first entry in the schedule. Without a Core, or with an empty
    // schedule, the current level is left alone.
    if (core && !core->bosses.empty()) Career::CurrentLevel(core->bosses.front().SpawnAfterLevel);
  }

  void Update() override {
    auto* career = dynamic_cast<Career*>(Mode::Inst());
    // A null Mode and a mode other than Career both end here, so the stage does nothing outside a
    // career.
    if (!career) return;
    // Waits for one second of play, then scores the full target. Once targetReached() holds, the
    // score isn't touched again.
    if (!career->targetReached() && Time::timeSinceLevelLoad() > 1.f)
      career->Score(career->TargetScore);
    // The id check leaves other pop-ups to the player. Invoking onClick runs the same listeners as
    // a real press.
    if (PopUp* p = PopUp::active(); p && p->id() == PopUp::ID::Boss && p->btnYes)
      p->btnYes->onClick.Invoke();
  }
};

// Builds the menu and its screens, then the manager, and the world last, because
// BuildGameplayWorld receives the manager with its camera, close-up and Interactables already
// filled in.
void BuildBossFight(Scene&) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag("MainCamera");
  camera->AddComponent<Camera>();
  auto* brain = camera->AddComponent<CameraBrain>();
  GameObject* menuGo = GameObject::Create("Menu");
  auto* menu = menuGo->AddComponent<InGame>();
  menu->Music = GameMusic();
  GameObject* canvas = Stretched("Canvas", menuGo->transform());
  canvas->AddComponent<Canvas>();
  BuildGameplayScreen(menu, canvas->transform());
  BuildPlayScreens(menu, canvas->transform());
  GameObject* obj = GameObject::Create("Manager");
  auto* manager = obj->AddComponent<Manager>();
  obj->AddComponent<GameManager>();
  manager->cam = brain;
  GameObject* closeUp = GameObject::Create("TransformationCam", obj->transform());
  manager->TransformationCam = closeUp->AddComponent<VirtualCamera>();
  // Off from the start, so that the close-up doesn't compete with the gameplay camera.
  closeUp->SetActive(false);
  manager->Interactables = GameObject::Create("Interactables");
  GameObject::Create("BossFightStage")->AddComponent<BossFightStage>();
  BuildGameplayWorld(manager);
}

}  // namespace

void RegisterBossFightScene() { SceneManager::AddToBuild("BossFight", &BuildBossFight); }

}  // namespace sc::content
