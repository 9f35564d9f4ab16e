/*
 * Keeps a value and a handle size, both within 0..1, and shows them through the handle's anchors.
 * Changes of value go through Set, which notifies only when the clamped value differs. Drags are
 * relative, so the handle does not jump to the pointer.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace sc {

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, 0.f, 1.f);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::size(float v) {
  size_ = std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f);
  UpdateVisuals();
}

void Scrollbar::direction(SlideDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::handleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.get();
  if (!handle) return;
  const int axis = detail::SlideAxis(direction_);
  float start = value_ * (1.f - size_);
  // Mirrors the handle within the track: value 0.25 and size 0.2 start at 0.2, which becomes 0.6
  // when reversed.
  if (detail::SlideReversed(direction_)) start = 1.f - size_ - start;
  Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
  lo[axis] = start;
  hi[axis] = start + size_;
  handle->anchorMin(lo);
  handle->anchorMax(hi);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnPointerDrag(const PointerEvent& event) {
  if (!IsInteractable()) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  const int axis = detail::SlideAxis(direction_);
  // Only the part the handle leaves free counts: a 200 pixel track with size 0.2 has 160 to
  // travel, so a 16 pixel drag adds 0.1. A full-size handle has none, hence the check before
  // dividing.
  float travel = (axis == 0 ? r.width : r.height) * (1.f - size_);
  if (travel <= 0) return;
  float step = event.delta[axis] / travel;
  value(value_ + (detail::SlideReversed(direction_) ? -step : step));
}

}  // namespace sc
