#pragma once
// The pointer router. Input hands it every pointer event; it finds what is under the pointer
// and calls the hooks, separately for each pointer id (several fingers press several widgets).
//
// Hit test: root canvases topmost first (Canvas.h); within a canvas the hierarchy is searched
// from the top of the drawing order (later siblings and children over earlier ones) for an
// active, enabled Graphic with raycastTarget whose rectangle holds the point, outside any
// RectMask that clips it away, and under no canvas group that lets raycasts through. The
// press goes to the nearest PointerReceiver at or above that graphic (or to the graphic's own
// object when there is none). When no UI is hit, the world raycaster (if set) names the
// object in the scene under the point.
//
// Down, drags and up go to every active behaviour of the pressed object; up goes there even
// when the pointer is released elsewhere. A click (PointerReceiver::OnPointerClick) follows up
// when the release is over the same object. A receiver that refuses the pointer (a button
// that is not interactable) gets nothing, and the pointer does not go through it either.
#include <functional>

#include "engine/math/Math.h"

namespace sc {

class GameObject;

class EventSystem {
 public:
  using WorldRaycaster = std::function<GameObject*(Vector2 screenPoint)>;

  // Becomes Input's pointer listener (canvases and scripted input call it; calling it again
  // does nothing).
  static void Install();

  // The topmost UI raycast target under a screen point, or null.
  static GameObject* RaycastUI(Vector2 screenPoint);
  // What a press at the point would go to: the receiver for the UI hit, else the world hit.
  static GameObject* PressTargetAt(Vector2 screenPoint);
  // The same for the UI alone (null when no UI is hit).
  static GameObject* ReceiverAt(Vector2 screenPoint);
  // Down, up and click on `receiver` as a tap on it would deliver them, without a pointer
  // (keyboard and gamepad submit). Nothing when it refuses the pointer or is inactive.
  static void Click(GameObject* receiver);
  // The pointer id such a click's events carry.
  static constexpr int kNavigationPointerId = -100;
  static bool IsPointerOverUI(Vector2 screenPoint) { return RaycastUI(screenPoint) != nullptr; }
  // The pointer is pressed and its press started on the UI.
  static bool IsPointerOverUI(int pointerId);
  // The object a pressed pointer is delivering to (null when none or not pressed).
  static GameObject* pressTarget(int pointerId);

  // Names the object under a screen point in the 3D scene (content wires it to a physics ray
  // from the main camera). An empty function removes it.
  static void SetWorldRaycaster(WorldRaycaster raycaster);

  // Screen pixels a pointer must move before a scroll view above a button takes the drag.
  static float dragThreshold();
  static void dragThreshold(float pixels);
};

}  // namespace sc
