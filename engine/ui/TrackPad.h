#pragma once
// A look pad over its rectangle (which needs a raycast graphic). While a pointer drags on it,
// each frame's movement in screen pixels times sensitivity is the frame's value of two axes
// ("Mouse X" and "Mouse Y" by default); a frame without movement reads 0.
#include <string>

#include "engine/ui/PointerReceiver.h"

namespace sc {

class TrackPad : public PointerReceiver {
  SC_OBJECT(TrackPad, PointerReceiver)

  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;

  static void Reflect(Reflector<TrackPad>& r) {
    r.Field("horizontalAxis", &TrackPad::horizontalAxis)
        .Field("verticalAxis", &TrackPad::verticalAxis)
        .Field("sensitivity", &TrackPad::sensitivity);
  }

  TrackPad();
  ~TrackPad() override;

  bool isHeld() const { return pointerId_ != kNone; }

  bool handlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  static constexpr int kNone = -2147483647;

  int source_;
  int pointerId_ = kNone;
  Vector2 pending_;
  int pendingFrame_ = -1;
};

}  // namespace sc
