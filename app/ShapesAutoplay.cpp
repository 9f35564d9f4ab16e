#include "app/ShapesAutoplay.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/ui/RectTransform.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/ShapeID.h"

namespace sc::app {
namespace {

// A pointer id well above what a real screen hands out, apart from Autoplay's.
constexpr int kPointer = 92;
constexpr int kTurnFrames = 300;
// The scene is built during the first frames; the first turn starts after them.
constexpr int kFirstFrame = 30;

struct Turn {
  const char* button;
  const char* name;
  const char* fire1;  // held 140-200 frames into the turn
  const char* fire2;  // held 200-260 frames into it
};

constexpr Turn kTurns[] = {{"btn_Robot", "robot", "n", "m"},
                           {"btn_Car", "car", "Fire1", "Fire2"},
                           {"btn_Truck", "truck", "Fire1", "Fire2"},
                           {"btn_Dino", "dino", "Fire1", "Fire2"},
                           {"btn_Fly", "flyer", "Fire1", "Fire2"}};
constexpr int kTurnCount = static_cast<int>(sizeof(kTurns) / sizeof(kTurns[0]));

}  // namespace

ShapesAutoplay::ShapesAutoplay() : source_(Input::NewSourceId()) {
  for (const char* axis : {"n", "m"}) Input::RegisterAxis(axis);
}

ShapesAutoplay::~ShapesAutoplay() { Finish(); }

int ShapesAutoplay::ShotsOfActiveBody() const {
  Player* body = PlayerController::active();
  auto* wc = body ? body->GetComponent<WeaponController>() : nullptr;
  int shots = 0;
  if (wc)
    for (const Ref<WeaponLauncher>& launcher : wc->launchers)
      if (launcher) shots += launcher->shotCount();
  return shots;
}

void ShapesAutoplay::Tap(const std::string& objectName, int frame) {
  GameObject* obj = GameObject::Find(objectName);
  auto* rt = obj && obj->activeInHierarchy() ? obj->GetComponent<RectTransform>() : nullptr;
  if (!rt) {
    Log::Warning("ShapesAutoplay : no active UI object named '" + objectName + "'");
    return;
  }
  const Rect r = rt->screenRect();
  heldAt_ = Vector2{r.x + r.width / 2, r.y + r.height / 2};
  heldPointer_ = kPointer;
  releaseFrame_ = frame + 2;
  Input::PointerDown(kPointer, heldAt_);
}

void ShapesAutoplay::Hold(const char* axis, bool on) {
  if (on) {
    Input::SetAxisValue(source_, axis, 1.f);
  } else if (Input::SourceValue(source_, axis) != 0.f) {
    Input::ReleaseAxis(source_, axis);
  }
}

void ShapesAutoplay::BeforeFrame(int frame) {
  if (heldPointer_ >= 0 && frame >= releaseFrame_) {
    Input::PointerUp(heldPointer_, heldAt_);
    heldPointer_ = -1;
  }
  if (frame < kFirstFrame) return;
  const int index = ((frame - kFirstFrame) / kTurnFrames) % kTurnCount;
  const int at = (frame - kFirstFrame) % kTurnFrames;
  const Turn& turn = kTurns[index];
  if (at == 0) {
    if (frame > kFirstFrame) {
      // The turn that just ended: the body in use is still the previous shape's.
      const Turn& last = kTurns[(index + kTurnCount - 1) % kTurnCount];
      const int shots = ShotsOfActiveBody() - shotsAtTurnStart_;
      if (shots > 0) ++firedTurns_;
      Log::Info(std::string("ShapesAutoplay : ") + last.name + " fired " + std::to_string(shots) +
                " shots");
    }
    Tap(turn.button, frame);
  }
  // The switch takes up to two seconds; the count starts once the new body is in use.
  if (at == 120) shotsAtTurnStart_ = ShotsOfActiveBody();

  const double t = frame / 60.0;
  const bool moving = at >= 120 && at < 290;
  Input::SetAxisValue(source_, "Vertical", moving ? 0.6f : 0.f);
  Input::SetAxisValue(source_, "Horizontal",
                      moving ? static_cast<float>(0.4 * std::sin(t * 0.8)) : 0.f);
  Hold("Climb", index == 4 && at >= 120 && at < 160);
  Hold(turn.fire1, at >= 140 && at < 200);
  Hold(turn.fire2, at >= 200 && at < 260);
  for (const Turn& other : kTurns) {
    if (&other == &turn) continue;
    // Axes shared with this turn are held or released above.
    if (std::string_view(other.fire1) != turn.fire1) Hold(other.fire1, false);
    if (std::string_view(other.fire2) != turn.fire2) Hold(other.fire2, false);
  }
}

void ShapesAutoplay::Finish() {
  if (heldPointer_ >= 0) Input::PointerUp(heldPointer_, heldAt_);
  heldPointer_ = -1;
  Input::ReleaseSource(source_);
}

}  // namespace sc::app
