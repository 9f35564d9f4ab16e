// The population side of a traffic car: where it is placed, how it is reset, and its fields.
// Its driving is in AIVehicleDriving.cpp.
#include "game/population/AIVehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "game/population/AIController.h"
#include "game/population/CreateAI.h"
#include "game/population/VehicleControl.h"

namespace sc {
namespace {

// Bit n of the mask stands for layer n: a node on layer 3 passes when the mask contains 8.
bool OnLayers(const Node& node, uint32_t mask) {
  return (mask & (1u << static_cast<uint32_t>(node.gameObject()->layer()))) != 0;
}

// Without an active collider the box has zero size, so the camera test in Relocate becomes a test
// of the node's position alone.
Bounds NodeBounds(const Node& node) {
  if (const Collider* c = node.GetComponent<Collider>(); c && c->isActiveAndEnabled())
    return c->bounds();
  return Bounds(node.transform()->position(), Vector3::zero());
}

// The road nodes on `mask` within `reach` of `at`, into a list kept between calls so that
// placing a car allocates nothing once the list has grown to the city's size.
std::vector<Node*>& NodesNear(const Vector3& at, float reach, uint32_t mask) {
  // One list serves every call, so a new call overwrites the result of the previous one. Finish
  // with the returned reference before calling again.
  static std::vector<Node*> found;
  found.clear();
  for (Node* n : Node::all())
    if (OnLayers(*n, mask) && (n->transform()->position() - at).sqrMagnitude() <= reach * reach)
      found.push_back(n);
  return found;
}

// Awake appends and OnDestroy removes without reordering, which keeps the cars in ascending serial
// order.
std::vector<AIVehicle*>& Registry() {
  static std::vector<AIVehicle*> cars;
  return cars;
}

// These are copies, so a record stays readable after its car is gone, until ForgetRetired empties
// the list.
std::vector<AIVehicle::Record>& Retired() {
  static std::vector<AIVehicle::Record> records;
  return records;
}

// Appends "(x, z)" in whole metres.
void AppendPosition(std::string& out, const Vector3& p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%ld, %ld)", std::lround(p.x), std::lround(p.z));
  out += buf;
}

// Every wheel at or below `t`, inactive objects included, without building a list: a car is
// reset each time it is taken from its pool.
void EnableWheels(Transform& t) {
  for (const auto& c : t.gameObject()->components())
    if (auto* wheel = dynamic_cast<WheelCollider*>(c.get())) wheel->enabled(true);
  for (Transform* child : t.children()) EnableWheels(*child);
}

void AppendNumber(std::string& out, long n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld", n);
  out += buf;
}

}  // namespace

const std::vector<AIVehicle*>& AIVehicle::all() { return Registry(); }
const std::vector<AIVehicle::Record>& AIVehicle::retired() { return Retired(); }
void AIVehicle::ForgetRetired() { Retired().clear(); }

// A car with `cont` set is the body of a shape-shifter, and one with `target` set hunts the
// player. Neither adds to the junction and stand-still counts.
bool AIVehicle::IsTraffic() const { return !cont && !target; }

void AIVehicle::Awake() {
  AIItem::Awake();
  // Bodies of shape-shifters leave before a serial is taken, so they use up no numbers and their
  // record keeps serial 0.
  if (cont) return;
  static int serial = 0;
  record_.serial = ++serial;
  Registry().push_back(this);
}

void AIVehicle::OnDestroy() {
  // std::remove returns the end iterator when this car was never registered, so such a car leaves
  // no record. The record is copied before the base class tears down its part.
  auto& cars = Registry();
  const auto it = std::remove(cars.begin(), cars.end(), this);
  if (it != cars.end()) Retired().push_back(record_);
  cars.erase(it, cars.end());
  AIItem::OnDestroy();
}

std::string AIVehicle::StillReason() const {
  std::string why;
  AppendStillReason(why);
  return why;
}

