#include "game/ui/PopUp.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/MainThreadQueue.h"

namespace sc {
namespace {

Ref<PopUp>& ActivePopUp() {
  static Ref<PopUp> active;
  return active;
}

Ref<PopUpManager>& ManagerRef() {
  static Ref<PopUpManager> inst;
  return inst;
}

// The job host of the run in which creating the manager failed. A fresh run (a new host)
// tries again; the same run does not, so a broken template costs one error line, not one per
// scene load.
Ref<MainThreadQueue>& FailedRun() {
  static Ref<MainThreadQueue> host;
  return host;
}

bool FailedThisRun() {
  MainThreadQueue* host = MainThreadQueue::Inst();
  return host && FailedRun().get() == host;
}

void GiveUp() {
  Log::Warning("PopUpManager : no pop-ups for the rest of this run");
  FailedRun() = MainThreadQueue::Inst();
}

}  // namespace

PopUp* PopUp::active() { return ActivePopUp().get(); }

PopUp* PopUp::Open(ID id) {
  if (PopUp* current = ActivePopUp().get()) {
    current->gameObject()->SetActive(false);
    current->_onComplete = nullptr;
  }
  ActivePopUp() = nullptr;
  PopUp* p = Get(id);
  if (!p) return nullptr;
  ActivePopUp() = p;
  p->gameObject()->SetActive(true);
  return p;
}

PopUp* PopUp::Get(ID id) {
  if (id == ID::None) return nullptr;
  PopUpManager* manager = PopUpManager::Inst();
  if (!manager) return nullptr;
  for (const Ref<PopUp>& p : manager->popUps)
    if (p && p->id() == id) return p.get();
  Transform* root = manager->transform();
  for (int i = 0; i < root->childCount(); ++i) {
    GameObject* child = root->GetChild(i)->gameObject();
    if (PopUp* p = child->GetComponent<PopUp>(); p && p->id() == id) {
      manager->popUps.push_back(p);
      return p;
    }
  }
  return nullptr;
}

void PopUp::Awake() {
  Behaviour::Awake();
  if (btnClose) btnClose->onClick.AddListener([] { PopUp::Open(ID::None); });
  if (btnYes) {
    btnYes->onClick.AddListener([self = Ref<PopUp>(this)] {
      if (self && self->_onComplete) {
        // A copy: the action may open another pop-up, which clears this one's action.
        Action complete = self->_onComplete;
        complete();
      }
      PopUp::Open(ID::None);
    });
  }
}

PopUpManager* PopUpManager::Inst() { return ManagerRef().get(); }

void PopUpManager::InstallStartupHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SceneManager::AddSceneLoadedListener([](Scene&) {
    // A second load before the job has run queues a second job, which finds the manager.
    if (Inst() || FailedThisRun()) return;
    MainThreadQueue::AddJob(&PopUpManager::Create);
  });
}

void PopUpManager::Create() {
  if (Inst() || FailedThisRun()) return;
  GameObject* copy = Instantiate(Resources::LoadTemplate(kTemplatePath));
  if (!copy) {
    GiveUp();  // Resources has logged the missing or broken template
    return;
  }
  if (!copy->GetComponent<PopUpManager>()) {
    // The object must not linger half-made over the screens.
    DestroyImmediate(copy);
    Log::Error(std::string("PopUpManager : the template '") + kTemplatePath +
               "' has no PopUpManager on its root object");
    GiveUp();
  }
}

void PopUpManager::Awake() {
  ManagerRef() = this;
  SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace sc
