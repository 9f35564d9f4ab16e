/*
 * Moves and scales touch controls from their authored layout. Mark records a widget's own place
 * and size, the first Apply captures its inner parts, and each Apply computes from those records,
 * never from the current state. PadComfort compares the settings' revision with the one it last
 * applied and runs ApplySaved on its widgets when they differ.
 */
#include "game/ui/PadPlace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Settings.h"

namespace sc {

PadPlace* PadPlace::Mark(GameObject* widget, const std::string& pad) {
  auto* rt = widget ? widget->GetComponent<RectTransform>() : nullptr;
  if (!rt) return nullptr;
  auto* place = widget->AddComponent<PadPlace>();
  place->pad = pad;
  place->button = widget->name();
  // Whatever the place is now becomes the origin for offsets, so a widget has to be marked before
  // it is moved.
  place->home = rt->anchoredPosition();
  place->homeSize = rt->sizeDelta();
  return place;
}

// The inner parts' authored sizes are read once, before any scaling, so repeated changes of
// the control size never compound.
void PadPlace::Capture() {
  // A flag, not an empty list, marks the capture as done, because a widget may have no inner
  // parts. Children added later are not scaled.
  captured_ = true;
  for (Transform* t : transform()->GetComponentsInChildren<Transform>(true)) {
    // The widget's own rectangle is left out: Apply sets it from home and homeSize.
    if (t == transform()) continue;
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
      parts_.push_back({rt, rt->anchoredPosition(), rt->sizeDelta()});
    if (auto* text = t->gameObject()->GetComponent<Text>())
      captions_.push_back({text, text->fontSize()});
  }
  if (auto* own = GetComponent<Text>()) captions_.push_back({own, own->fontSize()});
  if (auto* stick = GetComponent<Joystick>()) {
    stick_ = stick;
    stickRadius_ = stick->radius;
  }
}

void PadPlace::Apply(Vector2 offset, float size) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  if (!captured_) Capture();
  rt->anchoredPosition(home + offset);
  const Vector2 scaled = homeSize * size;
  // Each side is limited separately: 100 x 60 at size 0.5 with minSide 40 gives 50 x 40.
  rt->sizeDelta(Vector2{std::max(scaled.x, minSide), std::max(scaled.y, minSide)});
  for (Part& p : parts_) {
    if (!p.rect) continue;
    p.rect->anchoredPosition(p.position * size);
    p.rect->sizeDelta(p.size * size);
  }
  // Font sizes are whole numbers: 24 at size 0.8 is 19.2 and becomes 19.
  for (Caption& c : captions_)
    if (c.text) c.text->fontSize(static_cast<int>(std::lround(c.fontSize * size)));
  if (stick_) stick_->radius = stickRadius_ * size;
}

void PadPlace::ApplySaved() { Apply(Settings::PadOffset(pad, button), Settings::ControlSize()); }

void PadComfort::OnEnable() {
  Behaviour::OnEnable();
  ApplyAll();
}

void PadComfort::LateUpdate() {
  if (seen_ != Settings::revision()) ApplyAll();
}

void PadComfort::ApplyAll() {
  seen_ = Settings::revision();
  for (PadPlace* place : GetComponentsInChildren<PadPlace>(true)) place->ApplySaved();
  auto* group = GetComponent<CanvasGroup>();
  // The opacity needs a CanvasGroup; one is added the first time and found again afterwards.
  if (!group) group = gameObject()->AddComponent<CanvasGroup>();
  group->alpha(Settings::ControlOpacity());
}

}  // namespace sc
