#pragma once
// The ride-on chairs and the place of the rescue mission in the city:
//   "Activities/BladeChair"   the blade chair (CuttingChair with its ChairBlade)
//   "Activities/FlyingChair"  the flying chair (FlyingChair)
// Each start function spawns a new copy one unit above the spot and makes the player take it
// (TransformTo(transformer)); leaving the chair (any transformation) removes it. They are the
// "BladeChair" and "FlyingChair" activities of the city's spots (ActivityRegistry), and return
// null (nothing spawned) when there is no player to take the chair.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {
class CuttingChair;
class FlyingChair;
class Manager;
class Transform;
}  // namespace sc

namespace sc::content {

inline constexpr const char* kBladeChairTemplate = "Activities/BladeChair";
inline constexpr const char* kFlyingChairTemplate = "Activities/FlyingChair";

void RegisterChairTemplates();
// The scaffolding scenes "ChairsShowcase" (the gameplay scene with the blade chair driving into
// a row of props) and "RescueShowcase" (the rescue mission started), for screenshots.
void RegisterChairsShowcase();

CuttingChair* StartBladeChair(const Vector3& spot);
FlyingChair* StartFlyingChair(const Vector3& spot);

// Turns its object about its own up axis (the blade disc, the spots' floating tokens).
class ChairSpin : public Behaviour {
  SC_OBJECT(ChairSpin, Behaviour)

  float degreesPerSecond = 90.f;
  // Bobs up and down by this much (m) about where it started; 0 keeps it still.
  float bob = 0.f;

  ChairSpin() { UseHooks(kUpdate); }

  static void Reflect(Reflector<ChairSpin>& r) {
    r.Field("degreesPerSecond", &ChairSpin::degreesPerSecond).Field("bob", &ChairSpin::bob);
  }

  void Update() override;

 private:
  float angle_ = 0.f, phase_ = 0.f;
  Vector3 rest_;
  bool placed_ = false;
};

// Name of the spot the rescue is offered at, beside its start.
inline constexpr const char* kRescueSpot = "RescueSpot";

// The gameplay scene's hook: stands the rescue mission's template at the city's "RescueStart"
// (found under the scene manager's Interactables or the city's "Spots") and puts an empty spot
// named kRescueSpot on the kerb beside it, under the manager's Interactables, for
// BuildActivities to dress with the other spots. Nothing happens when the city has no
// "RescueStart".
void PlaceRescueStart(Manager* manager, Transform* cityRoot);

}  // namespace sc::content
