#include "engine/ui/TrackPad.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvent.h"

namespace sc {

TrackPad::TrackPad() : source_(Input::NewSourceId()) {}
TrackPad::~TrackPad() { Input::ReleaseSource(source_); }

void TrackPad::OnPointerDown(const PointerEvent& event) {
  if (pointerId_ == kNone) pointerId_ = event.pointerId;
}

void TrackPad::OnPointerDrag(const PointerEvent& event) {
  if (event.pointerId != pointerId_) return;
  // Movement between two frames adds up; the value is then released at once, so the frame
  // that resolves it sees it once and the next frame reads 0 unless the pointer moves again.
  if (pendingFrame_ != Time::frameCount()) {
    pending_ = {};
    pendingFrame_ = Time::frameCount();
  }
  pending_ += event.delta * sensitivity;
  Input::SetAxisValue(source_, horizontalAxis, pending_.x);
  Input::SetAxisValue(source_, verticalAxis, pending_.y);
  Input::ReleaseSource(source_);
}

void TrackPad::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == pointerId_) pointerId_ = kNone;
}

void TrackPad::OnDisable() {
  pointerId_ = kNone;
  Input::ReleaseSource(source_);
}

}  // namespace sc
