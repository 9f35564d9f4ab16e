#pragma once
// Keyboard and gamepad focus: arrows, the d-pad or the stick move a focus between the buttons
// on screen, Enter or the pad's A presses the focused one.
//
// What is navigable: active, interactable Buttons and Toggles that a tap at their centre would
// reach (a pop-up's backdrop, a canvas drawn above or a scroll view's mask hides what it
// covers), on the topmost canvas that has any. While that canvas also shows a touch-kit
// control (a Joystick, TrackPad or TouchButton a tap could reach) it is a play screen: the
// arrows and the pad steer the player there, so navigation is suspended - no focus, no moves,
// no presses. Opening a pause screen or a pop-up over the pads (on a canvas above, or behind
// a backdrop) brings navigation back.
//
// The focus ring is shown from the first arrow or submit press and hidden again when the
// mouse moves or a pointer goes down (a pointer press on a button also makes it the selection,
// so the next arrow starts from there). When the navigable set changes (a screen or pop-up
// opened or closed), the focus goes to the new set's default button (the highest
// focusPriority, then the first in hierarchy order) if that button has just appeared or the
// focused one is gone; otherwise it stays where it was.
//
// Submit delivers a press, a release and a click to the focused button, the path of a tap:
// onClick runs once. While the ring is hidden, the first arrow or submit only shows it (on
// the selection, or the default) so that nothing is pressed that the player cannot see.
#include <vector>

#include "engine/math/Math.h"

namespace sc {

class Selectable;

enum class MoveDirection { Left, Right, Up, Down };

class Navigation {
 public:
  // False when navigation is suspended or there is nothing to focus (nothing happened).
  static bool Move(MoveDirection direction);
  static bool Submit();

  // The focused selectable while the ring is shown and navigation acts; null otherwise.
  static Selectable* focused();
  static bool focusVisible();
  // Makes `s` the selection; `showFocus` also shows the ring.
  static void Select(Selectable* s, bool showFocus);
  // A pointer was used: hides the ring. `pressed`, when it is navigable, becomes the selection.
  static void PointerUsed(Selectable* pressed = nullptr);

  // The navigable selectables now, in hierarchy order; empty while suspended.
  static std::vector<Selectable*> Candidates();
  // True while the topmost canvas with buttons is a play screen (see above).
  static bool suspended();

  // The spatial choice: the index of the candidate a move from `from` in `direction` lands on,
  // or -1 when none lies that way. Rectangles are screen pixels, y up. A candidate's centre
  // must lie beyond `from`'s centre in the direction and its far edge beyond `from`'s far
  // edge (a wide button has nothing "to the right" that it spans already); among those the
  // nearest along the direction wins, with the
  // sideways gap between the two rectangles counted double and the sideways offset of the
  // centres breaking near-ties (so a wide button below a row is reached from each of them, and
  // a grid moves in straight lines).
  static int Choose(const Rect& from, MoveDirection direction, const std::vector<Rect>& candidates);

  // Forgets the selection and hides the ring (Engine::Reset, through the input reset).
  static void Reset();
};

}  // namespace sc
