/*
 * Compares the screen's safe area and size with those last applied and rewrites the anchors only
 * when one differs.
 */
#include "game/shapes/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace sc {

void SafeArea::OnEnable() {
  Behaviour::OnEnable();
  Apply();
}

void SafeArea::Update() {
  const Rect area = Screen::safeArea();
  if (area != applied_ || Screen::width() != width_ || Screen::height() != height_) Apply();
}

void SafeArea::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Recorded only once a RectTransform is found; until then Update may try again.
  applied_ = Screen::safeArea();
  width_ = Screen::width();
  height_ = Screen::height();
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // On a screen 1000 wide, a safe area from 50 to 950 gives anchors 0.05 and 0.95.
  rt->anchorMin(Vector2{applied_.xMin() / w, applied_.yMin() / h});
  rt->anchorMax(Vector2{applied_.xMax() / w, applied_.yMax() / h});
  rt->offsetMin(Vector2::zero());
  rt->offsetMax(Vector2::zero());
}

}  // namespace sc