// Reverse gear is tested first because a waiting or reversing car may also brake, and the
// manoeuvre explains more. There, time left in waitingTime means waiting; after that, stopTimer
// counts up to 3 under braking before the car backs off.
void AIVehicle::AppendStillReason(std::string& out) const {
  out += "car ";
  AppendNumber(out, record_.serial);
  out += " at ";
  AppendPosition(out, transform()->position());
  out += ": ";
  if (RearGear) {
    out +=
        waitingTime > 0.f ? "waiting" : (stopTimer >= 3.f ? "backing off" : "braking to back off");
  } else if (AIBrake) {
    // CopyBrake sets brakeFrom_ and a brake of the car's own clears it, so a non-null value means
    // a queue.
    if (brakeFrom_) {
      out += "queued behind car ";
      AppendNumber(out, brakeFrom_->record().serial);
    } else {
      out += "braking";
    }
  } else {
    char buf[48];
    std::snprintf(buf, sizeof buf, "driving (accel %f)", AIAccel);
    out += buf;
  }
  // lastHit_ survives from earlier frames; blocked_ tells whether a probe hit anything in the
  // latest drive step.
  if (blocked_ && lastHit_) {
    out += ", probes hit '";
    out += lastHit_->name();
    out += "'";
  }
  // The up vector's y is the cosine of the tilt, so 0.7 is a lean of about 46 degrees.
  if (transform()->up().y < 0.7f) out += ", tilted";
  if (const Transform* next = nextNode.get()) {
    out += ", heading for '";
    out += next->gameObject()->name();
    out += "' at ";
    AppendPosition(out, next->position());
  } else {
    out += ", no next node";
  }
}

void AIVehicle::Reflect(Reflector<AIVehicle>& r) {
  r.Field("forwardSpeed", &AIVehicle::forwardSpeed)
      .Field("steerSpeed", &AIVehicle::steerSpeed)
      .Field("rayCastLentgh", &AIVehicle::rayCastLentgh)
      .Field("rayCastBackLentgh", &AIVehicle::rayCastBackLentgh)
      .Field("rayCastAngle", &AIVehicle::rayCastAngle)
      .Field("raycastPoint", &AIVehicle::raycastPoint)
      .Field("layerMask", &AIVehicle::layerMask)
      .Field("currentNode", &AIVehicle::currentNode)
      .Field("lastNode", &AIVehicle::lastNode)
      .Field("nextNode", &AIVehicle::nextNode)
      .Field("wayMove", &AIVehicle::wayMove)
      .Field("myStatue", &AIVehicle::myStatue)
      .Field("oneWay", &AIVehicle::oneWay)
      .Field("widthDistance", &AIVehicle::widthDistance)
      .Field("minWidthDistance", &AIVehicle::minWidthDistance)
      .Field("maxWidthDistance", &AIVehicle::maxWidthDistance)
      .Field("horn", &AIVehicle::horn)
      .Field("target", &AIVehicle::target);
}

void AIVehicle::Wire() {
  // Values already set are kept. If the child is missing too, the probes and the node distances
  // are measured from the car's own transform.
  if (!raycastPoint)
    if (Transform* nose = transform()->Find("RaycastPoint")) raycastPoint = nose;
  if (!horn) horn = GetComponent<AudioSource>();
}

void AIVehicle::OnEnable() {
  AIItem::OnEnable();
  if (!started()) currentFwdSpeed = forwardSpeed;
}

void AIVehicle::Relocate() {
  CreateAI* centre = CreateAI::Inst();
  if (!centre) return;
  const Vector3 c = centre->transform()->position();
  // Nodes are accepted in a ring round the centre: a clearDistance of 100 gives distances from 25
  // to 75.
  const float reach = clearDistance * 0.75f;
  const float tooClose = clearDistance * 0.25f;
  Camera* cam = Camera::main();
  FrustumPlanes planes{};
  if (cam) planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  std::vector<Node*>& nodes = NodesNear(c, reach, centre->nodeMask);
  while (!nodes.empty()) {
    const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(nodes.size())));
    Node* node = nodes[i];
    // The drawn node is overwritten by the last one and the list shortened, so no entry is tried
    // twice and the loop must end.
    nodes[i] = nodes.back();
    nodes.pop_back();
    if ((node->transform()->position() - c).sqrMagnitude() < tooClose * tooClose) continue;
    if (cam && GeometryUtility::TestPlanesAABB(planes, NodeBounds(*node))) continue;
    // The car is moved first because CheckSpace takes no position and judges the place where the
    // car stands. After a failed test it stays there until the next Set.
    Set(node);
    if (CheckSpace()) return;
  }
  // Every node failed: any node near the population manager, without further tests.
  AIController* manager = AIController::Inst();
  const Vector3 m = manager ? manager->transform()->position() : c;
  // This refills the list that `nodes` also refers to, which is empty by now. If nothing is found,
  // the car stays where it last stood.
  std::vector<Node*>& near = NodesNear(m, reach, centre->nodeMask);
  if (!near.empty())
    Set(near[static_cast<size_t>(Random::Range(0, static_cast<int>(near.size())))]);
}

