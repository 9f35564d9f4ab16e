#pragma once
// Keeps its object's rectangle (a pad's root, the HUD) inside the screen's safe area, so that
// no widget sits under a notch or a rounded corner. Its parent must cover the whole screen
// (the gameplay screen does): the rectangle's anchors become the safe area's fractions of the
// screen, its offsets zero. Follows the safe area as it changes (rotation, a new window size).
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace sc {

class SafeArea : public Behaviour {
  SC_OBJECT(SafeArea, Behaviour)

  SafeArea() { UseHooks(kUpdate); }

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  Rect applied_;
  int width_ = 0, height_ = 0;
};

}  // namespace sc
