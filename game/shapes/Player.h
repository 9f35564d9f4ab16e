#pragma once
// Base of the player's shape bodies: switches the shape's pad and camera rig together with the
// body, hides the HUD during a switch and applies the body's camera settings on take-over.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/combat/Power.h"
#include "game/shapes/CameraConfig.h"
#include "game/shapes/Controls.h"
#include "game/shapes/Transformer.h"

namespace sc {

class Player : public Transformer {
  SC_OBJECT(Player, Transformer)

  // The camera rig and control pad of one shape, kept by the scene manager.
  struct Associations {
    ShapeID shape = ShapeID::None;
    Ref<GameObject> Cam;
    Ref<Controls> ui;

    static void Reflect(Reflector<Associations>& r) {
      r.Field("shape", &Associations::shape)
          .Field("Cam", &Associations::Cam)
          .Field("ui", &Associations::ui);
    }

    // Opens this shape's pad (or closes the pad for false), then shows or hides Cam.
    void Active(bool active) const;
  };

  Ref<CameraConfig> conf;
  // Hidden every time this body takes over.
  std::vector<Ref<GameObject>> toHide;
  // Enemy shapes that may stay around while this body is in use (besides its own shape).
  ShapeID supportedShape = ShapeID::None;

  static void Reflect(Reflector<Player>& r);

  // The scene manager's entry for this body's shape (the first match), or null.
  Associations* associations() const;

  void Deactivate(Action callback) override;
  void Activate(Vector3 pos, Vector3 rot) override;
  void Finish() override;
  void Reset() override;
  // Starts a super-power's animation; the base shows the HUD's fade panel.
  virtual void Superpower(Power::Type power);
};

}  // namespace sc
