/*
 * Turns a pointer drag or a ready-made aim into one shot of a physics body, and moves the kicker
 * around it. Press opens a drag, DragTo previews it, and Release sets kick and hands the drag to
 * the kicker, whose run-up ends in Shoot; without a kicker, Shoot runs at once. The flags kick and
 * isShoot lock out pointer input until ResetAt clears them. During the flight, the trigger and
 * collision callbacks record goal or saved, which outcome() reads.
 */
#include "game/activities/FootballBall.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/activities/FootballGame.h"
#include "game/activities/FootballTrajectory.h"
#include "game/activities/Goalkeeper.h"

namespace sc {

// --- FootBall ---

FootBall::FootBall() = default;

void FootBall::Awake() {
  Behaviour::Awake();
  if (!rb) rb = GetComponent<Rigidbody>();
  if (rb) rb->isKinematic(true);
}

// Pulling down does not count: (0, -50) is a tap, while (-12, 0) kicks.
bool FootBall::Kicks(Vector2 drag) { return drag.y >= kMinDrag || std::abs(drag.x) >= kMinDrag; }

// With the default multiplier of 3, a drag of (100, 100) gives (50, 58, 135) in the ball's frame,
// scaled to (150, 174, 405) and then turned into world space.
Vector3 FootBall::ForceFor(Vector2 drag) const {
  const float dx = std::clamp(drag.x, -kMaxDrag, kMaxDrag);
  // A downward pull counts as zero, so it cannot take anything off the base lift and forward
  // force.
  const float dy = std::clamp(drag.y, 0.f, kMaxDrag);
  // Forward always carries the ball to the goal; pulling higher lifts it and drives it harder.
  const Vector3 local{0.5f * dx, 0.55f * dy + 3.f, 0.6f * dy + 75.f};
  return transform()->rotation() * (local * forceMultiplier);
}

// Both axes scale by the display's height alone: on a 1440-pixel-high screen, a 200-pixel swipe
// becomes 100. The stored press position is in raw screen pixels, so the conversion happens here.
Vector2 FootBall::DragOf(Vector2 screen) const {
  const Vector2 size = Canvas::screenSize();
  const float scale = size.y > 0 ? 720.f / size.y : 1.f;
  return Vector2{(screen.x - mousePressDownPos.x) * scale,
                 (screen.y - mousePressDownPos.y) * scale};
}

void FootBall::Press(Vector2 screen) {
  if (kick || isShoot) return;
  mousePressDownPos = Vector3{screen.x, screen.y, 0};
  dragging = true;
}

void FootBall::DragTo(Vector2 screen) {
  if (kick || isShoot || !dragging) return;
  Preview(DragOf(screen));
}

void FootBall::Preview(Vector2 drag) {
  if (kick || isShoot || !rb) return;
  if (DrawTrajectory* line = DrawTrajectory::instance())
    line->UpdateTrajectory(ForceFor(drag), *rb, transform()->position());
}

void FootBall::Release(Vector2 screen) {
  if (kick || isShoot || !dragging) return;
  dragging = false;
  mouseReleasePos = Vector3{screen.x, screen.y, 0};
  const Vector2 drag = DragOf(screen);
  if (!Kicks(drag)) {
    // A tap: back to the pad's aim.
    if (game) Preview(game->padAim());
    return;
  }
  // Set before the run-up, because isShoot stays false until the foot meets the ball and input
  // must be locked in between.
  kick = true;
  if (game && game->player) {
    game->player->shoot = this;
    game->player->Kick(drag);
  } else {
    Shoot(drag);
  }
}

void FootBall::Shoot(Vector2 drag) {
  if (isShoot || !rb) return;
  shotStart_ = transform()->position();
  shotForce_ = ForceFor(drag);
  // A kinematic body ignores forces, so this comes before AddForce. The zeroed velocities give the
  // at-rest start that the predicted flight assumes.
  rb->isKinematic(false);
  rb->velocity(Vector3::zero());
  rb->angularVelocity(Vector3::zero());
  rb->AddForce(shotForce_, ForceMode::Force);
  // A little topspin for the look; spin does not bend the flight.
  rb->AddTorque(transform()->rotation() * Vector3{8.f, 0, 0}, ForceMode::Force);
  if (DrawTrajectory* line = DrawTrajectory::instance()) line->HideLine();
  shotTime_ = Time::time();
  isShoot = true;
  kick = false;
}

void FootBall::ResetAt(const Vector3& position, const Quaternion& rotation) {
  if (rb) {
    rb->isKinematic(true);
    rb->velocity(Vector3::zero());
    rb->angularVelocity(Vector3::zero());
  }
  transform()->SetPositionAndRotation(position, rotation);
  if (rb) {
    rb->position(position);
    rb->rotation(rotation);
  }
  isShoot = kick = goal = dragging = saved = false;
}

float FootBall::timeSinceShot() const { return isShoot ? Time::time() - shotTime_ : 0.f; }

// A goal outranks a save: a ball that touches the keeper and still goes in is a goal. Missed is
// also the answer while an undecided shot is in the air.
FootBall::Outcome FootBall::outcome() const {
  if (!isShoot) return Outcome::None;
  if (goal) return Outcome::Goal;
  return saved ? Outcome::Saved : Outcome::Missed;
}

// The goal flag blocks later entries, so one shot schedules Score only once.
void FootBall::OnTriggerEnter(Collider& other) {
  if (!isShoot || goal || !other.gameObject() || other.gameObject()->name() != "Goal") return;
  goal = true;
  if (game) game->Invoke("Score", 2.f);
}

void FootBall::OnCollisionEnter(const Collision& collision) {
  if (!isShoot || goal) return;
  GameObject* other = collision.gameObject();
  if (other && other->GetComponentInParent<Goalkeeper>()) saved = true;
}

// --- FootBallPlayer ---

void FootBallPlayer::Kick(Vector2 drag) {
  // A kick asked for before the kicker is back in place is dropped, not queued.
  if (kicking_) return;
  drag_ = drag;
  kicking_ = true;
  StartCoroutine(RunUp());
}

// Works in the parent's local space, like standPosition: run-up, strike, 0.6 s pause, 0.5 s walk
// back. With the default runUpTime, kicking_ stays true for about 1.4 s.
Routine FootBallPlayer::RunUp() {
  Transform* t = transform();
  const Vector3 from = standPosition;
  Vector3 to = from;
  if (shoot) {
    const Vector3 ball = t->parent()
                             ? t->parent()->InverseTransformPoint(shoot->transform()->position())
                             : shoot->transform()->position();
    to = Vector3{ball.x - 0.25f, from.y, ball.z - 0.45f};
  }
  for (float s = 0; s < runUpTime; s += Time::deltaTime()) {
    const float k = runUpTime > 0 ? s / runUpTime : 1.f;
    t->localPosition(Vector3::Lerp(from, to, k));
    co_await NextFrame{};
  }
  // The loop stops before k reaches 1, so the exact end point is set here.
  t->localPosition(to);
  shootOnKick();
  co_await WaitForSeconds{0.6f};
  for (float s = 0; s < 0.5f; s += Time::deltaTime()) {
    t->localPosition(Vector3::Lerp(to, from, s / 0.5f));
    co_await NextFrame{};
  }
  t->localPosition(from);
  kicking_ = false;
}

// Clearing shoot afterwards means a kicker fires each assignment once; the game assigns the ball
// again before the next kick.
void FootBallPlayer::shootOnKick() {
  if (kickSound) kickSound->Play();
  if (shoot) shoot->Shoot(drag_);
  shoot = nullptr;
}

void FootBallPlayer::Cheer() { StartCoroutine(Jump()); }

// Each hop is a parabola that peaks at 0.35 units above standPosition when k is 0.5, 0.2 s in.
// Only the height changes.
Routine FootBallPlayer::Jump() {
  Transform* t = transform();
  for (int hop = 0; hop < 3; ++hop) {
    for (float s = 0; s < 0.4f; s += Time::deltaTime()) {
      const float k = s / 0.4f;
      Vector3 p = t->localPosition();
      p.y = standPosition.y + 4.f * 0.35f * k * (1.f - k);
      t->localPosition(p);
      co_await NextFrame{};
    }
  }
  // The last frame of a hop can end slightly above the ground, so the standing height is restored.
  Vector3 p = t->localPosition();
  p.y = standPosition.y;
  t->localPosition(p);
}

}  // namespace sc
