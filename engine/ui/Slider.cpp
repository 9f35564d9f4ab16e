/*
 * Maps a value between two limits to a fill and a handle, and maps a pointer position back to a
 * value. Pointer input becomes a fraction of the track, then a value, and ends in Set, which
 * constrains it, redraws and notifies on change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace sc {

float Slider::Constrain(float v) const {
  // The limits may be given in either order, and std::clamp needs the lower one first.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = Mathf::Round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = Constrain(v);
  if (v == value_) {
    // An unchanged value can still need a redraw: 5 in 0..10 sits at 0.5, but at 0.25 once
    // maxValue is 20.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::minValue(float v) {
  minValue_ = v;
  Set(value_, true);
}
void Slider::maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::wholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Swapped limits work: 7.5 with a minimum of 10 and a maximum
  // of 0 gives -2.5 / -10 = 0.25.
  if (maxValue_ == minValue_) return 0.f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::normalizedValue(float t) {
  value(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.f, 1.f));
}

void Slider::direction(SlideDirection d) {
  direction_ = d;
  UpdateVisuals();
}
void Slider::fillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}
void Slider::handleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = detail::SlideAxis(direction_);
  const bool reversed = detail::SlideReversed(direction_);
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Only the sliding axis is changed, and a reversed fill grows from the far end: t = 0.25
    // covers 0.75..1.
    lo[axis] = reversed ? 1.f - t : 0.f;
    hi[axis] = reversed ? 1.f : t;
    fill->anchorMin(lo);
    fill->anchorMax(hi);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1.f - t : t;
    handle->anchorMin(lo);
    handle->anchorMax(hi);
  }
}

void Slider::SetFromPointer(const PointerEvent& event) {
  if (!IsInteractable()) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  const int axis = detail::SlideAxis(direction_);
  float length = axis == 0 ? r.width : r.height;
  if (length <= 0) return;
  // The value follows the pointer's absolute place: position 150 on a track from 100 with length
  // 200 gives 0.25, or 0.75 when reversed.
  float t = (event.position[axis] - (axis == 0 ? r.x : r.y)) / length;
  if (detail::SlideReversed(direction_)) t = 1.f - t;
  normalizedValue(t);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Written directly and not through Set, so enabling corrects the value without raising
  // onValueChanged.
  value_ = Constrain(value_);
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  SetFromPointer(event);
}

void Slider::OnPointerDrag(const PointerEvent& event) { SetFromPointer(event); }

}  // namespace sc
