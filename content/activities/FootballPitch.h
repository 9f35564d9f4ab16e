#pragma once
// The football game in the city: the game's own objects (goal with nets, keeper, kicker, ball,
// flight line, camera and HUD), the way in at the pitch's penalty spot, and the activity
// starters the city's spots use.
namespace sc {
class FootballGame;
class Manager;
class Transform;
struct Vector3;
struct Quaternion;
}  // namespace sc

namespace sc::content {

// Registers the activities this build has with ActivityRegistry (again on each call):
// "Football" (the pitch's game), "BladeChair" and "FlyingChair" (a new chair one unit above
// the spot, taken by the player) and "RescueMission" (a mission where its template stands).
void RegisterActivities();

// The penalty game with its goal line at `goal` (the goal's mouth facing along `goalFacing`,
// toward the penalty spot), under a root of its own.
FootballGame* BuildFootballGame(const Vector3& goal, const Quaternion& goalFacing);

// The pitch's way in (under the city root `city`, at its "Spots/FootballPitch") and the
// activity spots gathered under the manager's Interactables, with the offers on `screen`
// (the scene menu's canvas; none without it): every "InteractableSpot", "ChairSpot_Blade",
// "ChairSpot_Fly" and the rescue's spot (PlaceRescueStart, which comes first) becomes a
// RandomInteractable. Registers the activities first.
void BuildActivities(Transform* city, Manager* manager, Transform* screen);

}  // namespace sc::content
