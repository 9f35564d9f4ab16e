/*
 * Plays a fixed list of steps against the settings screen through the same pointer calls that real
 * input uses. BeforeFrame() runs at most one step at a time, with a pause between steps, and an
 * empty name in the list stands for the drag, which spreads over several frames. A step whose
 * target is missing is logged and passed over, so the run reaches its end with a lower count.
 */
#include "app/SettingsAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Panel.h"
#include "game/ui/SettingsMenu.h"

namespace sc::app {
namespace {

constexpr int kPointer = 92;
// Frames from one finished step to the next, which gives the screen time to react to a tap.
constexpr int kStepFrames = 6;
// The drag: this far, in this many moves.
const Vector2 kDrag{-300, 190};  // into the free space left of the run button
constexpr int kDragMoves = 5;

}  // namespace

SettingsAutoplay::SettingsAutoplay() {
  for (const char* name :
       {"btn_Settings", "btn_MusicDown", "btn_EffectsDown", "btn_GraphicsLow", "btn_ResolutionDown",
        "btn_SensitivityUp", "btn_InvertY", "btn_ShakeDown", "btn_ShakeDown", "btn_Vibration",
        "btn_ControlSizeUp", "btn_ControlOpacityDown", "btn_ColourBlind", "btn_EditLayout", "",
        "btn_LayoutDone", "btn_SettingsDone"})
    steps_.push_back({name});
}

// Presses and releases at the centre of the button within one call. Returns false when the object
// is missing, inactive or has no RectTransform.
bool SettingsAutoplay::Tap(const std::string& name) {
  GameObject* obj = GameObject::Find(name);
  auto* rt = obj && obj->activeInHierarchy() ? obj->GetComponent<RectTransform>() : nullptr;
  if (!rt) return false;
  const Vector2 at = rt->screenRect().center();
  Input::PointerDown(kPointer, at);
  Input::PointerUp(kPointer, at);
  return true;
}

// Presses the guns handle, moves in steps over frames, releases: true once released.
bool SettingsAutoplay::Drag(int frame) {
  // dragFrame_ is never reset, so the list can hold only one drag; a second would count from the
  // first one's start and release at once.
  if (dragFrame_ < 0) {
    auto* editor = GameObject::Find("LayoutEditor");
    auto* layout = editor ? editor->GetComponent<PadLayoutEditor>() : nullptr;
    RectTransform* handle = layout ? layout->Handle("btn_Guns") : nullptr;
    if (!handle) return false;
    dragFrom_ = dragAt_ = handle->screenRect().center();
    Input::PointerDown(kPointer, dragAt_);
    dragFrame_ = frame;
    return false;
  }
  const int moved = frame - dragFrame_;
  if (moved <= kDragMoves) {
    // Measured from the start point, so rounding does not add up: each frame moves (-60, 38),
    // reaching (-300, 190) on the fifth, and the release follows on the sixth.
    dragAt_ = dragFrom_ + kDrag * (static_cast<float>(moved) / kDragMoves);
    Input::PointerMove(kPointer, dragAt_);
    return false;
  }
  Input::PointerUp(kPointer, dragAt_);
  return true;
}

void SettingsAutoplay::BeforeFrame(int frame) {
  if (finished_ || frame < waitUntil_) return;
  Panel* home = Panel::active();
  // Only the first step waits for the home panel.
  if (next_ == 0 && (!home || home->id() != Panel::ID::Home)) return;
  if (next_ >= steps_.size()) {
    Finish();
    return;
  }
  const Step& step = steps_[next_];
  const bool ok = step.tap.empty() ? Drag(frame) : Tap(step.tap);
  // Drag() returns false both while it is moving and when the handle is missing; only in the first
  // case has dragFrame_ been set.
  if (step.tap.empty() && !ok && dragFrame_ >= 0) return;  // the drag goes on
  if (ok) {
    ++done_;
    Log::Info("settings autoplay: " +
              (step.tap.empty() ? std::string("dragged btn_Guns") : "tapped " + step.tap));
  } else {
    Log::Warning("settings autoplay: no " + (step.tap.empty() ? "guns handle" : step.tap));
  }
  ++next_;
  waitUntil_ = frame + kStepFrames;
}

void SettingsAutoplay::Finish() {
  // May be called again after the last step, so the summary is logged once.
  if (finished_) return;
  finished_ = true;
  Log::Info("settings autoplay: " + std::to_string(done_) + " of " + std::to_string(steps()) +
            " steps done");
}

}  // namespace sc::app
