#pragma once
// A flying enemy: hovers 10 units over the navigation mesh, faces the player and closes in to
// its attack distance while it can see the player; behind an obstacle it sidesteps toward the
// first free direction, and a flyer boxed in on every side gives itself back.
#include <vector>

#include "engine/math/Math.h"
#include "game/population/AIItem.h"

namespace sc {

class AIFly : public AIItem {
  SC_OBJECT(AIFly, AIItem)

  // x: the hover distance from the player (×1.2).
  Vector2 attackZone = Vector2(10.f, 0.f);
  // Length of the obstacle probes.
  float checkRange = 4.f;
  // Radius of every probe.
  float checkRadius = 1.f;
  // Interpolation rate per second.
  float speed = 1.f;
  // Where this frame's move heads.
  Vector3 dest;

  static void Reflect(Reflector<AIFly>& r) {
    r.Field("attackZone", &AIFly::attackZone)
        .Field("checkRange", &AIFly::checkRange)
        .Field("checkRadius", &AIFly::checkRadius)
        .Field("speed", &AIFly::speed);
  }

  ShapeID shape() const override { return ShapeID::Fly; }
  void Update() override;
  void Relocate() override;
  // The base reset, then full health again.
  void Reset() override;
  // No other item within twice the sphere collider's radius.
  bool CheckSpace() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void KeepApart(float t);
};

}  // namespace sc
