/*
 * Keeps one selection among the buttons and toggles on screen and moves or clicks it for
 * directional and submit input. Move, Submit and focused first call Refresh, which scans the
 * canvases from the top, compares the result with the previous set and repairs the selection. Move
 * then hands screen rectangles to Choose, which is pure geometry. Select and PointerUsed change
 * the shared state directly and leave the check of the selection to the next Refresh.
 */
#include "engine/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TrackPad.h"

namespace sc {
namespace {

struct State {
  Ref<Selectable> selected;
  bool visible = false;
  // Ids rather than pointers, so the old set can be compared after its objects are destroyed.
  std::vector<ObjectId> last;  // the navigable set the last time it was looked at
  // The selection was set by hand or by a pointer: the next look takes the set as it finds it
  // rather than as a screen that just opened.
  bool adopt = false;
};

State& TheState();

// Forgets the focus when the engine starts over (every object is gone then).
class ResetWatch final : public EngineSystem {
 public:
  void OnEngineReset() override { Navigation::Reset(); }
};

State& TheState() {
  // Built on first use, which also registers the reset hook exactly once. The state is never
  // freed.
  static State* s = [] {
    Engine::AddSystem(new ResetWatch);
    return new State;
  }();
  return *s;
}

bool NavigableKind(const Selectable* s) {
  return dynamic_cast<const Button*>(s) || dynamic_cast<const Toggle*>(s);
}

bool TouchControl(const Component* c) {
  return dynamic_cast<const Joystick*>(c) || dynamic_cast<const TrackPad*>(c) ||
         dynamic_cast<const TouchButton*>(c);
}

// A tap at the centre of the object's rectangle would go to the object itself.
bool Reachable(GameObject* obj) {
  auto* rt = obj->GetComponent<RectTransform>();
  if (!rt) return false;
  const Rect r = rt->screenRect();
  // An empty rectangle has no area to tap, so its centre is not tested.
  if (r.width <= 0 || r.height <= 0) return false;
  return EventSystem::ReceiverAt(r.center()) == obj;
}

// Collects the navigable selectables under `go` in hierarchy order; true as soon as a
// reachable touch control shows that this is a play screen.
bool Collect(GameObject* go, std::vector<Selectable*>& out) {
  if (!go->activeInHierarchy()) return false;
  bool reachable = false, tested = false;
  // The hit test depends only on the object, so it runs at most once per object and only when a
  // component needs the answer.
  auto reach = [&] {
    if (!tested) reachable = Reachable(go), tested = true;
    return reachable;
  };
  bool added = false;
  for (const auto& c : go->components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || !b->isActiveAndEnabled()) continue;
    if (auto* s = dynamic_cast<Selectable*>(b)) {
      // An object enters the list once, even when it carries several navigable components.
      if (!added && NavigableKind(s) && s->IsInteractable() && reach()) {
        out.push_back(s);
        added = true;
      }
    } else if (TouchControl(b) && reach()) {
      // Stops the whole walk. The list may be half filled at this point, and Scan discards it.
      return true;
    }
  }
  for (Transform* child : go->transform()->children())
    if (Collect(child->gameObject(), out)) return true;
  return false;
}

// The candidates of the topmost canvas that has any; `suspended` when that canvas (or one
// above it) is a play screen.
std::vector<Selectable*> Scan(bool& suspended) {
  suspended = false;
  std::vector<Selectable*> found;
  for (Canvas* canvas : Canvas::RootCanvasesTopFirst()) {
    GameObject* go = canvas->gameObject();
    if (!go || !go->activeInHierarchy()) continue;
    found.clear();
    if (Collect(go, found)) {
      suspended = true;
      return {};
    }
    // Canvases further down are not looked at, so touch controls beneath a pop-up with buttons do
    // not suspend navigation. A canvas with neither buttons nor touch controls is passed over.
    if (!found.empty()) return found;
  }
  return {};
}

// The strict comparison keeps the earliest candidate in hierarchy order when priorities tie. An
// empty list gives null.
Selectable* Default(const std::vector<Selectable*>& candidates) {
  Selectable* best = nullptr;
  for (Selectable* s : candidates)
    if (!best || s->focusPriority() > best->focusPriority()) best = s;
  return best;
}

bool Contains(const std::vector<Selectable*>& list, const Selectable* s) {
  return s && std::find(list.begin(), list.end(), s) != list.end();
}

std::vector<ObjectId> IdsOf(const std::vector<Selectable*>& list) {
  std::vector<ObjectId> ids;
  ids.reserve(list.size());
  for (Selectable* s : list) ids.push_back(s->id());
  return ids;
}

// Looks at the navigable set and moves the selection when a screen or pop-up came or went.
std::vector<Selectable*> Refresh() {
  State& st = TheState();
  bool suspended = false;
  std::vector<Selectable*> candidates = Scan(suspended);
  std::vector<ObjectId> ids = IdsOf(candidates);
  const bool current = Contains(candidates, st.selected.get());
  // A selection made by hand survives even if the default button is new to the set, but one that
  // is not navigable still gives way to the default.
  if (st.adopt) {
    st.adopt = false;
    st.last = std::move(ids);
    if (!current) st.selected = Default(candidates);
  } else if (ids != st.last) {
    Selectable* def = Default(candidates);
    const bool defaultIsNew =
        def && std::find(st.last.begin(), st.last.end(), def->id()) == st.last.end();
    if (!current || defaultIsNew) st.selected = def;
    st.last = std::move(ids);
  } else if (!current) {
    st.selected = Default(candidates);
  }
  return candidates;
}

Rect ScreenRectOf(const Selectable* s) {
  auto* rt = s->GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect();
}

}  // namespace

