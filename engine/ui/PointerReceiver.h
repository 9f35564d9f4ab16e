#pragma once
// A behaviour that takes the pointer for its object's subtree: a press on any graphic below
// it (a button's label, a joystick's knob) goes to the nearest receiver above the graphic,
// and OnPointerDown / Drag / Up go to every behaviour of the receiver's object.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sc {

struct PointerEvent;

class PointerReceiver : public Behaviour {
  SC_OBJECT(PointerReceiver, Behaviour)

  // Released over the pressed object without a drag taking over.
  virtual void OnPointerClick(const PointerEvent& event) {}
  // Whether it wants drags. A press on a receiver that does not (a button) hands its drag to
  // the nearest receiver above that does (a scroll view) once the pointer moved farther than
  // the drag threshold; the press then ends without a click.
  virtual bool handlesDrag() const { return false; }
  // False while the receiver ignores the pointer (a non-interactable selectable). It still
  // blocks what lies beneath.
  virtual bool acceptsPointer() const { return true; }
};

}  // namespace sc