void AIVehicle::Set(Node* node) {
  if (!node) return;
  Transform* t = transform();
  Transform* at = node->transform();
  currentNode = at;
  t->position(at->position() + Vector3::up());
  // The draw gives 0 or 1, so a "TwoWay" node yields "NextPoint" about half the time, and a node
  // of any other mode always yields "PreviousPoint".
  const bool firstCase = Random::Range(0, 2) == 0;
  myStatue = firstCase && node->mode == "TwoWay" ? "NextPoint" : "PreviousPoint";
  // Faces along the road, level: only the heading toward the node is taken.
  auto face = [t](Transform* toward) {
    if (!toward) return;
    Vector3 d = toward->position() - t->position();
    d.y = 0.f;
    // A missing neighbour, or one straight above or below, gives no heading, so the car keeps its
    // rotation.
    if (d.sqrMagnitude() > 1e-8f) t->rotation(Quaternion::LookRotation(d));
  };
  const float w = node->widthDistance;
  if (myStatue == "PreviousPoint") {
    wayMove = WayMove::Right;
    face(node->nextNode.get());
    nextNode = node->previousNode;
    // The shift follows the car's right side, so it must come after the turn. With w = 6 it lies
    // between -3 and 3; the other branch shifts by the full 6.
    t->position(t->position() + t->right() * (Random::Range(-w, w) * 0.5f));
  } else {
    wayMove = WayMove::Left;
    face(node->previousNode.get());
    nextNode = node->nextNode;
    t->position(t->position() + t->right() * w);
  }
}

void AIVehicle::onSpawn() {
  AIAccel = 0.f;
  AISteer = 0.f;
  AIBrake = false;
  RearGear = false;
  waitingTime = 0.f;
  stopTimer = 0.f;
  hittingTimer = 0.f;
  raycastSteer = 0.f;
  targetAngle = 0.f;
  // RefreshOffset draws a new sideways offset only when this differs from the node's width, so
  // zero forces a fresh draw on any road of non-zero width.
  maxWidthDistance = 0.f;
  currentFwdSpeed = forwardSpeed;
  // The old route must go, because ChooseExit refuses lastNode as an exit and NodeAhead skips it.
  // record_ is left alone, so its counts run on through every reuse of the car.
  lastNode = nullptr;
  stillTime_ = 0.f;
  countedStuck_ = false;
  brakeLinks_ = 0;
  brakeFrom_ = nullptr;
  lastHit_ = nullptr;
  // While this is false, Update does not search for a replacement node, so a car placed without a
  // next node is released at once.
  hadNextNode_ = false;
  wedgedTime_ = 0.f;
  overturnedTime_ = 0.f;
}

void AIVehicle::Reset() {
  AIItem::Reset();
  VehicleControl* control = GetComponent<VehicleControl>();
  // A car without a VehicleControl gets the base reset only; its wheels and VehicleController keep
  // their state.
  if (!control) return;
  EnableWheels(*transform());
  if (VehicleController* car = GetComponent<VehicleController>()) car->enabled(true);
  control->enabled(true);
}

bool AIVehicle::CheckSpace() {
  // The magnitude is the box's diagonal: a size of 2 x 3 x 6 asks for 7 units free of other items.
  // Inactive children are searched too, and without a box the distance is 4.
  const BoxCollider* box = GetComponentInChildren<BoxCollider>(true);
  return !OtherItemWithin(box ? box->size().magnitude() : 4.f);
}

}  // namespace sc
