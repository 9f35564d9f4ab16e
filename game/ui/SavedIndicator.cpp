/*
 * Builds a small canvas in code the first time something is saved, then drives its opacity from
 * the real-time clock. Notify only raises a flag; the next Update turns that flag into a start
 * time and works out the alpha from the time elapsed since. The one instance is held in a static
 * reference and survives scene loads.
 */
#include "game/ui/SavedIndicator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sc {
namespace {

Ref<SavedIndicator>& InstRef() {
  static Ref<SavedIndicator> inst;
  return inst;
}

// Over every screen and pop-up, under the loading screen and the adverts.
constexpr int kSortingOrder = 800;

GameObject* Part(const char* name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>()->SetAnchored(anchor, at, size);
  return obj;
}

}  // namespace

SavedIndicator* SavedIndicator::Inst() { return InstRef().get(); }

void SavedIndicator::Awake() {
  Behaviour::Awake();
  InstRef() = this;
}

SavedIndicator* SavedIndicator::Create() {
  GameObject* root = GameObject::Create("SavedIndicator");
  root->AddComponent<RectTransform>()->SetStretched();
  root->AddComponent<Canvas>()->sortingOrder(kSortingOrder);
  auto* group = root->AddComponent<CanvasGroup>();
  // Starts transparent, so nothing shows until an Update has picked up the flag that Notify sets.
  group->alpha(0.f);
  group->blocksRaycasts(false);
  group->interactable(false);

  GameObject* pill =
      Part("Sign", root->transform(), Vector2{1, 0}, Vector2{-110, 52}, Vector2{180, 56});
  auto* back = pill->AddComponent<Image>();
  back->sprite(Sprite::Shape("pill"));
  back->color(Color(0.f, 0.f, 0.f, 0.6f));
  back->raycastTarget(false);
  GameObject* tick =
      Part("Icon", pill->transform(), Vector2{0, 0.5f}, Vector2{32, 0}, Vector2{34, 34});
  auto* icon = tick->AddComponent<Image>();
  icon->sprite(Sprite::Shape("icon:check"));
  icon->color(Color(0.30f, 0.78f, 0.35f, 1.f));
  icon->raycastTarget(false);
  GameObject* word =
      Part("Label", pill->transform(), Vector2{0.5f, 0.5f}, Vector2{18, 0}, Vector2{110, 44});
  auto* text = word->AddComponent<Text>();
  text->text("Saved");
  text->fontSize(28);
  text->bold(true);
  text->alignment(TextAnchor::MiddleLeft);
  text->color(Color::white());
  text->raycastTarget(false);

  auto* sign = root->AddComponent<SavedIndicator>();
  sign->group = group;
  SceneManager::DontDestroyOnLoad(root);
  InstRef() = sign;
  return sign;
}

// Calls made before the next Update merge into one showing. A call while the sign is visible
// restarts its time at full opacity.
void SavedIndicator::Notify() {
  SavedIndicator* sign = Inst();
  if (!sign) sign = Create();
  sign->pending_ = true;
}

// Reads the alpha that was last applied, so it is still false between a first Notify and the
// Update that follows.
bool SavedIndicator::shown() {
  SavedIndicator* sign = Inst();
  return sign && sign->group && sign->group->alpha() > 0.f;
}

void SavedIndicator::Update() {
  const double now = Time::realtimeSinceStartupAsDouble();
  if (pending_) {
    pending_ = false;
    shownAt_ = now;
  }
  if (!group) return;
  if (shownAt_ < 0) {
    group->alpha(0.f);
    return;
  }
  const double age = now - shownAt_;
  // Negative during the first 1.2 seconds, which the max below turns into full alpha. At age 1.4
  // it is 0.2 / 0.4 = 0.5, so alpha is 0.5; from age 1.6 alpha is 0.
  const double fade = (age - kShownSeconds) / kFadeSeconds;
  group->alpha(static_cast<float>(std::clamp(1.0 - std::max(fade, 0.0), 0.0, 1.0)));
  // A negative start time means idle, and later frames then only hold the alpha at 0.
  if (fade >= 1.0) shownAt_ = -1;
}

}  // namespace sc
