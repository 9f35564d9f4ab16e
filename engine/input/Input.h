#pragma once
// Named axes and buttons, the pointer and the touches.
//
// Axes. Every input source (a touch widget, the app's keyboard mapping, a scripted source)
// holds values on named axes with SetAxisValue(sourceId, name, value) until it releases them.
// Once per frame, before any fixed step or Update, the frame's value of each axis is resolved:
// the value of largest magnitude among the sources holding it (ties: the first written). A
// value that was set and released again before the frame resolved still counts for that one
// frame, so a tap on a touch button between two frames is never lost. A button is an axis:
// GetButton is "the axis is non-zero this frame"; GetButtonDown/Up compare with the previous
// frame.
//
// Unknown names: reading an axis nobody registered or wrote returns 0 and logs one error line
// per name (misspelt names show up once instead of crashing a build on a phone). The usual
// names are registered from the start: Horizontal, Vertical, Mouse X, Mouse Y,
// Mouse ScrollWheel, Fire1, Fire2, Fire3, Jump, Submit, Cancel.
//
// Pointers. Positions are screen pixels with the origin at the bottom-left corner, y up.
// PointerDown/Move/Up/Cancel (called by the app's event loop and by scripted input) update the
// pointer at once, then hand the event to the pointer listener (the UI router), synchronously.
// The touches of a frame (touchCount / GetTouch) are a snapshot taken when the frame resolves:
// a pointer that went down and up between two frames shows for one frame as Ended.
//
// Engine::Reset drops all held values, pointers and touches (the registered names stay).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the previous frame's snapshot.
  Vector2 deltaPosition;
  Vector2 pressPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Receives pointer events as Input gets them (one listener: the UI's event system).
class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void OnPointerDown(int pointerId, Vector2 position) = 0;
  virtual void OnPointerMove(int pointerId, Vector2 position) = 0;
  virtual void OnPointerUp(int pointerId, Vector2 position) = 0;
  // The pointer was lost (the app lost focus, the touch was cancelled by the system).
  virtual void OnPointerCancel(int pointerId) = 0;
  // Input dropped its state after Engine::Reset.
  virtual void OnInputReset() {}
};

// One change fed into Input, as an observer sees it (see Input::SetObserver). `id` is the source
// id for the axis kinds and NewSource, the pointer id for the pointer kinds.
struct InputEvent {
  enum class Kind {
    NewSource,
    SetAxis,
    ReleaseAxis,
    ReleaseSource,
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    CancelAllPointers,
  };
  Kind kind = Kind::SetAxis;
  int id = 0;
  std::string_view name;  // the axis
  float value = 0.f;
  Vector2 position;
};

class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void OnInput(const InputEvent& event) = 0;
};

class Input {
 public:
  // The pointer id the app uses for the mouse.
  static constexpr int kMousePointerId = -1;

  static float GetAxis(std::string_view name);
  // Same value as GetAxis: sources write final values (any smoothing is the writer's job).
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static void RegisterAxis(std::string_view name);
  static bool IsAxisRegistered(std::string_view name);
  // Every resolved value of the axis is multiplied by `scale` (1 until set; a negative scale
  // inverts it): one place for the player's camera sensitivity, whatever source writes the
  // axis. Engine::Reset sets every scale back to 1.
  static void AxisScale(std::string_view name, float scale);
  static float AxisScale(std::string_view name);

  // A fresh id for an input source (never 0, never reused).
  static int NewSourceId();
  // Holds `value` on `name` for `sourceId` until released or overwritten; registers the name.
  static void SetAxisValue(int sourceId, std::string_view name, float value);
  static void ReleaseAxis(int sourceId, std::string_view name);
  // Releases every axis the source holds.
  static void ReleaseSource(int sourceId);
  // What the source currently holds on the axis (0 when it holds nothing).
  static float SourceValue(int sourceId, std::string_view name);

  static void PointerDown(int pointerId, Vector2 position);
  // Moves a pressed pointer; for an id that is not pressed only the hover position changes.
  static void PointerMove(int pointerId, Vector2 position);
  static void PointerUp(int pointerId, Vector2 position);
  static void PointerCancel(int pointerId);
  // Cancels every pressed pointer (the app lost focus).
  static void CancelAllPointers();
  static bool IsPointerDown(int pointerId);

  // The position of the latest pointer event (pressed or hovering).
  static Vector2 mousePosition();
  static int touchCount();
  // Throws std::out_of_range for an index outside [0, touchCount()).
  static Touch GetTouch(int index);

  // Sees every change made to the input from outside it, before it takes effect: what a
  // recording needs to feed the same calls back. Changes made while another Input call runs (a
  // UI handler holding an axis in answer to a press) follow from that call and are not shown.
  // Null stops observing.
  static void SetObserver(InputObserver* observer);

  static void SetPointerListener(PointerListener* listener);
  static PointerListener* pointerListener();

  // Drops held values, pointers and touches (what Engine::Reset triggers on its own).
  static void ResetState();
  // Resolves the frame's values now; the input system calls it at the start of each frame.
  static void ResolveFrame();
};

}  // namespace sc
