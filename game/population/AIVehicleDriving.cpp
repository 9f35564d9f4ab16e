// How a traffic car drives once placed: probes, waiting and backing off, the route along the
// road nodes, and the three outputs its VehicleControl hands to the car's physics.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "game/population/AIController.h"
#include "game/population/AIVehicle.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

// From a toward b with factor t: t capped to 0..1, s = 3t^2 - 2t^3, a(1 - s) + b s.
float Smooth(float a, float b, float t) {
  t = Mathf::Clamp01(t);
  const float s = t * t * (3.f - 2.f * t);
  return a * (1.f - s) + b * s;
}

// The number a junction exit's name spells; 0 for a name that is not a number.
double NameNumber(const std::string& name) { return std::strtod(name.c_str(), nullptr); }

enum class Side { Left, Centre, Right };

// The stand-still lines are built here; the buffer keeps its room from one line to the next.
std::string& StillLine() {
  static std::string line;
  return line;
}

// The five forward probes: origin x, sideways spread a, length l (all scaled by the car's
// settings), and the side each one feels.
struct ProbeSpec {
  float x, a, l;
  Side side;
};
constexpr ProbeSpec kProbes[] = {{-1.f, -1.f, 7.f, Side::Left},
                                 {0.f, 0.f, 10.f, Side::Centre},
                                 {1.f, 1.f, 7.f, Side::Right},
                                 {-1.f, -3.f, 6.f, Side::Left},
                                 {1.f, 3.f, 6.f, Side::Right}};

}  // namespace

uint32_t AIVehicle::CastProbes(RaycastHit* hits) const {
  const Transform* from = raycastPoint ? raycastPoint.get() : transform();
  Physics::RayProbe rays[std::size(kProbes)];
  for (size_t i = 0; i < std::size(kProbes); ++i) {
    const ProbeSpec& p = kProbes[i];
    rays[i].origin = from->TransformPoint(Vector3(p.x, 0.f, 0.f));
    rays[i].direction =
        from->TransformDirection(Vector3(p.a * rayCastAngle, 0.f, p.l * rayCastLentgh));
    rays[i].maxDistance = p.l * rayCastLentgh;
  }
  // Trigger volumes (road nodes, pick-ups) are never in the way. The five lie within a few
  // metres of the nose: one broadphase query serves them all.
  return Physics::RaycastGroup(rays, static_cast<int>(std::size(kProbes)), hits, layerMask,
                               QueryTriggerInteraction::Ignore);
}

void AIVehicle::StartWaiting(float from, float to) {
  if (waitingTime == 0.f && !RearGear) {
    waitingTime = Random::Range(from, to);
    if (horn) horn->Play();
  }
  RearGear = true;
}

void AIVehicle::Update() {
  AIItem::Update();
  // The distance rule may have given the car back.
  if (!isActiveAndEnabled()) return;
  const float dt = Time::deltaTime();
  Drive(dt);

  Transform* t = transform();
  if (target) {
    Player* player = PlayerController::active();
    Transform* p = player ? player->transform() : nullptr;
    nextNode = p;
    currentNode = p;
    const float reach = clearDistance * 0.25f;
    if (p && (p->position() - t->position()).sqrMagnitude() < reach * reach) {
      AIAccel = 0.f;
      AIBrake = true;
    }
  } else {
    FollowNodes();
  }

  Transform* next = nextNode.get();
  // A road that ends without a junction, or a next node that was destroyed: carry on to the
  // nearest road node ahead if there is one; otherwise the car leaves the road network, and
  // it is given back rather than driving off into the city.
  if (!next && !target && hadNextNode_) {
    next = NodeAhead();
    nextNode = next;
  }
  hadNextNode_ = next != nullptr;
  if (!next || Overturned(dt)) {
    Release(false);
    return;
  }
  const Vector3 p = t->InverseTransformPoint(next->position());
  targetAngle = Mathf::Clamp(raycastSteer + std::atan2(p.x + widthDistance, p.z) * Mathf::Rad2Deg,
                             -65.f, 65.f);
  CountStillTime(dt);
}

