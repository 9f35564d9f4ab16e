#pragma once
// What OnPointerDown / OnPointerDrag / OnPointerUp receive. Positions are screen pixels, origin
// at the bottom-left corner, y up. The object pointers are valid for the duration of the call.
#include "engine/math/Math.h"

namespace sc {

class GameObject;

struct PointerEvent {
  int pointerId = 0;
  Vector2 position;
  // Movement since this pointer's previous event.
  Vector2 delta;
  Vector2 pressPosition;
  // The object receiving the press (down, drags and up go to it).
  GameObject* pressTarget = nullptr;
  // The topmost object under the pointer now: a UI object, a world object, or null.
  GameObject* hitObject = nullptr;
  // The press is on a collider in the world rather than on the UI.
  bool isWorld = false;
  // On up: a click follows (released over the pressed target and not taken over by a drag).
  bool eligibleForClick = false;
  // On up: the pointer was lost (cancelled by the system, or its drag was taken over by a
  // scroll view) rather than released.
  bool canceled = false;
};

}  // namespace sc
