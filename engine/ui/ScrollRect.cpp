/*
 * Scrolls a content rect inside a viewport by changing the content's anchored position. Drags and
 * scroll bar events end in Shift, and the result is measured back from the two canvas rects, so no
 * scroll position is stored. After a move the bars are updated without notifying, and then
 * onValueChanged is raised. The bar listeners exist only while the component is enabled, and Hook
 * adds and removes them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace sc {

void ScrollRect::content(RectTransform* r) {
  content_ = r;
  LayoutRebuild();
}

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject() ? GetComponent<RectTransform>() : nullptr;
}

void ScrollRect::viewport(RectTransform* r) {
  viewport_ = r;
  LayoutRebuild();
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return horizontalScrollbar_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return verticalScrollbar_.get(); }

void ScrollRect::horizontalScrollbar(Scrollbar* s) {
  // Both axes are unhooked and hooked again, which keeps a single listener on each bar however
  // often the setters run.
  Hook(false);
  horizontalScrollbar_ = s;
  if (isActiveAndEnabled()) Hook(true);
  UpdateScrollbars();
}

void ScrollRect::verticalScrollbar(Scrollbar* s) {
  Hook(false);
  verticalScrollbar_ = s;
  if (isActiveAndEnabled()) Hook(true);
  UpdateScrollbars();
}

Vector2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v) return {0.f, 1.f};
  Rect cr = c->canvasRect(), vr = v->canvasRect();
  Vector2 n{0.f, 1.f};
  float hiddenX = cr.width - vr.width, hiddenY = cr.height - vr.height;
  // The position is the hidden length left of the viewport over the total hidden length: content
  // 300 wide from -50 and a viewport 100 wide from 0 give 50 / 200 = 0.25.
  if (hiddenX > 0) n.x = std::clamp((vr.xMin() - cr.xMin()) / hiddenX, 0.f, 1.f);
  if (hiddenY > 0) n.y = std::clamp((vr.yMin() - cr.yMin()) / hiddenY, 0.f, 1.f);
  return n;
}

void ScrollRect::normalizedPosition(Vector2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v || !std::isfinite(value)) return;
  Rect cr = c->canvasRect(), vr = v->canvasRect();
  float hidden = axis == 0 ? cr.width - vr.width : cr.height - vr.height;
  if (hidden <= 0) return;
  float viewMin = axis == 0 ? vr.xMin() : vr.yMin();
  float contentMin = axis == 0 ? cr.xMin() : cr.yMin();
  // The inverse of normalizedPosition: with 200 hidden and the viewport starting at 0, a value of
  // 0.25 puts the content's edge at -50.
  float desired = viewMin - std::clamp(value, 0.f, 1.f) * hidden;
  Vector2 shift;
  shift[axis] = desired - contentMin;
  if (shift == Vector2::zero()) return;
  Shift(shift);
  UpdateScrollbars();
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Shift(Vector2 d) {
  if (RectTransform* c = content_.get()) c->anchoredPosition(c->anchoredPosition() + d);
}

// Moves the content by the least amount that closes a gap at a viewport edge. With a viewport of
// 0..100, content at 20..320 shifts by -20 and content at -250..50 shifts by 50. It raises no
// event; callers do that where needed.
void ScrollRect::Clamp() {
  const RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v) return;
  Rect cr = c->canvasRect(), vr = v->canvasRect();
  Vector2 shift;
  if (horizontal_) {
    if (cr.width <= vr.width)
      shift.x = vr.xMin() - cr.xMin();
    else if (cr.xMin() > vr.xMin())
      shift.x = vr.xMin() - cr.xMin();
    else if (cr.xMax() < vr.xMax())
      shift.x = vr.xMax() - cr.xMax();
  }
  if (vertical_) {
    // Content that fits is pinned to the top, while the horizontal axis pins to the left.
    if (cr.height <= vr.height)
      shift.y = vr.yMax() - cr.yMax();
    else if (cr.yMin() > vr.yMin())
      shift.y = vr.yMin() - cr.yMin();
    else if (cr.yMax() < vr.yMax())
      shift.y = vr.yMax() - cr.yMax();
  }
  if (shift != Vector2::zero()) Shift(shift);
}

void ScrollRect::UpdateScrollbars() {
  const RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v) return;
  Rect cr = c->canvasRect(), vr = v->canvasRect();
  Vector2 n = normalizedPosition();
  // While this is set the listeners from Hook ignore the bars, so an update made here cannot come
  // back as a scroll request.
  updatingBars_ = true;
  if (Scrollbar* h = horizontalScrollbar_.get()) {
    // The handle shows the visible share: a viewport of 100 over content of 400 gives 0.25.
    // Content without width fills the bar and avoids a division by zero.
    h->size(cr.width > 0 ? std::clamp(vr.width / cr.width, 0.f, 1.f) : 1.f);
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* s = verticalScrollbar_.get()) {
    s->size(cr.height > 0 ? std::clamp(vr.height / cr.height, 0.f, 1.f) : 1.f);
    s->SetValueWithoutNotify(n.y);
  }
  updatingBars_ = false;
}

void ScrollRect::Hook(bool on) {
  for (int axis = 0; axis < 2; ++axis) {
    // hookedBars_ remembers which bar holds the listener, since the setter may have pointed the
    // scroll bar field at another one by now.
    if (Scrollbar* old = hookedBars_[axis].get())
      old->onValueChanged.RemoveListener(hookIds_[axis]);
    hookedBars_[axis].reset();
    hookIds_[axis] = 0;
    if (!on) continue;
    Scrollbar* bar = axis == 0 ? horizontalScrollbar_.get() : verticalScrollbar_.get();
    if (!bar) continue;
    // The listener holds a Ref and checks it on each call, so it does nothing once the Ref no
    // longer yields a scroll view.
    Ref<ScrollRect> self(this);
    hookedBars_[axis] = bar;
    hookIds_[axis] = bar->onValueChanged.AddListener([self, axis](float value) {
      ScrollRect* s = self.get();
      if (s && !s->updatingBars_) s->SetNormalized(axis, value);
    });
  }
}

void ScrollRect::LayoutRebuild() {
  if (!gameObject()) return;
  // Layout runs first because it can change the content's size, which the clamp and the bar sizes
  // depend on. onValueChanged is not raised here, even if the clamp moves the content.
  if (RectTransform* c = content_.get())
    if (LayoutGroup* layout = c->GetComponent<LayoutGroup>()) layout->Rebuild();
  Clamp();
  UpdateScrollbars();
}

void ScrollRect::OnEnable() {
  Hook(true);
  LayoutRebuild();
}

void ScrollRect::OnDisable() { Hook(false); }

void ScrollRect::OnPointerDrag(const PointerEvent& event) {
  if (!content_) return;
  Canvas* canvas = Canvas::RootCanvasOf(gameObject());
  // The pointer delta is in screen pixels and the content moves in canvas units: 30 pixels at a
  // scale factor of 2 move it by 15.
  Vector2 d = event.delta / (canvas ? canvas->scaleFactor() : 1.f);
  if (!horizontal_) d.x = 0;
  if (!vertical_) d.y = 0;
  if (d == Vector2::zero()) return;
  Vector2 before = normalizedPosition();
  Shift(d);
  Clamp();
  UpdateScrollbars();
  Vector2 after = normalizedPosition();
  // Dragging against an edge is undone by the clamp, so it raises no event.
  if (after != before) onValueChanged.Invoke(after);
}

}  // namespace sc
