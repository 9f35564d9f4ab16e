#pragma once
// Transparency and interaction for a whole UI subtree.
//
// Effective values combine every active, enabled group from the object up to the first group
// with ignoreParentGroups (inclusive): alpha multiplies, interactable and blocksRaycasts are
// true only if every one of those groups says so. A subtree that does not block raycasts
// cannot be hit (the pointer goes through to what lies beneath). A subtree that is not
// interactable still blocks the pointer, but its selectables ignore it.
#include "engine/core/Behaviour.h"

namespace sc {

class CanvasGroup : public Behaviour {
  SC_OBJECT(CanvasGroup, Behaviour)

  CanvasGroup();
  ~CanvasGroup() override;

  static void Reflect(Reflector<CanvasGroup>& r) {
    r.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
  }

  float alpha() const { return alpha_; }
  // Clamped to 0..1.
  void alpha(float value);
  bool interactable() const { return interactable_; }
  // Refreshes the look of the selectables below.
  void interactable(bool value);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void ignoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  static float EffectiveAlpha(const GameObject* obj);
  static bool EffectiveInteractable(const GameObject* obj);
  static bool EffectiveBlocksRaycasts(const GameObject* obj);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshSelectables();

  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace sc
