/*
 * Tells the scripted players whether a press could land now, and taps a named object only if the
 * event system's hit test gives that same object.
 */
#include "app/AutoplaySupport.h"

#include "engine/core/GameObject.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/core/Loading.h"

namespace sc::app {

bool Shown(GameObject* obj) { return obj && obj->activeInHierarchy(); }

bool GameReady() {
  if (Loading* loading = Loading::Inst(); loading && loading->gameObject()->activeSelf())
    return false;
  if (TestAdvertScreen::busy()) return false;
  if (Ads* ads = Ads::Inst(); ads && ads->_Lock && ads->_Lock->activeInHierarchy()) return false;
  return true;
}

bool TapReachable(ScriptedInput& input, const char* name) {
  GameObject* obj = GameObject::Find(name);
  if (!Shown(obj)) return false;
  auto* rt = obj->GetComponent<RectTransform>();
  // Any other result, such as something drawn over the centre or no target, taps nothing and lets
  // the caller try again later.
  if (!rt || EventSystem::PressTargetAt(rt->screenRect().center()) != obj) return false;
  return input.TapObject(obj);
}

}  // namespace sc::app
