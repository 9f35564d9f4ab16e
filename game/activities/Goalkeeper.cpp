/*
 * Moves the goalkeeper once per physics step. FixedUpdate picks a wanted sideways offset, from a
 * slow sway or from the predicted crossing of a shot, and steps x_ toward it at a limited speed.
 * ReadShot runs once per shot and fills target_ and lift_; Ready clears them when the ball stops
 * being a shot.
 */
#include "game/activities/Goalkeeper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballFlight.h"

namespace sc {

void Goalkeeper::Awake() {
  Behaviour::Awake();
  if (!rb) rb = GetComponent<Rigidbody>();
  // Taken once in local space; the offsets below are added to it, so the goal can stand and face
  // anywhere in the world.
  home_ = transform()->localPosition();
}

void Goalkeeper::Ready() {
  read_ = false;
  target_ = 0.f;
  lift_ = 0.f;
}

void Goalkeeper::ReadShot() {
  // Set before the early returns, so a shot with no body or no crossing still counts as read: he
  // makes for the centre instead of predicting again each step.
  read_ = true;
  FootBall* b = ball.get();
  Rigidbody* body = b ? b->rb.get() : nullptr;
  if (!body) return;
  football::FlightSettings s;
  s.mass = body->mass();
  s.drag = body->drag();
  s.gravity = body->useGravity() ? Physics::gravity() : Vector3::zero();
  s.step = Time::fixedDeltaTime();
  const std::vector<Vector3> flight =
      football::PredictFlight(b->shotStart(), b->shotForce(), s, 150, b->shotStart().y - 0.5f);
  Transform* parent = transform()->parent();
  // His line, in world space: through him, across the way the ball travels to the goal.
  const Vector3 planePoint = transform()->position();
  const Vector3 along = parent ? parent->forward() : Vector3::forward();
  Vector3 crossing;
  int step = 0;
  if (!football::CrossingPoint(flight, b->shotStart(), planePoint, along, crossing, step)) return;
  const Vector3 local = parent ? parent->InverseTransformPoint(crossing) : crossing;
  // The sideways goal is relative to home_ and held within reach. The lift starts above local
  // height 1.2: a crossing at 1.5 lifts him 0.3, one at 2.0 is held to 0.6.
  target_ = std::clamp(local.x - home_.x, -reach, reach);
  lift_ = std::clamp(local.y - 1.2f, 0.f, 0.6f);
}

void Goalkeeper::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  clock_ += dt;
  FootBall* b = ball.get();
  const bool shot = b && b->isShoot;
  if (shot && !read_ && b->timeSinceShot() >= reactionTime) ReadShot();
  if (!shot && read_) Ready();
  float want = read_ ? target_ : swayWidth * std::sin(clock_ * 1.7f);
  // Between the kick being set and the ball counting as shot, he drops the sway and heads back to
  // the centre.
  if (!shot && !read_ && b && b->kick) want = 0.f;
  // At speed 4.2 and a 0.02 s step he moves at most 0.084 m per step once he has read the shot,
  // and about 0.029 m while swaying.
  const float max = (read_ ? speed : speed * 0.35f) * dt;
  x_ += std::clamp(want - x_, -max, max);
  // A dive toward the side he is reaching for, deeper the further it is.
  const float lean = read_ ? std::clamp(target_ * 35.f, -65.f, 65.f) : 0.f;
  Vector3 local = home_ + Vector3{x_, read_ ? lift_ : 0.f, 0};
  Transform* parent = transform()->parent();
  const Vector3 world = parent ? parent->TransformPoint(local) : local;
  if (rb)
    rb->MovePosition(world);
  else
    transform()->position(world);
  // The lean follows target_, not x_, so the full tilt comes at once: a target 1 m off gives 35
  // degrees, and 2 m is held at 65.
  if (look) look->localRotation(Quaternion::Euler(0, 0, lean));
}

}  // namespace sc
