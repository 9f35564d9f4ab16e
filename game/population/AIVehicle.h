#pragma once
// A traffic car. It is placed on a road node out of the camera's view and then drives along the
// chain of nodes in the lane of its direction, keeps an offset from the road's centre line,
// picks a random exit at junctions, feels its way with five forward probes, and brakes, honks,
// waits and backs off when blocked. Each frame it works out three control values, AIAccel,
// AISteer and AIBrake, which its VehicleControl hands to the car's physics each physics step.
//
// An enemy car sets `target`: the car then heads for the player's body instead of the road,
// and stops within a quarter of its clearDistance of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/population/AIItem.h"
#include "game/population/Node.h"

namespace sc {

class AIVehicle : public AIItem {
  SC_OBJECT(AIVehicle, AIItem)

  // Cruise acceleration: AIAccel is forwardSpeed / 50 (reversing: / -100).
  float forwardSpeed = 1.f;
  // Steering responsiveness: the blend factor is steerSpeed / 3.
  float steerSpeed = 1.f;
  float rayCastLentgh = 1.f;
  float rayCastBackLentgh = 1.f;
  float rayCastAngle = 1.f;
  // The car's nose: origin and orientation of the probes, and the point measured to nodes.
  Ref<Transform> raycastPoint;
  uint32_t layerMask = Physics::DefaultRaycastLayers;
  Ref<Transform> currentNode, lastNode, nextNode;
  WayMove wayMove = WayMove::Center;
  // "NextPoint" or "PreviousPoint": the state of the node chosen last.
  std::string myStatue;
  float AIAccel = 0.f;
  float AISteer = 0.f;
  bool AIBrake = false;
  bool oneWay = false;
  // Sideways offset aimed at, in the car's right direction, from the next node.
  float widthDistance = 0.f;
  float minWidthDistance = 0.f;
  float maxWidthDistance = 0.f;
  // |velocity| x 2.7, written by VehicleControl each physics step.
  float vehicleSpeed = 0.f;
  Ref<AudioSource> horn;
  float waitingTime = 0.f;
  float raycastSteer = 0.f;
  float currentFwdSpeed = 0.f;
  float stopTimer = 0.f;
  float targetAngle = 0.f;
  int32_t randomWays = 0;
  bool RearGear = false;
  Ref<Node> nodeComponenet;
  // Drive at the player instead of following nodes.
  bool target = false;
  float hittingTimer = 0.f;

  static void Reflect(Reflector<AIVehicle>& r);

  ShapeID shape() const override { return ShapeID::Car; }
  // The distance rule, then the driving of this frame.
  void Update() override;
  // Finds the nose and the horn on the car when they are not set.
  void Wire() override;
  // A road node near the spawn centre, out of the camera's view, with room for the car.
  void Relocate() override;
  // A recycled car starts its driving afresh, standing still.
  void onSpawn() override;
  // The base reset, then the wheels and the driving component back on.
  void Reset() override;
  // No other item within the length of the box collider's size.
  bool CheckSpace() override;
  void OnEnable() override;

  // Puts the car on `node`, facing along the road in a random direction of travel.
  void Set(Node* node);

  // Seconds the car has stood still (for the traffic summary).
  float stillTime() const { return stillTime_; }

  // What one traffic car has done since it was made, for the per-car traffic log.
  struct Record {
    int serial = 0;          // numbers the cars in the order they were made, from 1
    int junctions = 0;       // exits taken
    int standStills = 0;     // times it stood still for more than 10 s
    float longestStill = 0;  // seconds, the longest stand-still
  };
  const Record& record() const { return record_; }
  // Every traffic car that exists (shown or kept in its pool), in the order they were made.
  // Bodies of shape-shifting enemies are not traffic and are not listed.
  static const std::vector<AIVehicle*>& all();
  // The records of the traffic cars destroyed since the last call of ForgetRetired (a scene
  // being torn down takes its cars before its population manager has reported on them).
  static const std::vector<Record>& retired();
  static void ForgetRetired();
  // Why the car is not moving, in words, for the stand-still log line.
  std::string StillReason() const;
  // The same appended to `out`: with a kept buffer, a line costs no allocation in play.
  void AppendStillReason(std::string& out) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class VehicleControl;
  // Steps 2 to 8 of the frame: the probes, waiting and backing off, the three outputs.
  void Drive(float dt);
  void FollowNodes();
  Transform* ChooseExit(WaysControl& junction);
  void RefreshOffset(float width);
  // Casts the five probes into hits; bit i is set when probe i hit.
  uint32_t CastProbes(RaycastHit* hits) const;
  void StartWaiting(float from, float to);
  void CountStillTime(float dt);

  // Takes the brake of the car ahead (a queue), unless that brake was itself passed along
  // too many cars: two cars each copying the other's brake would otherwise hold each other
  // still for good.
  void CopyBrake(const AIVehicle& ahead);
  // A lost next node (destroyed, or a road link that is missing): the nearest road node ahead
  // within reach, or null.
  Transform* NodeAhead() const;
  bool IsTraffic() const;
  // Whether the car has lain on its side or roof long enough to be given back (see there).
  bool Overturned(float dt);

  static constexpr float kWedged = 3.f;      // seconds driving without moving before backing off
  static constexpr float kOverturned = 3.f;  // seconds on its side before it is given back

  bool blocked_ = false;
  float stillTime_ = 0.f;
  bool countedStuck_ = false;
  // How many cars the brake was passed along: 0 when the car brakes for its own reason.
  int brakeLinks_ = 0;
  bool hadNextNode_ = false;
  float wedgedTime_ = 0.f;
  bool speedReported_ = false;  // a VehicleControl writes vehicleSpeed (a car on the physics)
  float overturnedTime_ = 0.f;
  Ref<GameObject> lastHit_;   // what the probes hit last
  Ref<AIVehicle> brakeFrom_;  // the car whose brake was copied this frame
  Record record_;
};

}  // namespace sc