int Navigation::Choose(const Rect& from, MoveDirection direction,
                       const std::vector<Rect>& candidates) {
  Vector2 along, side;
  switch (direction) {
    case MoveDirection::Left:
      along = {-1, 0}, side = {0, 1};
      break;
    case MoveDirection::Right:
      along = {1, 0}, side = {0, 1};
      break;
    case MoveDirection::Up:
      along = {0, 1}, side = {1, 0};
      break;
    case MoveDirection::Down:
      along = {0, -1}, side = {1, 0};
      break;
  }
  const Vector2 origin = from.center();
  // Half the starting rectangle's extent across the move, used to measure the gap between edges
  // instead of centres.
  const float fromHalf = std::abs(Vector2::Dot(from.size(), side)) / 2;
  // How far a rectangle reaches in the direction (its far edge).
  auto lead = [&](const Rect& r) {
    return Vector2::Dot(r.center(), along) + std::abs(Vector2::Dot(r.size(), along)) / 2;
  };
  const float fromLead = lead(from);
  int best = -1;
  float bestCost = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Rect& r = candidates[i];
    const Vector2 offset = r.center() - origin;
    const float ahead = Vector2::Dot(offset, along);
    // Both tests need more than half a pixel, so tiny differences in alignment do not count as
    // lying ahead.
    if (ahead <= 0.5f || lead(r) <= fromLead + 0.5f) continue;
    const float sideways = std::abs(Vector2::Dot(offset, side));
    const float half = std::abs(Vector2::Dot(r.size(), side)) / 2;
    const float gap = std::max(0.f, sideways - half - fromHalf);
    // Moving right from a 100 x 40 button at (0, 0), one of equal size at (150, 0) costs 150.
    // Another at (120, 60) has a gap of 60 - 20 - 20 = 20 and costs 120 + 40 + 15 = 175, so the
    // aligned one wins although it is farther away.
    const float cost = ahead + 2 * gap + 0.25f * sideways;
    // On equal cost the earlier candidate stays.
    if (cost < bestCost) {
      bestCost = cost;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::vector<Selectable*> Navigation::Candidates() {
  bool suspended = false;
  return Scan(suspended);
}

bool Navigation::suspended() {
  bool suspended = false;
  Scan(suspended);
  return suspended;
}

bool Navigation::Move(MoveDirection direction) {
  State& st = TheState();
  std::vector<Selectable*> candidates = Refresh();
  Selectable* current = st.selected.get();
  if (candidates.empty() || !current) return false;
  // The first press only reveals the ring and still counts as handled.
  if (!st.visible) {
    st.visible = true;
    return true;
  }
  // Both lists leave out the current selection and stay index for index, so the result of Choose
  // indexes either.
  std::vector<Selectable*> others;
  std::vector<Rect> rects;
  for (Selectable* s : candidates) {
    if (s == current) continue;
    others.push_back(s);
    rects.push_back(ScreenRectOf(s));
  }
  const int next = Choose(ScreenRectOf(current), direction, rects);
  if (next >= 0) st.selected = others[static_cast<size_t>(next)];
  // True even when nothing lies that way: the press was handled and the focus stays put.
  return true;
}

bool Navigation::Submit() {
  State& st = TheState();
  std::vector<Selectable*> candidates = Refresh();
  Selectable* current = st.selected.get();
  if (candidates.empty() || !current) return false;
  if (!st.visible) {
    st.visible = true;
    return true;
  }
  // Reached only when the ring was already visible before this press.
  EventSystem::Click(current->gameObject());
  return true;
}

Selectable* Navigation::focused() {
  State& st = TheState();
  // A hidden ring skips the scan. Otherwise this getter may itself move the selection through
  // Refresh.
  if (!st.visible) return nullptr;
  if (Refresh().empty()) return nullptr;
  return st.selected.get();
}

bool Navigation::focusVisible() { return TheState().visible; }

// Passing false for showFocus leaves the ring as it is; it does not hide it.
void Navigation::Select(Selectable* s, bool showFocus) {
  State& st = TheState();
  st.selected = s;
  st.adopt = true;
  if (showFocus) st.visible = true;
}

// A press on nothing navigable hides the ring but keeps the selection, so the next arrow shows it
// there again if it is still navigable.
void Navigation::PointerUsed(Selectable* pressed) {
  State& st = TheState();
  st.visible = false;
  if (pressed && NavigableKind(pressed) && pressed->IsInteractable()) {
    st.selected = pressed;
    st.adopt = true;
  }
}

void Navigation::Reset() {
  State& st = TheState();
  st.selected = nullptr;
  st.visible = false;
  st.adopt = false;
  st.last.clear();
}

}  // namespace sc
