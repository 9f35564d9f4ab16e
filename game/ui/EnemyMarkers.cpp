/*
 * Lays a fixed pool of signs over the enemy bodies in view. LateUpdate drives everything: it
 * builds the pool once, restyles it when the settings revision changes, refreshes the enemy list
 * on a timer, then projects the enemies in range and hands out markers from the front of the pool.
 * Markers from shown_ on are hidden, and the handing out starts afresh every frame, so no marker
 * is tied to one enemy.
 */
#include "game/ui/EnemyMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Settings.h"
#include "game/shapes/Player.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/Transformer.h"
#include "game/shapes/TransformerController.h"

namespace sc {
namespace {

// Real time keeps the search going while game time is slowed or stopped.
constexpr double kFindEvery = 0.5;  // real seconds
constexpr float kSize = 40.f;

}  // namespace

void EnemyMarkers::Build() {
  for (int i = 0; i < kMaxMarkers; ++i) {
    GameObject* obj = GameObject::Create("EnemyMarker", transform());
    auto* rt = obj->AddComponent<RectTransform>();
    rt->SetAnchored(Vector2::zero(), Vector2::zero(), Vector2{kSize, kSize});
    GameObject* backObj = GameObject::Create("Back", obj->transform());
    backObj->AddComponent<RectTransform>()->SetStretched();
    auto* back = backObj->AddComponent<Image>();
    back->raycastTarget(false);
    GameObject* signObj = GameObject::Create("Sign", obj->transform());
    signObj->AddComponent<RectTransform>()->SetStretched(5, 5, 5, 5);
    auto* sign = signObj->AddComponent<Image>();
    sign->raycastTarget(false);
    obj->SetActive(false);
    markers_.push_back({rt, back, sign});
  }
}

void EnemyMarkers::Style(bool colourBlind) {
  for (Marker& m : markers_) {
    if (!m.back || !m.sign) continue;
    m.back->gameObject()->SetActive(colourBlind);
    m.back->sprite(Sprite::Shape("circle"));
    m.back->color(Color(0.f, 0.f, 0.f, 0.7f));
    // Yellow on black keeps apart from every background and for every kind of colour blindness.
    m.sign->sprite(Sprite::Shape(colourBlind ? "icon:close" : "icon:down"));
    m.sign->color(colourBlind ? Color(0.94f, 0.89f, 0.26f, 1.f) : Color(0.95f, 0.22f, 0.18f, 1.f));
  }
}

void EnemyMarkers::Find() {
  enemies_.clear();
  const PlayerController* player = PlayerController::Inst();
  SceneManager::GetActiveScene().GetRootGameObjects(roots_);
  for (GameObject* root : roots_) {
    if (!root->activeInHierarchy()) continue;
    auto* controller = root->GetComponent<TransformerController>();
    // With no player this excludes nothing; LateUpdate's Player test still leaves out the player's
    // bodies.
    if (controller && controller != player) enemies_.emplace_back(controller);
  }
}

void EnemyMarkers::LateUpdate() {
  if (markers_.empty()) Build();
  // Has to follow Build, as Style works on the markers that exist; seen_ starts at -1 to bring
  // about the first styling.
  if (seen_ != Settings::revision()) {
    seen_ = Settings::revision();
    Style(Settings::ColourBlind());
  }
  const double now = Time::realtimeSinceStartupAsDouble();
  if (now >= nextFind_) {
    nextFind_ = now + kFindEvery;
    Find();
  }
  Camera* camera = Camera::main();
  Canvas* canvas = Canvas::RootCanvasOf(gameObject());
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
  shown_ = 0;
  if (camera) {
    const Vector3 eye = camera->transform()->position();
    for (const Ref<TransformerController>& enemy : enemies_) {
      // Markers go out in list order, so with more than eight in view the ones left out need not
      // be the farthest.
      if (shown_ >= kMaxMarkers) break;
      // The list can be half a second old, so each enemy is tested again.
      if (!enemy || !enemy->gameObject()->activeInHierarchy()) continue;
      Transformer* body = enemy->_active.get();
      if (!body || !body->gameObject()->activeInHierarchy()) continue;
      if (dynamic_cast<Player*>(body)) continue;  // one of the player's own bodies
      const Vector3 at = body->transform()->position() + Vector3(0, kLift, 0);
      if ((at - eye).magnitude() > kRange) continue;
      const Vector3 screen = camera->WorldToScreenPoint(at);
      // A point behind the camera still projects to x and y, and would put a sign where no enemy
      // is seen.
      if (screen.z <= 0) continue;  // behind the camera
      Marker& m = markers_[static_cast<size_t>(shown_++)];
      // Pixels to canvas units: at a scale factor of 2, pixel (800, 600) becomes (400, 300).
      m.rect->anchoredPosition(Vector2{screen.x / scale, screen.y / scale});
      m.rect->gameObject()->SetActive(true);
    }
  }
  for (size_t i = static_cast<size_t>(shown_); i < markers_.size(); ++i)
    if (markers_[i].rect) markers_[i].rect->gameObject()->SetActive(false);
}

}  // namespace sc