void AIVehicle::CopyBrake(const AIVehicle& ahead) {
  // Longer than any queue at a junction; a cycle of copies outgrows it within a few frames.
  constexpr int kMaxLinks = 12;
  if (ahead.AIBrake && ahead.brakeLinks_ < kMaxLinks) {
    AIBrake = true;
    brakeLinks_ = ahead.brakeLinks_ + 1;
    brakeFrom_ = const_cast<AIVehicle*>(&ahead);
  } else {
    AIBrake = false;
    brakeLinks_ = 0;
    brakeFrom_ = nullptr;
  }
}

void AIVehicle::Drive(float dt) {
  AIBrake = false;
  brakeLinks_ = 0;
  brakeFrom_ = nullptr;
  currentFwdSpeed = forwardSpeed;
  if (raycastSteer != 0.f) raycastSteer = Smooth(raycastSteer, 0.f, dt * 10.f);

  float L = 0.f, R = 0.f;
  blocked_ = false;
  const Quaternion heading = transform()->rotation();
  RaycastHit hits[std::size(kProbes)];
  const uint32_t hitMask = CastProbes(hits);
  for (size_t i = 0; i < std::size(kProbes); ++i) {
    if (!(hitMask & (1u << i))) continue;
    const ProbeSpec& probe = kProbes[i];
    const RaycastHit& hit = hits[i];
    const float d = hit.distance;
    switch (probe.side) {
      case Side::Left:
        L = 10.f - d;
        if (vehicleSpeed > 10.f) currentFwdSpeed -= 1.f;
        if (d < 0.5f) StartWaiting(2.f, 5.f);
        break;
      case Side::Centre:
        L = 5.f;
        if (d < 5.f) StartWaiting(5.f, 10.f);
        break;
      case Side::Right:
        R = d - 10.f;
        if (vehicleSpeed > 10.f) currentFwdSpeed -= 1.f;
        if (d < 0.5f) StartWaiting(2.5f, 5.f);
        break;
    }
    blocked_ = true;
    lastHit_ = hit.collider->gameObject();
    // Queue behind a car going the same way; one crossing at right angles is no reason.
    const AIVehicle* other = hit.collider->GetComponentInParent<AIVehicle>();
    if (other && other != this &&
        std::fabs(Quaternion::Dot(heading, hit.transform()->root()->rotation())) > 0.5f)
      CopyBrake(*other);
  }

  // The rear probe acts only while backing off, so that a reversing car stops short of what is
  // behind it. It starts behind the car, mirrored from the nose, to miss the car's own body.
  bool rearBlocked = false;
  if (RearGear && stopTimer >= 3.f && vehicleSpeed > 0.f) {
    const Transform* t = transform();
    const Vector3 nose =
        raycastPoint ? t->InverseTransformPoint(raycastPoint->position()) : Vector3::zero();
    const Vector3 tail = t->TransformPoint(Vector3(0.f, nose.y, -nose.z));
    const float length = std::fabs(rayCastBackLentgh * rayCastLentgh) * 5.f;
    RaycastHit hit;
    rearBlocked = Physics::Raycast(tail, -t->forward(), hit, length, layerMask,
                                   QueryTriggerInteraction::Ignore);
  }

  // From here on a brake is the car's own.
  auto ownBrake = [this] {
    AIBrake = true;
    brakeLinks_ = 0;
    brakeFrom_ = nullptr;
  };
  if (raycastPoint)
    if (Player* player = PlayerController::active())
      if ((player->transform()->position() - raycastPoint->position()).sqrMagnitude() <= 25.f)
        ownBrake();

  if (RearGear) {
    if (waitingTime != 0.f) {
      waitingTime = Mathf::MoveTowards(waitingTime, 0.f, dt);
      // The way cleared while waiting (the pedestrian crossed, the car ahead drove off): a
      // second free of obstacles ends the wait, as it ends backing off.
      if (blocked_) {
        hittingTimer = 0.f;
      } else {
        hittingTimer = Mathf::MoveTowards(hittingTimer, 1.f, dt);
        if (hittingTimer >= 1.f) {
          waitingTime = 0.f;
          RearGear = false;
          stopTimer = 0.f;
          hittingTimer = 0.f;
        }
      }
    } else if (blocked_) {
      hittingTimer = 0.f;
      if (stopTimer < 3.f) {
        stopTimer = Mathf::MoveTowards(stopTimer, 3.f, dt);
        ownBrake();
      }
    } else {
      hittingTimer = Mathf::MoveTowards(hittingTimer, 1.f, dt);
      if (hittingTimer >= 1.f) {
        RearGear = false;
        stopTimer = 0.f;
        // The next wait again ends only after a full second free of obstacles.
        hittingTimer = 0.f;
      }
    }
  }

  // Wedged: driving on with nothing in the probes, yet not moving (a kerb, a corner below
  // the probes, a wheel caught on a prop). Backing off frees it as it would from an obstacle.
  if (speedReported_ && !AIBrake && !RearGear && std::fabs(vehicleSpeed) < 2.f) {
    wedgedTime_ += dt;
    if (wedgedTime_ > kWedged) {
      wedgedTime_ = 0.f;
      RearGear = true;
      waitingTime = 0.f;
      stopTimer = 3.f;
      hittingTimer = 0.f;
    }
  } else {
    wedgedTime_ = 0.f;
  }

  if (!AIBrake && !RearGear)
    AIAccel = currentFwdSpeed / 50.f;
  else if (stopTimer >= 3.f)
    AIAccel = rearBlocked ? 0.f : currentFwdSpeed / -100.f;
  else
    AIAccel = 0.f;

  raycastSteer = Smooth(raycastSteer, (L + R) * 50.f, dt * 5.f);
  // A reversing car steers the other way.
  AISteer = Smooth(AISteer, stopTimer != 0.f ? targetAngle / -40.f : targetAngle / 60.f,
                   steerSpeed / 3.f);
}

