/*
 * Combines the settings of nested groups by walking from an object to the hierarchy root. The
 * three Effective functions share that walk and differ in what they do with each group. Changes
 * that can affect interaction also push a state refresh down to the selectables below.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/detail/UiNodeCache.h"

namespace sc {

// The hit test reads groups from cached component lists, so creation and destruction are both
// reported.
CanvasGroup::CanvasGroup() { detail::UiStructureChanged(); }
CanvasGroup::~CanvasGroup() { detail::UiStructureChanged(); }
namespace {
// Calls f(group) for each group that counts for obj; f returns false to stop early.
template <class F>
void ForGroups(const GameObject* obj, F&& f) {
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      // The group is visited before its ignoreParentGroups is checked, so it still counts itself.
      // With alpha 0.5 inside a parent of 0.5, the result is 0.25, or 0.5 if the inner group
      // ignores parents.
      if (!f(*g) || g->ignoreParentGroups()) return;
    }
  }
}
}  // namespace

void CanvasGroup::alpha(float value) { alpha_ = std::clamp(value, 0.f, 1.f); }

void CanvasGroup::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  RefreshSelectables();
}

void CanvasGroup::OnEnable() { RefreshSelectables(); }
void CanvasGroup::OnDisable() { RefreshSelectables(); }

void CanvasGroup::RefreshSelectables() {
  if (!gameObject()) return;
  for (Selectable* s : GetComponentsInChildren<Selectable>()) s->RefreshState();
}

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
  float a = 1.f;
  ForGroups(obj, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* obj) {
  bool yes = true;
  // The assignment is also the return value: the first false is kept and ends the walk.
  ForGroups(obj, [&](const CanvasGroup& g) { return yes = g.interactable(); });
  return yes;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* obj) {
  bool yes = true;
  ForGroups(obj, [&](const CanvasGroup& g) { return yes = g.blocksRaycasts(); });
  return yes;
}

}  // namespace sc
