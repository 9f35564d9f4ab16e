#pragma once
// The ride-on chairs and the spots in the city that hand them out:
//   "Activities/BladeChair"   the blade chair (CuttingChair with its ChairBlade)
//   "Activities/FlyingChair"  the flying chair (FlyingChair)
// Each start function spawns a copy one unit above the spot and makes the player take it
// (TransformTo(transformer)); leaving the chair (any transformation) removes it. They are what
// an interactable spot calls as its activity, and return null (nothing spawned) when there is
// no player to take the chair.
#include <cstdint>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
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

// A spot where the player's robot starts an activity: walking the robot into its trigger
// shows the robot pad's use button, labelled for the activity; tapping it starts the activity
// (and hides the button); walking out hides the button. Bodies other than the player's robot
// are ignored. The spot stays and can be used again.
class ActivitySpot : public Behaviour {
  SC_OBJECT(ActivitySpot, Behaviour)

  enum class Activity : int32_t { BladeChair = 0, FlyingChair = 1, RescueMission = 3 };

  Activity activity = Activity::BladeChair;
  // Radius (m) of the spot's trigger round its centre.
  static constexpr float kReach = 2.2f;

  static void Reflect(Reflector<ActivitySpot>& r);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Starts the activity now (what the use button does).
  void Use();
  // The use button's caption for this spot's activity.
  const char* caption() const;
};

// The gameplay scene's hook: puts the activity spots, each with its ground ring, floating
// token and trigger, at the city's "ChairSpot_Blade", "ChairSpot_Fly" and "RescueStart" (found
// under the scene manager's Interactables or the city's "Spots"), and stands the rescue
// mission's template at "RescueStart". A spot the city lacks is left out.
void PlaceActivitySpots(Manager* manager, Transform* cityRoot);

}  // namespace sc::content

template <>
struct sc::EnumNames<sc::content::ActivitySpot::Activity> {
  using A = sc::content::ActivitySpot::Activity;
  static constexpr std::pair<A, const char*> values[] = {{A::BladeChair, "BladeChair"},
                                                         {A::FlyingChair, "FlyingChair"},
                                                         {A::RescueMission, "RescueMission"}};
};
