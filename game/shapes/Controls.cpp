/*
 * Finds pads by shape and keeps one shared reference to the pad on show, which Open swaps while
 * hiding the old pad and showing the new one.
 */
#include "game/shapes/Controls.h"

#include "game/shapes/Gameplay.h"

namespace sc {
namespace {

Ref<Controls>& Shown() {
  static Ref<Controls> shown;
  return shown;
}

}  // namespace

Controls* Controls::active() { return Shown().get(); }

Controls* Controls::Get(ShapeID type) {
  Gameplay* screen = Gameplay::Inst();
  if (!screen) return nullptr;
  for (const Ref<Controls>& pad : screen->controls)
    if (pad && pad->shapeType() == type) return pad.get();
  // A pad missing from the screen's list is looked for among its direct children and added, so the
  // next search finds it in the list.
  for (Transform* child : screen->transform()->children()) {
    Controls* pad = child->gameObject()->GetComponent<Controls>();
    if (pad && pad->shapeType() == type) {
      screen->controls.emplace_back(pad);
      return pad;
    }
  }
  return nullptr;
}

Controls* Controls::Open(ShapeID type) {
  Controls* pad = Get(type);
  Controls* shown = active();
  // With no pad for the shape, the shown one stays, unless the request was None.
  if (!pad) {
    if (type == ShapeID::None && shown) {
      shown->gameObject()->SetActive(false);
      Shown() = nullptr;
    }
    return nullptr;
  }
  if (shown) {
    if (shown->shapeType() == type) return nullptr;
    shown->gameObject()->SetActive(false);
  }
  Shown() = pad;
  pad->gameObject()->SetActive(true);
  for (const Ref<Transform>& button : pad->Buttons)
    if (button) button->gameObject()->SetActive(true);
  Panel::Open(Panel::ID::Gameplay, "");
  return pad;
}

}  // namespace sc
