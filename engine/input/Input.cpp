/*
 * Collects input as it arrives and turns it once per frame into axis values and a touch snapshot.
 * Writers put holds on axes and update pointers at once; ResolveFrame then picks a winner per
 * axis, builds the touches and drops what was released or ended. Axis and touch readers see that
 * resolved result until the next resolve or reset, while the mouse position and IsPointerDown are
 * live. One InputState holds the shared data, mostly reached through Sync, which also adds the
 * system to the engine and notices a reset. Nothing here locks, so calls must not overlap across
 * threads.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sc {
namespace {

// Together with equal_to<>, lets the containers be searched by string_view without building a
// std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// What one source holds on one axis. SetAxisValue overwrites an existing hold, so a source has at
// most one per axis.
struct Hold {
  int source;
  float value;
  bool seen;      // a resolved frame has counted this value
  bool released;  // released before any frame saw it: counts once more, then goes
};

struct Axis {
  std::string name;
  // Kept in order of first write, which decides ties in ResolveFrame.
  std::vector<Hold> holds;
  float value = 0;
  float previous = 0;
  float scale = 1;
};

// One press, kept until the frame that reports its end. An id released and pressed again between
// two frames has two entries, and so gives two touches with the same fingerId.
struct Pointer {
  int id;
  Vector2 position;
  Vector2 pressPosition;
  // Starts at the press position, so a drag made before the first snapshot still shows in that
  // snapshot's delta.
  Vector2 lastFramePosition;
  bool began = true;
  bool ended = false;
  bool canceled = false;
};

class InputSystem final : public EngineSystem {
 public:
  // Before every other system, so their BeginFrame already sees this frame's input.
  int order() const override { return -1000; }
  void BeginFrame() override { Input::ResolveFrame(); }
  // The frame counter alone does not show a reset that came before any frame ran.
  void OnEngineReset() override { Input::ResetState(); }
};

struct InputState {
  std::vector<Axis> axes;
  std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> axisIndex;
  std::unordered_set<std::string, StringHash, std::equal_to<>> reportedUnknown;
  std::vector<Pointer> pointers;
  std::vector<Touch> touches;
  Vector2 mouse;
  PointerListener* listener = nullptr;
  InputSystem system;
  bool systemAdded = false;
  int lastFrame = 0;
  int nextSource = 1;

  InputState() {
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel",
                             "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel"})
      AxisFor(name);
  }

  // Finds the axis or adds it. The reference, like FindAxis's pointer, is good only until another
  // axis is added, because push_back may move the vector. Axes are never removed, so the indices
  // in axisIndex stay right.
  Axis& AxisFor(std::string_view name) {
    auto it = axisIndex.find(name);
    if (it != axisIndex.end()) return axes[it->second];
    axisIndex.emplace(std::string(name), axes.size());
    axes.push_back(Axis{std::string(name), {}, 0, 0});
    return axes.back();
  }
  Axis* FindAxis(std::string_view name) {
    auto it = axisIndex.find(name);
    return it == axisIndex.end() ? nullptr : &axes[it->second];
  }
  Pointer* FindPressed(int id) {
    for (Pointer& p : pointers)
      if (p.id == id && !p.ended) return &p;
    return nullptr;
  }
};

InputState& State() {
  // Never deleted, so Input calls and the pointer to `system` given to the engine stay valid while
  // static objects are destroyed.
  static InputState* st = new InputState;
  return *st;
}

// Every entry point goes through here: registers the system once and notices Engine::Reset
// (the frame counter starts again at 0).
InputState& Sync() {
  InputState& st = State();
  if (!st.systemAdded) {
    // Set before AddSystem, so an Input call made from inside it could not add the system twice.
    st.systemAdded = true;
    Engine::AddSystem(&st.system);
  }
  int frame = Time::frameCount();
  if (frame < st.lastFrame) {
    // Lowered before ResetState: the listener's OnInputReset may call Input, and that nested Sync
    // would otherwise see the old count and reset again, without end.
    st.lastFrame = frame;
    Input::ResetState();
  }
  st.lastFrame = frame;
  return st;
}

const Axis* ReadAxis(std::string_view name) {
  InputState& st = Sync();
  const Axis* axis = st.FindAxis(name);
  // emplace reports true just for a name not yet in the set, which limits the log to one line per
  // name. The set survives a reset.
  if (!axis && st.reportedUnknown.emplace(name).second)
    Log::Error("Input axis '" + std::string(name) + "' is not set up; it reads as 0");
  return axis;
}

}  // namespace

namespace {

InputObserver*& Observer() {
  static InputObserver* observer = nullptr;
  return observer;
}
int& CallDepth() {
  static int depth = 0;
  return depth;
}

// Marks an Input call as running for its length and shows it to the observer when no other
// Input call is running.
class Observed {
 public:
  explicit Observed(const InputEvent& event) {
    // The depth goes up before the observer runs, so Input calls made by the observer itself are
    // not shown to it.
    if (CallDepth()++ == 0 && Observer()) Observer()->OnInput(event);
  }
  ~Observed() { --CallDepth(); }
  Observed(const Observed&) = delete;
  Observed& operator=(const Observed&) = delete;
};

InputEvent Event(InputEvent::Kind kind, int id, std::string_view name = {}, float value = 0.f,
                 Vector2 position = {}) {
  return InputEvent{kind, id, name, value, position};
}

}  // namespace

void Input::SetObserver(InputObserver* observer) { Observer() = observer; }

float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

float Input::GetAxisRaw(std::string_view name) {
  const Axis* axis = ReadAxis(name);
  return axis ? axis->value : 0.f;
}

bool Input::GetButton(std::string_view name) {
  const Axis* axis = ReadAxis(name);
  return axis && axis->value != 0.f;
}

bool Input::GetButtonDown(std::string_view name) {
  const Axis* axis = ReadAxis(name);
  return axis && axis->value != 0.f && axis->previous == 0.f;
}

bool Input::GetButtonUp(std::string_view name) {
  const Axis* axis = ReadAxis(name);
  return axis && axis->value == 0.f && axis->previous != 0.f;
}

void Input::RegisterAxis(std::string_view name) { Sync().AxisFor(name); }

bool Input::IsAxisRegistered(std::string_view name) { return Sync().FindAxis(name) != nullptr; }

void Input::AxisScale(std::string_view name, float scale) {
  if (!std::isfinite(scale)) {
    Log::Error("Input axis '" + std::string(name) + "': refused a scale that is not finite");
    return;
  }
  // Takes effect at the next ResolveFrame. A scale of 0 makes the axis read as a released button.
  Sync().AxisFor(name).scale = scale;
}

float Input::AxisScale(std::string_view name) {
  const Axis* axis = Sync().FindAxis(name);
  return axis ? axis->scale : 1.f;
}

int Input::NewSourceId() {
  // Taken before the event is built, since the event carries the new id. The counter is not reset,
  // so ids from before a reset stay distinct.
  const int id = State().nextSource++;
  Observed observed(Event(InputEvent::Kind::NewSource, id));
  return id;
}

void Input::SetAxisValue(int sourceId, std::string_view name, float value) {
  Observed observed(Event(InputEvent::Kind::SetAxis, sourceId, name, value));
  if (!std::isfinite(value)) {
    Log::Error("Input axis '" + std::string(name) + "': refused a value that is not finite");
    return;
  }
  Axis& axis = Sync().AxisFor(name);
  for (Hold& h : axis.holds)
    if (h.source == sourceId) {
      h.value = value;
      // Clearing both flags makes the new value count in the next frame, even when an earlier one
      // was seen or already marked released.
      h.seen = false;
      h.released = false;
      return;
    }
  axis.holds.push_back(Hold{sourceId, value, false, false});
}

void Input::ReleaseAxis(int sourceId, std::string_view name) {
  Observed observed(Event(InputEvent::Kind::ReleaseAxis, sourceId, name));
  Axis* axis = Sync().FindAxis(name);
  if (!axis) return;
  for (size_t i = 0; i < axis->holds.size(); ++i) {
    Hold& h = axis->holds[i];
    if (h.source != sourceId) continue;
    // A hold that a frame has counted can go at once. An unseen one stays, marked: a value of 1
    // set and released between two frames resolves to 1 (GetButtonDown), then to 0 in the
    // following frame (GetButtonUp).
    if (h.seen)
      axis->holds.erase(axis->holds.begin() + static_cast<std::ptrdiff_t>(i));
    else
      h.released = true;
    return;
  }
}

void Input::ReleaseSource(int sourceId) {
  Observed observed(Event(InputEvent::Kind::ReleaseSource, sourceId));
  for (Axis& axis : Sync().axes) {
    for (const Hold& h : axis.holds)
      if (h.source == sourceId) {
        ReleaseAxis(sourceId, axis.name);
        // Needed after ReleaseAxis, which may erase from the vector this loop walks. Nothing is
        // missed, as the source has one hold here.
        break;
      }
  }
}

float Input::SourceValue(int sourceId, std::string_view name) {
  const Axis* axis = Sync().FindAxis(name);
  if (!axis) return 0.f;
  // A hold marked released reads as 0 here, although the next frame still counts it.
  for (const Hold& h : axis->holds)
    if (h.source == sourceId && !h.released) return h.value;
  return 0.f;
}

void Input::PointerDown(int pointerId, Vector2 position) {
  Observed observed(Event(InputEvent::Kind::PointerDown, pointerId, {}, 0.f, position));
  InputState& st = Sync();
  if (st.FindPressed(pointerId)) {
    // A missed release: end the old press first so the UI does not keep a stuck pointer.
    Log::Warning("Input: pointer " + std::to_string(pointerId) +
                 " went down again without a release; the earlier press is cancelled");
    PointerCancel(pointerId);
  }
  // Stored before the listener is called, so a handler that asks IsPointerDown gets true.
  st.pointers.push_back(Pointer{pointerId, position, position, position});
  st.mouse = position;
  if (st.listener) st.listener->OnPointerDown(pointerId, position);
}

void Input::PointerMove(int pointerId, Vector2 position) {
  Observed observed(Event(InputEvent::Kind::PointerMove, pointerId, {}, 0.f, position));
  InputState& st = Sync();
  st.mouse = position;
  Pointer* p = st.FindPressed(pointerId);
  if (!p) return;
  p->position = position;
  if (st.listener) st.listener->OnPointerMove(pointerId, position);
}

void Input::PointerUp(int pointerId, Vector2 position) {
  Observed observed(Event(InputEvent::Kind::PointerUp, pointerId, {}, 0.f, position));
  InputState& st = Sync();
  Pointer* p = st.FindPressed(pointerId);
  if (!p) {
    Log::Warning("Input: release of pointer " + std::to_string(pointerId) +
                 ", which is not down; ignored");
    return;
  }
  p->position = position;
  // From here IsPointerDown is false, also inside the listener, but the entry stays for the next
  // snapshot.
  p->ended = true;
  st.mouse = position;
  if (st.listener) st.listener->OnPointerUp(pointerId, position);
}

void Input::PointerCancel(int pointerId) {
  Observed observed(Event(InputEvent::Kind::PointerCancel, pointerId));
  InputState& st = Sync();
  Pointer* p = st.FindPressed(pointerId);
  if (!p) return;
  // A cancel brings no position, so the pointer and the mouse keep their last one.
  p->ended = true;
  p->canceled = true;
  if (st.listener) st.listener->OnPointerCancel(pointerId);
}

void Input::CancelAllPointers() {
  Observed observed(Event(InputEvent::Kind::CancelAllPointers, 0));
  InputState& st = Sync();
  // The ids are copied first because PointerCancel calls the listener, which may press pointers
  // and so change the vector being walked.
  std::vector<int> ids;
  for (const Pointer& p : st.pointers)
    if (!p.ended) ids.push_back(p.id);
  for (int id : ids) PointerCancel(id);
}

bool Input::IsPointerDown(int pointerId) { return Sync().FindPressed(pointerId) != nullptr; }

Vector2 Input::mousePosition() { return Sync().mouse; }

int Input::touchCount() { return static_cast<int>(Sync().touches.size()); }

Touch Input::GetTouch(int index) {
  InputState& st = Sync();
  if (index < 0 || index >= static_cast<int>(st.touches.size()))
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                            std::to_string(st.touches.size()) + " touches");
  return st.touches[static_cast<size_t>(index)];
}

void Input::SetPointerListener(PointerListener* listener) {
  // Run before the listener is swapped, so a reset not yet noticed is reported to the old listener
  // and not to the new one.
  Sync();
  State().listener = listener;
}

PointerListener* Input::pointerListener() { return State().listener; }

// Uses State, because Sync calls this method. Axis names, source ids, the listener and the
// observer survive. The listener is told last, when everything is already cleared.
void Input::ResetState() {
  InputState& st = State();
  for (Axis& axis : st.axes) {
    axis.holds.clear();
    axis.value = axis.previous = 0;
    axis.scale = 1;
  }
  st.pointers.clear();
  st.touches.clear();
  st.mouse = {};
  if (st.listener) st.listener->OnInputReset();
}

void Input::ResolveFrame() {
  InputState& st = Sync();
  for (Axis& axis : st.axes) {
    axis.previous = axis.value;
    float best = 0.f;
    for (Hold& h : axis.holds) {
      // Strictly greater, so the first written hold wins a tie. Signs are kept and the scale comes
      // after the choice: holds of 0.5 and -1 with scale 2 give -2.
      if (std::fabs(h.value) > std::fabs(best)) best = h.value;
      h.seen = true;
    }
    // Must follow the loop, so that a released hold is counted once before it goes.
    std::erase_if(axis.holds, [](const Hold& h) { return h.released; });
    axis.value = best * axis.scale;
  }
  st.touches.clear();
  for (Pointer& p : st.pointers) {
    Touch t;
    t.fingerId = p.id;
    t.position = p.position;
    t.pressPosition = p.pressPosition;
    t.deltaPosition = p.position - p.lastFramePosition;
    // The order matters: a cancelled pointer is also ended, and a tap between two frames is both
    // began and ended, so it shows as Ended and never as Began.
    if (p.canceled)
      t.phase = TouchPhase::Canceled;
    else if (p.ended)
      t.phase = TouchPhase::Ended;
    else if (p.began)
      t.phase = TouchPhase::Began;
    else if (t.deltaPosition != Vector2::zero())
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    st.touches.push_back(t);
    p.began = false;
    p.lastFramePosition = p.position;
  }
  std::erase_if(st.pointers, [](const Pointer& p) { return p.ended; });
}

}  // namespace sc
