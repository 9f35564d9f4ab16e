/*
 * Routes pointer input to behaviours through one shared Router. A press runs the hit test, picks a
 * target and stores a PointerState under the pointer id; moves and the release look that state up,
 * and a release, cancel or reset removes it. Moves and releases without a stored press are
 * ignored. Hooks are free to change the scene, so targets are held as Refs and components are
 * checked again just before each call. Click sends the same hooks without creating any pointer
 * state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/detail/UiNodeCache.h"

namespace sc {
namespace {

enum class Hook { Down, Drag, Up };

// Rectangles that do not overlap give an empty one instead of a negative size: spans 0..10 and
// 20..30 yield 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Depth-first search from the top of the drawing order: children last to first, each child's
// subtree before the node itself. Rectangles are laid out on the way down, so each node costs
// one layout step whatever its depth; objects with a RectTransform use its cached component
// lists, the rare ones without search their components.
struct HitSearch {
  Vector2 point;  // canvas units

  // Returns the hit object in this subtree, or null. rect is this node's own rectangle and clip
  // the area left by the masks above, both in canvas units. blocks is passed by value, so a group
  // changes it for its own node and descendants but not for siblings.
  GameObject* Visit(GameObject* go, const RectTransform* rt, const Rect& rect, const Rect& clip,
                    bool blocks) const {
    const Graphic* graphic = nullptr;
    bool masked = false;
    auto consider = [&](Component* comp) {
      auto* b = static_cast<Behaviour*>(comp);
      if (!b->isActiveAndEnabled()) return;
      if (auto* g = dynamic_cast<Graphic*>(b)) {
        if (g->raycastTarget() && !graphic) graphic = g;
      } else if (auto* group = dynamic_cast<CanvasGroup*>(b)) {
        // A group that ignores its parents replaces the inherited answer, so it can make its
        // subtree hittable again under a group that lets raycasts through.
        blocks = group->ignoreParentGroups() ? group->blocksRaycasts()
                                             : blocks && group->blocksRaycasts();
      } else if (dynamic_cast<RectMask*>(b)) {
        masked = true;
      }
    };
    const detail::UiNodeCache* cache = rt ? &detail::NodeCache(*rt) : nullptr;
    // Both branches must apply the same rules; a change to consider belongs in the cached loops as
    // well.
    if (cache) {
      for (Graphic* g : cache->graphics)
        if (!graphic && g->isActiveAndEnabled() && g->raycastTarget()) graphic = g;
      for (CanvasGroup* group : cache->groups)
        if (group->isActiveAndEnabled())
          blocks = group->ignoreParentGroups() ? group->blocksRaycasts()
                                               : blocks && group->blocksRaycasts();
      for (RectMask* mask : cache->masks) masked = masked || mask->isActiveAndEnabled();
    } else {
      for (const auto& c : go->components())
        if (dynamic_cast<Behaviour*>(c.get())) consider(c.get());
    }
    Rect childClip = masked ? Intersect(clip, rect) : clip;
    // The whole subtree can be skipped, the node's own graphic included, because that graphic
    // needs the point inside both rect and clip anyway.
    if (masked && !childClip.Contains(point)) return nullptr;
    const auto& kids = go->transform()->children();
    for (size_t i = kids.size(); i-- > 0;) {
      GameObject* child = kids[i]->gameObject();
      if (!child->activeInHierarchy()) continue;
      // childRects is read by child index, so it must stay parallel to children(). A child without
      // a RectTransform takes over its parent's rectangle.
      const RectTransform* crt =
          cache ? cache->childRects[i] : child->GetComponent<RectTransform>();
      Rect childRect = crt ? crt->RectInParent(rect) : rect;
      if (GameObject* hit = Visit(child, crt, childRect, childClip, blocks)) return hit;
    }
    if (graphic && blocks && rect.Contains(point) && clip.Contains(point)) return go;
    return nullptr;
  }
};

bool HasReceiver(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && r->isActiveAndEnabled())
      return true;
  return false;
}

// One refusing receiver is enough to refuse for the whole object; an object with no active
// receiver accepts.
bool AcceptsPointer(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && r->isActiveAndEnabled())
      if (!r->acceptsPointer()) return false;
  return true;
}

bool HandlesDrag(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && r->isActiveAndEnabled())
      if (r->handlesDrag()) return true;
  return false;
}

// The nearest object at or above `hit` with a receiver, or `hit` itself.
GameObject* ReceiverFor(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (HasReceiver(t->gameObject())) return t->gameObject();
  return hit;
}

// Starts at the parent, so obj itself is not considered. A drag handler that refuses the pointer
// is passed over and the search goes on upward.
GameObject* DragHandlerAbove(GameObject* obj) {
  for (Transform* t = obj->transform()->parent(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (HandlesDrag(go) && AcceptsPointer(go)) return go;
  }
  return nullptr;
}

// Calls the hook on the behaviours that were active when delivery began. They are collected first
// because a hook may add, disable or destroy components while the list is being walked; each is
// then checked again, and one that is gone or disabled by an earlier hook is skipped.
void Deliver(GameObject* obj, Hook hook, const PointerEvent& ev) {
  if (!obj || !obj->activeInHierarchy()) return;
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : obj->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
      receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    switch (hook) {
      case Hook::Down:
        detail::Guarded(b, "OnPointerDown", [&] { b->OnPointerDown(ev); });
        break;
      case Hook::Drag:
        detail::Guarded(b, "OnPointerDrag", [&] { b->OnPointerDrag(ev); });
        break;
      case Hook::Up:
        detail::Guarded(b, "OnPointerUp", [&] { b->OnPointerUp(ev); });
        break;
    }
  }
}

// Same scheme as Deliver, but clicks reach PointerReceivers alone, not other behaviours.
void DeliverClick(GameObject* obj, const PointerEvent& ev) {
  if (!obj || !obj->activeInHierarchy()) return;
  std::vector<Ref<PointerReceiver>> receivers;
  for (const auto& c : obj->components())
    if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && r->isActiveAndEnabled())
      receivers.emplace_back(r);
  for (const Ref<PointerReceiver>& ref : receivers)
    if (PointerReceiver* r = ref.get(); r && r->isActiveAndEnabled())
      detail::Guarded(r, "OnPointerClick", [&] { r->OnPointerClick(ev); });
}

struct PointerState {
  // Null when nothing was hit, the target refused the press or the object has since gone; the
  // pointer is still tracked in that case.
  Ref<GameObject> press;     // receives down, drags and up
  Ref<GameObject> pressHit;  // what was hit at the press (for the click test)
  Vector2 pressPosition;
  Vector2 lastPosition;
  bool world = false;
  // Set by a UI hit even if its receiver refused the press, so IsPointerOverUI(id) still reports
  // true.
  bool onUI = false;
  bool handedOver = false;  // a scroll view above took the drag
};

class Router final : public PointerListener {
 public:
  EventSystem::WorldRaycaster world;
  float dragThreshold = 10.f;
  std::unordered_map<int, PointerState> pointers;

  // An exception from the callback is logged and counts as a miss, so it does not break pointer
  // handling.
  GameObject* WorldHit(Vector2 p) {
    if (!world) return nullptr;
    try {
      return world(p);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in the world raycaster: ") + e.what());
    } catch (...) {
      Log::Error("Exception in the world raycaster");
    }
    return nullptr;
  }

  PointerEvent MakeEvent(int id, const PointerState& st, Vector2 pos, GameObject* hit) {
    PointerEvent ev;
    ev.pointerId = id;
    ev.position = pos;
    // Measured from the last stored position, so events must be built before lastPosition is
    // updated.
    ev.delta = pos - st.lastPosition;
    ev.pressPosition = st.pressPosition;
    ev.pressTarget = st.press.get();
    ev.hitObject = hit;
    ev.isWorld = st.world;
    return ev;
  }

  void OnPointerDown(int id, Vector2 pos) override {
    PointerState st;
    st.pressPosition = st.lastPosition = pos;
    GameObject* hit = EventSystem::RaycastUI(pos);
    GameObject* target = nullptr;
    if (hit) {
      st.onUI = true;
      target = ReceiverFor(hit);
    } else if ((hit = WorldHit(pos))) {
      st.world = true;
      target = hit;
    }
    // A receiver that refuses the pointer swallows the press.
    if (target && AcceptsPointer(target)) {
      st.press = target;
      st.pressHit = hit;
    }
    pointers[id] = st;
    Navigation::PointerUsed(st.press ? st.press->GetComponent<Selectable>() : nullptr);
    // Uses the local copy of the state, which stays valid if a hook causes the pointer table to be
    // cleared.
    if (GameObject* t = st.press.get()) Deliver(t, Hook::Down, MakeEvent(id, st, pos, hit));
  }

  void OnPointerMove(int id, Vector2 pos) override {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    PointerState& st = it->second;
    if (pos == st.lastPosition) return;
    GameObject* target = st.press.get();
    // Hands the drag to a handler above once the pointer strays far enough from the press. With a
    // threshold of 10, a press at (100, 100) stays put at (100, 110) and is handed over at (100,
    // 111). A world press, or a target that handles drags itself, keeps the pointer.
    if (target && st.onUI && !st.handedOver && !HandlesDrag(target) &&
        Vector2::Distance(pos, st.pressPosition) > dragThreshold) {
      if (GameObject* scroller = DragHandlerAbove(target)) {
        PointerEvent end = MakeEvent(id, st, pos, nullptr);
        end.canceled = true;
        // The old target gets its canceled up before the new one gets its down, so the two are not
        // pressed together.
        Deliver(target, Hook::Up, end);
        st.handedOver = true;
        st.press = scroller;
        target = scroller;
        // Sent at the last position, giving a zero delta; the drag that follows carries the whole
        // movement of this step.
        Deliver(target, Hook::Down, MakeEvent(id, st, st.lastPosition, nullptr));
      }
    }
    PointerEvent ev = MakeEvent(id, st, pos, nullptr);
    st.lastPosition = pos;
    if (target) Deliver(target, Hook::Drag, ev);
  }

  void OnPointerUp(int id, Vector2 pos) override {
    if (!pointers.count(id)) return;
    // Runs the final position through the move path first, so the last bit of movement is dragged
    // and can still cause a handover that rules out the click.
    OnPointerMove(id, pos);
    // Looked up again because hooks run by the move may have cleared the table.
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    PointerState st = it->second;
    // Removed before the hooks run, so during up and click this pointer already counts as
    // released.
    pointers.erase(it);
    GameObject* target = st.press.get();
    if (!target) return;
    // Tests the same layer as the press: a world press is compared with the world even if UI now
    // lies over the point.
    GameObject* hit = st.world ? WorldHit(pos) : EventSystem::RaycastUI(pos);
    GameObject* now = st.world ? hit : ReceiverFor(hit);
    PointerEvent ev = MakeEvent(id, st, pos, hit);
    // Receivers are compared, not the graphics hit: pressing a button's label and releasing on its
    // icon is still a click.
    ev.eligibleForClick = !st.handedOver && now == target;
    Deliver(target, Hook::Up, ev);
    if (ev.eligibleForClick && AcceptsPointer(target)) DeliverClick(target, ev);
  }

  void OnPointerCancel(int id) override {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    PointerState st = it->second;
    pointers.erase(it);
    if (GameObject* target = st.press.get()) {
      // A cancel brings no position of its own, so the last known one is reported.
      PointerEvent ev = MakeEvent(id, st, st.lastPosition, nullptr);
      ev.canceled = true;
      Deliver(target, Hook::Up, ev);
    }
  }

  void OnInputReset() override {
    // Presses are dropped without an up, so pressed objects get no notice from here.
    pointers.clear();
    Navigation::Reset();
  }
};

Router& TheRouter() {
  // Deliberately not freed, so the listener pointer held by Input stays valid during static
  // destruction.
  static Router* r = new Router;
  return *r;
}

}  // namespace

void EventSystem::Install() {
  Router& r = TheRouter();
  if (Input::pointerListener() != &r) Input::SetPointerListener(&r);
}

GameObject* EventSystem::RaycastUI(Vector2 screenPoint) {
  for (Canvas* canvas : Canvas::RootCanvasesTopFirst()) {
    GameObject* go = canvas->gameObject();
    if (!go->activeInHierarchy()) continue;
    float s = canvas->scaleFactor();
    // Dividing by the scale turns pixels into canvas units: at scale 2, a 2560 x 1440 screen is a
    // 1280 x 720 root, and pixel (1000, 600) becomes (500, 300).
    HitSearch search{screenPoint / s};
    Rect root(Vector2::zero(), Canvas::screenSize() / s);
    const RectTransform* rt = go->GetComponent<RectTransform>();
    // The root canvas gets the full screen rectangle, whatever its own RectTransform holds.
    if (GameObject* hit = search.Visit(go, rt, root, root, true)) return hit;
  }
  return nullptr;
}

GameObject* EventSystem::ReceiverAt(Vector2 screenPoint) {
  GameObject* hit = RaycastUI(screenPoint);
  return hit ? ReceiverFor(hit) : nullptr;
}

void EventSystem::Click(GameObject* receiver) {
  if (!receiver || !receiver->activeInHierarchy() || !AcceptsPointer(receiver)) return;
  Ref<GameObject> target = receiver;
  PointerEvent ev;
  ev.pointerId = kNavigationPointerId;
  if (auto* rt = receiver->GetComponent<RectTransform>()) ev.position = rt->screenRect().center();
  ev.pressPosition = ev.position;
  ev.pressTarget = receiver;
  ev.hitObject = receiver;
  Deliver(receiver, Hook::Down, ev);
  // A down hook may destroy the receiver; the Ref then reads null and neither up nor click
  // follows.
  if (!target) return;
  ev.eligibleForClick = true;
  Deliver(target.get(), Hook::Up, ev);
  // Asked again because the down and up hooks may have changed the answer.
  if (target && AcceptsPointer(target.get())) DeliverClick(target.get(), ev);
}

GameObject* EventSystem::PressTargetAt(Vector2 screenPoint) {
  if (GameObject* hit = RaycastUI(screenPoint)) return ReceiverFor(hit);
  // A world hit is returned as it is, without climbing to a receiver, just as a press treats it.
  return TheRouter().WorldHit(screenPoint);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  auto& p = TheRouter().pointers;
  auto it = p.find(pointerId);
  return it != p.end() && it->second.onUI;
}

GameObject* EventSystem::pressTarget(int pointerId) {
  auto& p = TheRouter().pointers;
  auto it = p.find(pointerId);
  return it == p.end() ? nullptr : it->second.press.get();
}

void EventSystem::SetWorldRaycaster(WorldRaycaster raycaster) {
  // Installed here too, so world picking works in a scene that has no canvas.
  Install();
  TheRouter().world = std::move(raycaster);
}

float EventSystem::dragThreshold() { return TheRouter().dragThreshold; }
// Negative values become 0, where any movement away from the press point is enough for a handover.
void EventSystem::dragThreshold(float pixels) { TheRouter().dragThreshold = std::max(0.f, pixels); }

}  // namespace sc
