/*
 * Turns a button's held state into an axis value, acting only on changes, so repeated releases do
 * nothing.
 */
#include "game/race/SteerButton.h"

#include "engine/input/Input.h"

namespace sc {

void SteerButton::Hold(bool value) {
  if (value == held_) return;
  held_ = value;
  if (source_ == 0) source_ = Input::NewSourceId();
  if (held_)
    Input::SetAxisValue(source_, "Horizontal", direction);
  else
    Input::ReleaseAxis(source_, "Horizontal");
}

}  // namespace sc
