#include "game/ui/PopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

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

void PopUp::Start() {
  if (btnClose) btnClose->onClick.AddListener([] { PopUp::Open(ID::None); });
  if (btnYes) {
    btnYes->onClick.AddListener([self = Ref<PopUp>(this)] {
      if (self && self->_onComplete) {
        Action complete = self->_onComplete;
        complete();
      }
      PopUp::Open(ID::None);
    });
  }
}

PopUpManager* PopUpManager::Inst() { return ManagerRef().get(); }

void PopUpManager::Awake() {
  ManagerRef() = this;
  SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace sc