void AIVehicle::FollowNodes() {
  if (Transform* next = nextNode.get()) {
    if (Collider* c = next->GetComponent<Collider>(); c && !c->isTrigger()) c->isTrigger(true);
    const Transform* nose = raycastPoint ? raycastPoint.get() : transform();
    const float d = (next->position() - nose->position()).magnitude();
    bool reached = false;
    if (const WaysControl* junction = next->GetComponent<WaysControl>()) {
      reached = d <= 0.9f * junction->stopDistance;
    } else if (const Node* node = next->GetComponent<Node>()) {
      reached = d <= node->widthDistance;
    } else {
      // Not a road (a node lost its parts): driving at it would go nowhere. The car is given
      // back instead.
      nextNode = nullptr;
      return;
    }
    if (reached && currentNode.get() != next) currentNode = next;
  }
  Transform* cur = currentNode.get();
  if (!cur) return;
  if (WaysControl* junction = cur->GetComponent<WaysControl>()) {
    nextNode = ChooseExit(*junction);
  } else if (Node* node = cur->GetComponent<Node>()) {
    nodeComponenet = node;
    RefreshOffset(node->widthDistance);
    if (wayMove == WayMove::Left) {
      lastNode = cur;
      nextNode = node->previousNode;
    } else if (wayMove == WayMove::Right) {
      lastNode = cur;
      nextNode = node->nextNode;
    }
  }
  currentNode = nullptr;
}

