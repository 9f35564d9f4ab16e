/*
 * Computes UI rectangles on demand from anchors, pivot, position and size. Rectangle queries go
 * through CanvasRectOf, which recurses to the hierarchy's root and resolves each parent before its
 * child; screenRect then multiplies by the canvas scale. Layout results are not stored, so setters
 * need no invalidation. What is cached is each node's list of components and children, checked
 * against a global structure version.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/detail/UiNodeCache.h"

namespace sc {

namespace detail {
uint64_t g_uiStructureVersion = 1;

const UiNodeCache& NodeCache(const RectTransform& rt) {
  if (!rt.cache_) rt.cache_ = std::make_unique<UiNodeCache>();
  UiNodeCache& c = *rt.cache_;
  const GameObject* go = rt.gameObject();
  const auto& kids = go->transform()->children();
  const bool fresh = c.version == g_uiStructureVersion;
  if (!fresh) {
    c.graphics.clear();
    c.groups.clear();
    c.masks.clear();
    for (const auto& comp : go->components()) {
      Component* p = comp.get();
      if (auto* g = dynamic_cast<Graphic*>(p))
        c.graphics.push_back(g);
      else if (auto* group = dynamic_cast<CanvasGroup*>(p))
        c.groups.push_back(group);
      else if (auto* mask = dynamic_cast<RectMask*>(p))
        c.masks.push_back(mask);
    }
  }
  // The child list is compared on every call, so a changed or reordered list is noticed even when
  // the version is unchanged.
  if (!fresh || c.childTransforms != kids) {
    c.childTransforms = kids;
    c.childRects.clear();
    for (Transform* t : kids)
      c.childRects.push_back(t->gameObject()->GetComponent<RectTransform>());
  }
  c.version = g_uiStructureVersion;
  return c;
}
}  // namespace detail

RectTransform::RectTransform() { detail::UiStructureChanged(); }
RectTransform::~RectTransform() { detail::UiStructureChanged(); }

// Moves the lower left edges and leaves offsetMax alone. With pivot 0.5, size 100 and position 0,
// changing -50 to -30 gives size 80 and position 10, so the upper edge stays at 50.
void RectTransform::offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
}

void RectTransform::offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
}

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

void RectTransform::SetStretched(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  offsetMin({left, bottom});
  // Negated because margins count inwards while offsets point right and up.
  offsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect parent = gameObject() && transform()->parent()
                    ? CanvasRectOf(transform()->parent()->gameObject())
                    : Rect(Vector2::zero(), Canvas::screenSize());
  // Axis 0 is x and 1 is y. Stretched over a parent 300 wide, a size of 120 needs a sizeDelta of
  // -180; with equal anchors the span is 0 and sizeDelta is the size itself.
  float span = (anchorMax_[axis] - anchorMin_[axis]) * (axis == 0 ? parent.width : parent.height);
  sizeDelta_[axis] = size - span;
}

Rect RectTransform::RectInParent(const Rect& p) const {
  Vector2 refMin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
  Vector2 refMax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
  Vector2 size = refMax - refMin + sizeDelta_;
  // With anchors and pivot at 1, position -10 and size 50 in a parent 200 wide, the pivot lands at
  // 190 and the rectangle runs from 140 to 190.
  Vector2 pivotPos = refMin + Vector2::Scale(refMax - refMin, pivot_) + anchoredPosition_;
  return Rect(pivotPos - Vector2::Scale(size, pivot_), size);
}

Rect RectTransform::rect() const {
  Rect r = canvasRect();
  Vector2 size = r.size();
  return Rect(-Vector2::Scale(size, pivot_), size);
}

Rect RectTransform::canvasRect() const { return CanvasRectOf(gameObject()); }

Rect RectTransform::screenRect() const {
  Rect r = canvasRect();
  Canvas* canvas = rootCanvas();
  float s = canvas ? canvas->scaleFactor() : 1.f;
  return Rect(r.x * s, r.y * s, r.width * s, r.height * s);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = screenRect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

Canvas* RectTransform::rootCanvas() const { return Canvas::RootCanvasOf(gameObject()); }

namespace {
// Recurses before doing its own work, so underCanvas is cleared at the root and tells each object
// whether an enabled canvas lies above it.
Rect LayoutOf(const GameObject* obj, bool& underCanvas) {
  Rect parentRect;
  if (const Transform* parent = obj->transform()->parent()) {
    parentRect = LayoutOf(parent->gameObject(), underCanvas);
  } else {
    underCanvas = false;
    parentRect = Rect(Vector2::zero(), Canvas::screenSize());
  }
  // Only the outermost enabled canvas resets the rectangle; a nested one is laid out like any
  // other object.
  if (!underCanvas) {
    if (Canvas* c = obj->GetComponent<Canvas>(); c && c->enabled()) {
      // The root canvas covers the screen whatever its own RectTransform says.
      underCanvas = true;
      // A 1920 x 1080 screen at scale factor 2 gives 960 x 540 canvas units.
      return Rect(Vector2::zero(), Canvas::screenSize() / c->scaleFactor());
    }
  }
  const RectTransform* rt = obj->GetComponent<RectTransform>();
  return rt ? rt->RectInParent(parentRect) : parentRect;
}
}  // namespace

Rect RectTransform::CanvasRectOf(const GameObject* obj) {
  bool underCanvas = false;
  return LayoutOf(obj, underCanvas);
}

}  // namespace sc
