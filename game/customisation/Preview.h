#pragma once
// The 3D previews of the menu screens. PreviewCamera: when its object becomes active the main
// camera looks at the preview from the given pose over a plain backdrop (each screen that
// shows a model frames it its own way). PreviewTurn turns a display model under a drag. A pointer
// dragged across the receiver's rect turns the target about the world's up axis (a drag across the
// screen's height is one full turn); the "Mouse X" axis (Q and E, the pad's right stick) turns it
// as well; left alone for a few seconds it turns slowly by itself so that every side is seen.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerReceiver.h"

namespace sc {

class PreviewCamera : public Behaviour {
  SC_OBJECT(PreviewCamera, Behaviour)

 public:
  Vector3 position;
  Vector3 angles;  // Euler angles, degrees
  float fieldOfView = 40.f;
  // The backdrop behind the model.
  Color background = Color(0.08f, 0.10f, 0.16f, 1.f);

  static void Reflect(Reflector<PreviewCamera>& r) {
    r.Field("position", &PreviewCamera::position)
        .Field("angles", &PreviewCamera::angles)
        .Field("fieldOfView", &PreviewCamera::fieldOfView)
        .Field("background", &PreviewCamera::background);
  }

  void OnEnable() override;
};

// Shows `target` exactly while its own object is active: a screen's 2D part takes its 3D part
// along (the pack screen's caption and bars with that pack's bodies).
class ShownWith : public Behaviour {
  SC_OBJECT(ShownWith, Behaviour)

 public:
  Ref<GameObject> target;

  static void Reflect(Reflector<ShownWith>& r) { r.Field("target", &ShownWith::target); }

  void OnEnable() override;
  void OnDisable() override;
};

class PreviewTurn : public PointerReceiver {
  SC_OBJECT(PreviewTurn, PointerReceiver)

 public:
  Ref<Transform> target;
  float axisSpeed = 160.f;  // degrees per second at a full axis
  float idleSpeed = 14.f;   // degrees per second when left alone
  float idleDelay = 2.5f;   // seconds after the last turn before it turns by itself

  PreviewTurn() { UseHooks(kUpdate); }

  static void Reflect(Reflector<PreviewTurn>& r) {
    r.Field("target", &PreviewTurn::target)
        .Field("axisSpeed", &PreviewTurn::axisSpeed)
        .Field("idleSpeed", &PreviewTurn::idleSpeed)
        .Field("idleDelay", &PreviewTurn::idleDelay);
  }

  bool handlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;
  void Update() override;

  // Turns the target by `degrees` about the up axis, as a drag does.
  void Turn(float degrees);
  // The target's heading, degrees.
  float heading() const;
  bool held() const { return held_; }

 private:
  bool held_ = false;
  float sinceTouched_ = 1e9f;
};

}  // namespace sc