Transform* AIVehicle::ChooseExit(WaysControl& junction) {
  Transform* j = junction.transform();
  Transform* result = j;
  const int ways = Mathf::Clamp(junction.ways, 1, 4);
  const Node* here = junction.GetComponent<Node>();
  if (ways == 1) {
    randomWays = 1;
    if (here) myStatue = here->nodeState;
  } else {
    bool anyExit = false;
    for (int i = 1; i <= ways; ++i) anyExit = anyExit || junction.way(i) != nullptr;
    // A junction whose exits are all gone leads nowhere: the car is given back.
    if (!anyExit) return nullptr;
    randomWays = Random::Range(1, ways + 1);
    Transform* w = junction.way(randomWays);
    // No U-turn, and a missing exit is drawn again on a later frame like a U-turn would be.
    if (w && w != lastNode.get()) {
      oneWay = junction.wayMode(randomWays) == WayMode::Side;
      wayMove = NameNumber(w->gameObject()->name()) < 2.0 ? WayMove::Right : WayMove::Left;
      result = w;
      if (const Node* exit = w->GetComponent<Node>()) myStatue = exit->nodeState;
      if (IsTraffic()) {
        ++record_.junctions;
        if (AIController* manager = AIController::Inst()) ++manager->stats.junctionsPassed;
      }
    }
  }
  // A new offset is drawn at the next refresh.
  maxWidthDistance -= 0.1f;
  if (Transform* last = lastNode.get())
    if (const Node* lastRoad = last->GetComponent<Node>()) RefreshOffset(lastRoad->widthDistance);
  return result;
}

void AIVehicle::RefreshOffset(float w) {
  if (!oneWay) {
    minWidthDistance = 3.f;
    if (maxWidthDistance != w) {
      maxWidthDistance = Mathf::Clamp(w, 3.f, 20.f);
      widthDistance = Random::Range(3.f, maxWidthDistance);
    }
  } else if (maxWidthDistance != w) {
    maxWidthDistance = w;
    widthDistance = Random::Range(-w, w);
  }
}

bool AIVehicle::Overturned(float dt) {
  // On its side or roof it cannot drive again. It is given back once out of the camera's view,
  // so nobody sees it vanish.
  if (transform()->up().y > 0.3f) {
    overturnedTime_ = 0.f;
    return false;
  }
  overturnedTime_ += dt;
  if (overturnedTime_ < kOverturned) return false;
  if (Camera* cam = Camera::main()) {
    const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    if (const Collider* c = GetComponent<Collider>();
        c && GeometryUtility::TestPlanesAABB(planes, c->bounds()))
      return false;
  }
  return true;
}

Transform* AIVehicle::NodeAhead() const {
  constexpr float kReach = 30.f;
  const Transform* t = transform();
  const Vector3 at = t->position();
  const Vector3 forward = t->forward();
  const Transform* last = lastNode.get();
  Transform* best = nullptr;
  float bestD2 = kReach * kReach;
  for (Node* n : Node::all()) {
    Transform* nt = n->transform();
    if (nt == last) continue;
    Vector3 d = nt->position() - at;
    d.y = 0.f;
    const float d2 = d.sqrMagnitude();
    if (d2 >= bestD2 || d2 < 1e-4f) continue;
    // Ahead, within a 60-degree cone: never a U-turn across the road.
    if (Vector3::Dot(d, forward) < 0.5f * std::sqrt(d2)) continue;
    best = nt;
    bestD2 = d2;
  }
  return best;
}

void AIVehicle::CountStillTime(float dt) {
  if (!IsTraffic()) return;
  if (std::fabs(vehicleSpeed) < 2.f) {
    stillTime_ += dt;
    record_.longestStill = Mathf::Max(record_.longestStill, stillTime_);
    if (stillTime_ > 10.f && !countedStuck_) {
      countedStuck_ = true;
      ++record_.standStills;
      if (AIController* manager = AIController::Inst()) ++manager->stats.stuckCars;
      std::string& line = StillLine();
      line = "Traffic : stood still 10 s, ";
      AppendStillReason(line);
      Log::Info(line);
    }
  } else {
    if (countedStuck_) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "Traffic : car %d drives on after %d s", record_.serial,
                    static_cast<int>(stillTime_));
      Log::Info(buf);
    }
    stillTime_ = 0.f;
    countedStuck_ = false;
  }
}

}  // namespace sc
