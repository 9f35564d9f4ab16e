/*
 * Turns the screen size and the set of enabled canvases into scale factors and a top-first list of
 * roots. OnEnable numbers and registers a canvas, OnDisable removes it, and the sort uses that
 * number to break ties. Nesting is worked out from the parents on each call, so moving a canvas in
 * the hierarchy needs no bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace sc {
namespace {
Vector2 g_screenSize{1280.f, 720.f};
uint64_t g_enableCounter = 0;

std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

float Canvas::scaleFactor() const {
  float s = constantScaleFactor;
  if (scaleWithScreen && referenceResolution.x > 0 && referenceResolution.y > 0) {
    float logW = std::log2(g_screenSize.x / referenceResolution.x);
    float logH = std::log2(g_screenSize.y / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms keeps doubling and halving symmetric: a 2560 x 720 screen with a 1280 x
    // 720 reference and match 0.5 gives 2^0.5, about 1.41.
    s = std::exp2(logW + (logH - logW) * t);
  }
  // Callers divide by this, so zero, tiny, infinite and NaN results become 1.
  return std::isfinite(s) && s > 1e-6f ? s : 1.f;
}

bool Canvas::isRootCanvas() const { return RootCanvasOf(gameObject()) == this; }

Vector2 Canvas::screenSize() { return g_screenSize; }

void Canvas::screenSize(Vector2 size) {
  // Written as a negation so that NaN is refused too.
  if (!(size.x >= 1.f && size.y >= 1.f)) {
    Log::Error("Canvas::screenSize: refused a screen of " + std::to_string(size.x) + " x " +
               std::to_string(size.y) + " pixels");
    return;
  }
  g_screenSize = size;
}

Canvas* Canvas::RootCanvasOf(const GameObject* obj) {
  Canvas* root = nullptr;
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

std::vector<Canvas*> Canvas::RootCanvasesTopFirst() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Enabled()) {
    const Transform* parent = c->transform()->parent();
    if (!parent || !RootCanvasOf(parent->gameObject())) roots.push_back(c);
  }
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ > b->sortingOrder_;
    return a->enableSequence_ > b->enableSequence_;
  });
  return roots;
}

void Canvas::OnEnable() {
  // Enabling again takes a new number, which raises the canvas above others of equal order.
  enableSequence_ = ++g_enableCounter;
  Enabled().push_back(this);
  EventSystem::Install();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

}  // namespace sc
