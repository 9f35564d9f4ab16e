/*
 * Builds single crowd figures out of the pedestrian models and makes their cheering animations in
 * code. BuildFan loads a model, instantiates it and gives it an animator whose controller comes
 * from a cache keyed by model path, so fans of one look share a controller. To make a controller,
 * the rest pose of the arm and hip bones is read from the model, and lists of arm directions and
 * hop heights are turned into keyframes relative to that pose. The same poses therefore fit models
 * whose bones rest differently.
 */
#include "content/scenes/Crowd.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/decor/Decorations.h"

namespace sc::content {
namespace {

constexpr const char* kLooks[] = {"Models/pedestrian", "Models/pedestrian_1",
                                  "Models/pedestrian_2"};

// Where the arm bones of a model rest, so that cheering poses can aim them.
struct ArmRest {
  std::string bone;
  Quaternion rotation;  // local
  Vector3 along;        // from the shoulder to the elbow, in the shoulder's parent's space
  float outward = 1.f;  // the side of the body the arm is on, along +x of that space
};

Vector4 Key(const Quaternion& q) { return Vector4(q.x, q.y, q.z, q.w); }
Vector4 Key(const Vector3& v) { return Vector4(v.x, v.y, v.z, 0.f); }

// Fails if either bone is missing. The forearm's position is local to the upper arm, so turning it
// by the upper arm's rest rotation gives the shoulder-to-elbow direction in the parent's space.
// The final length test tells a unit vector from one that could not be normalised, as when both
// joints coincide.
bool RestOf(const Model& model, const char* side, ArmRest& out) {
  const int upper = model.FindNode(std::string("UpperArm.") + side);
  const int fore = model.FindNode(std::string("ForeArm.") + side);
  if (upper < 0 || fore < 0) return false;
  const ModelNode& u = model.nodes[static_cast<size_t>(upper)];
  const ModelNode& f = model.nodes[static_cast<size_t>(fore)];
  out.bone = u.name;
  out.rotation = u.rotation;
  out.along = (u.rotation * f.position).normalized();
  out.outward = u.position.x >= 0.f ? 1.f : -1.f;
  return out.along.sqrMagnitude() > 0.5f;
}

// The arm's local rotation pointing it along `dir` (x outward, y up, z forward).
Quaternion Aim(const ArmRest& arm, Vector3 dir) {
  // Mirrors the pose, so one list of directions serves both arms: with outward -1, (0.75, 0.75,
  // 0.1) becomes (-0.75, 0.75, 0.1).
  dir.x *= arm.outward;
  // The rest rotation applies first, then the swing from the rest direction to `dir`; both
  // directions are in the parent's space, so the order matters.
  return Quaternion::FromToRotation(arm.along, dir.normalized()) * arm.rotation;
}

// Parallel lists: dirs[i] is the pose at times[i], so both need the same length.
struct ArmKeys {
  std::vector<float> times;
  std::vector<Vector3> dirs;
};

AnimationChannel ArmChannel(const ArmRest& arm, const ArmKeys& keys) {
  AnimationChannel ch;
  ch.target = arm.bone;
  ch.property = AnimationChannel::Property::Rotation;
  ch.times = keys.times;
  for (const Vector3& d : keys.dirs) ch.values.push_back(Key(Aim(arm, d)));
  return ch;
}

// Heights are added to the hips' rest position, since the keys hold whole positions, not offsets.
AnimationChannel Hop(const ModelNode& hips, const std::vector<float>& times,
                     const std::vector<float>& heights) {
  AnimationChannel ch;
  ch.target = hips.name;
  ch.property = AnimationChannel::Property::Position;
  ch.times = times;
  for (float h : heights) ch.values.push_back(Key(hips.position + Vector3(0.f, h, 0.f)));
  return ch;
}

// Callers pass the last key's time as `length` and end on the pose they began with, so the loop
// restarts without a jump.
AnimationClipPtr Loop(const char* name, float length, std::vector<AnimationChannel> channels) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = true;
  clip->channels = std::move(channels);
  return clip;
}

// Idle, then the cheering loops "0".."2", aimed for this model's arms.
AnimatorControllerPtr CheerAnimations(const Model& model) {
  auto ctl = std::make_shared<AnimatorController>();
  if (AnimationClipPtr idle = model.FindClip("Idle")) {
    // The events are cleared on a copy, leaving the model's own clip as it was.
    auto silent = std::make_shared<AnimationClip>(*idle);
    silent->events.clear();
    ctl->AddClipState("Idle", silent).loop = true;
  } else {
    ctl->AddState("Idle", 1.f, true);
  }
  ArmRest left, right;
  const int hipsNode = model.FindNode("Hips");
  // Without usable arms or hips the numbered states are still added, without clips, so the
  // controller has the same state names for every model.
  if (!RestOf(model, "L", left) || !RestOf(model, "R", right) || hipsNode < 0) {
    for (int i = 0; i < kCheerLoops; ++i) ctl->AddState(std::to_string(i), 1.f, true);
    return ctl;
  }
  const ModelNode& hips = model.nodes[static_cast<size_t>(hipsNode)];
  const Vector3 up(0.3f, 1.f, 0.15f), high(0.75f, 0.75f, 0.1f), level(1.f, 0.15f, 0.2f),
      down(0.25f, -1.f, 0.05f), wideUp(0.05f, 1.f, 0.1f);

  // "0": both arms thrown up, two hops a loop.
  const std::vector<float> t0 = {0.f, 0.2f, 0.4f, 0.6f, 0.8f};
  const ArmKeys raise0{t0, {high, up, high, up, high}};
  ctl->AddClipState("0", Loop("Cheer", 0.8f,
                              {ArmChannel(left, raise0), ArmChannel(right, raise0),
                               Hop(hips, t0, {0.f, 0.13f, 0.f, 0.13f, 0.f})}));
  // "1": one arm waves overhead, the other hangs.
  const std::vector<float> t1 = {0.f, 0.3f, 0.6f, 0.9f, 1.2f};
  const ArmKeys wave{t1, {wideUp, high, wideUp, high, wideUp}};
  const ArmKeys hang{t1, {down, down, down, down, down}};
  ctl->AddClipState("1", Loop("Wave", 1.2f,
                              {ArmChannel(left, hang), ArmChannel(right, wave),
                               Hop(hips, t1, {0.f, 0.03f, 0.f, 0.03f, 0.f})}));
  // "2": fists pumped from shoulder height to overhead, in turn.
  const std::vector<float> t2 = {0.f, 0.25f, 0.5f};
  // The arms run half a loop apart: at 0.25 s the left is overhead and the right level, just as
  // the hips peak at 0.07.
  const ArmKeys pumpL{t2, {level, up, level}};
  const ArmKeys pumpR{t2, {up, level, up}};
  ctl->AddClipState("2", Loop("Pump", 0.5f,
                              {ArmChannel(left, pumpL), ArmChannel(right, pumpR),
                               Hop(hips, t2, {0.f, 0.07f, 0.f})}));
  ctl->crossFade = 0.25f;
  return ctl;
}

AnimatorControllerPtr CheerAnimationsOf(const std::string& path, const Model& model) {
  // Weak pointers let a controller go once nothing else holds it; the next request then finds an
  // expired entry and builds a new one.
  static std::map<std::string, std::weak_ptr<const AnimatorController>> cache;
  if (auto hit = cache[path].lock()) return hit;
  AnimatorControllerPtr ctl = CheerAnimations(model);
  cache[path] = ctl;
  return ctl;
}

}  // namespace

GameObject* BuildFan(Transform* parent, Vector3 position, float heading, int look) {
  // The unsigned cast keeps a negative `look` inside the array; 7 gives index 1.
  const std::string path = kLooks[static_cast<size_t>(look) % std::size(kLooks)];
  ModelPtr model = Models::Load(path);
  if (!model) return nullptr;
  GameObject* fan = model->Instantiate(parent);
  fan->name("Fan");
  fan->transform()->position(position);
  fan->transform()->rotation(Quaternion::Euler(0.f, heading, 0.f));
  for (Renderer* r : fan->GetComponentsInChildren<Renderer>()) r->castShadows = false;
  auto* animator = fan->AddComponent<Animator>();
  animator->controller = CheerAnimationsOf(path, *model);
  // Has to match the numbered states in CheerAnimations, where the three clips are added by
  // literal name.
  fan->AddComponent<RandomCheering>()->loopLength = kCheerLoops;
  return fan;
}

}  // namespace sc::content
