#pragma once
// Input played by code (tests, autoplay) through exactly the path a finger or a key takes:
// pointers go through Input::PointerDown/Move/Up (and so through the UI router), axes and
// buttons through Input::SetAxisValue with this object's own source id. Events take effect at
// once; held axes show in the next resolved frame. Destroying the object releases what it
// still holds (pointers are cancelled).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sc {

class GameObject;

class ScriptedInput {
 public:
  ScriptedInput();
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Pointer ids for Tap / TapObject start here, so they never clash with the app's fingers.
  static constexpr int kFirstTapId = 1000;

  // Down and up at one point.
  void Tap(Vector2 screenPosition);
  // Taps the centre of the object's screen rectangle. False (with an error line) when it has
  // no RectTransform or is not active.
  bool TapObject(const GameObject* uiObject);
  void Press(int pointerId, Vector2 screenPosition);
  // Moves a pressed pointer to `to` in `steps` equal moves.
  void Drag(int pointerId, Vector2 to, int steps = 1);
  // Releases where the pointer last was.
  void Release(int pointerId);
  // The system took the pointer away (no click follows).
  void Cancel(int pointerId);

  void HoldAxis(std::string_view name, float value);
  void ReleaseAxis(std::string_view name);
  void HoldButton(std::string_view name) { HoldAxis(name, 1.f); }
  void ReleaseButton(std::string_view name) { ReleaseAxis(name); }
  // Pressed and released at once: the next frame sees it down, the one after up.
  void PressButton(std::string_view name);

  // Releases every axis and pointer this object holds.
  void ReleaseAll();

  int sourceId() const { return source_; }
  bool IsPressed(int pointerId) const;

 private:
  struct Held {
    int id;
    Vector2 position;
  };
  Held* Find(int pointerId);

  int source_;
  int nextTapId_ = kFirstTapId;
  std::vector<Held> pointers_;
};

}  // namespace sc
