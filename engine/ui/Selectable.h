#pragma once
// The base of the interactive widgets (Button, Toggle, Slider, Scrollbar): an interactable
// flag and a target graphic tinted by the widget's state. Tints switch at once (no fade).
// Effective interactability also needs every canvas group above to be interactable.
#include "engine/core/Reflector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceiver.h"

namespace sc {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;

  static void Reflect(Reflector<ColorBlock>& r) {
    r.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
  }
};

class Selectable : public PointerReceiver {
  SC_OBJECT(Selectable, PointerReceiver)

  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  static void Reflect(Reflector<Selectable>& r) {
    r.Field("interactable", &Selectable::interactable_)
        .Field("targetGraphic", &Selectable::targetGraphic_)
        .Field("colors", &Selectable::colors_)
        .Field("tintTarget", &Selectable::tintTarget_)
        .Field("focusPriority", &Selectable::focusPriority_);
  }

  bool interactable() const { return interactable_; }
  void interactable(bool value);
  // Own flag and every canvas group above, and active and enabled.
  bool IsInteractable() const;

  // The graphic tinted by state; the object's own graphic when none is set.
  Graphic* targetGraphic() const;
  void targetGraphic(Graphic* g);
  const ColorBlock& colors() const { return colors_; }
  void colors(const ColorBlock& c);
  // Off: the target keeps its colour whatever the state.
  bool tintTarget() const { return tintTarget_; }
  void tintTarget(bool value);

  // Keyboard and gamepad focus goes first to the navigable selectable with the highest
  // priority when a screen opens (Navigation.h); 0 by default.
  int focusPriority() const { return focusPriority_; }
  void focusPriority(int value) { focusPriority_ = value; }

  SelectionState currentSelectionState() const { return state_; }
  bool isPressed() const { return pressCount_ > 0; }
  // Recomputes the state and the target's tint (canvas groups call it when they change).
  void RefreshState();

  bool acceptsPointer() const override { return IsInteractable(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  ColorBlock colors_;
  bool tintTarget_ = true;
  int focusPriority_ = 0;
  SelectionState state_ = SelectionState::Normal;
  int pressCount_ = 0;
};

}  // namespace sc
