/*
 * Plays pointer and axis input from code by calling Input directly. Pointers that are down are
 * listed in pointers_ with their last position, which Drag starts from and Release lifts at; axes
 * are not listed but tagged with source_, so one call can drop them together. A pointer must be
 * pressed before it can be dragged or released.
 */
#include "engine/ui/ScriptedInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace sc {

ScriptedInput::ScriptedInput() : source_(Input::NewSourceId()) { EventSystem::Install(); }

ScriptedInput::~ScriptedInput() { ReleaseAll(); }

ScriptedInput::Held* ScriptedInput::Find(int pointerId) {
  for (Held& h : pointers_)
    if (h.id == pointerId) return &h;
  return nullptr;
}

bool ScriptedInput::IsPressed(int pointerId) const {
  for (const Held& h : pointers_)
    if (h.id == pointerId) return true;
  return false;
}

void ScriptedInput::Tap(Vector2 p) {
  // Each tap takes a fresh id, 1000 and then 1001, so it does not share one with an earlier tap.
  int id = nextTapId_++;
  Press(id, p);
  Release(id);
}

bool ScriptedInput::TapObject(const GameObject* obj) {
  if (!obj) {
    Log::Error("ScriptedInput::TapObject: no object");
    return false;
  }
  const RectTransform* rt = obj->GetComponent<RectTransform>();
  if (!rt || !obj->activeInHierarchy()) {
    Log::Error("ScriptedInput::TapObject: '" + obj->name() +
               (rt ? "' is not active" : "' has no RectTransform"));
    return false;
  }
  // The tap goes to a screen point, not to the object, so true means it was sent and not that this
  // object received it.
  Tap(rt->screenRect().center());
  return true;
}

void ScriptedInput::Press(int pointerId, Vector2 p) {
  if (Held* h = Find(pointerId))
    h->position = p;
  else
    pointers_.push_back(Held{pointerId, p});
  Input::PointerDown(pointerId, p);
}

void ScriptedInput::Drag(int pointerId, Vector2 to, int steps) {
  Held* h = Find(pointerId);
  if (!h) {
    Log::Error("ScriptedInput::Drag: pointer " + std::to_string(pointerId) + " is not pressed");
    return;
  }
  if (steps < 1) steps = 1;
  Vector2 from = h->position;
  for (int i = 1; i <= steps; ++i) {
    // Each point is computed from the start, so the last lands on the target: 0 to 100 in 4 steps
    // gives 25, 50, 75, 100.
    Vector2 p = Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps);
    // Looked up again on each step, because a pointer into the vector would dangle if a move led
    // to a press or release.
    if (Held* cur = Find(pointerId)) cur->position = p;
    Input::PointerMove(pointerId, p);
  }
}

void ScriptedInput::Release(int pointerId) {
  Held* h = Find(pointerId);
  if (!h) {
    Log::Error("ScriptedInput::Release: pointer " + std::to_string(pointerId) + " is not pressed");
    return;
  }
  Vector2 p = h->position;
  // Removed before the event goes out, so IsPressed is already false for code that runs in
  // response.
  std::erase_if(pointers_, [&](const Held& x) { return x.id == pointerId; });
  Input::PointerUp(pointerId, p);
}

void ScriptedInput::Cancel(int pointerId) {
  if (!Find(pointerId)) return;
  std::erase_if(pointers_, [&](const Held& x) { return x.id == pointerId; });
  Input::PointerCancel(pointerId);
}

void ScriptedInput::HoldAxis(std::string_view name, float value) {
  Input::SetAxisValue(source_, name, value);
}

void ScriptedInput::ReleaseAxis(std::string_view name) { Input::ReleaseAxis(source_, name); }

void ScriptedInput::PressButton(std::string_view name) {
  HoldAxis(name, 1.f);
  ReleaseAxis(name);
}

void ScriptedInput::ReleaseAll() {
  Input::ReleaseSource(source_);
  std::vector<Held> held;
  // Swapping empties pointers_ first, so the loop walks a list that no call made during a cancel
  // can change.
  held.swap(pointers_);
  for (const Held& h : held) Input::PointerCancel(h.id);
}

}  // namespace sc
