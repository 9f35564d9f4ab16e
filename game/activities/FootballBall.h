#pragma once
// The ball of the football game and the kicker who shoots it.
//
// A drag is measured in pixels of the 720-pixel-high reference screen, so the same swipe kicks
// as hard on any display. Its aim (sideways, upwards) becomes one force in the ball's own frame
// (forward = toward the goal), applied for one physics step; the preview draws exactly that
// force's flight. Drags shorter than kMinDrag are taps and kick nothing.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

class FootballGame;

class FootBall : public Behaviour {
  SC_OBJECT(FootBall, Behaviour)

 public:
  enum class Outcome { None, Goal, Saved, Missed };

  static constexpr float kMinDrag = 12.f;
  static constexpr float kMaxDrag = 220.f;

  // The owning game (set by the game when it starts).
  Ref<FootballGame> game;
  Ref<Rigidbody> rb;
  float forceMultiplier = 3.f;
  // Pointer positions of the drag, in reference pixels (z = 0).
  Vector3 mousePressDownPos;
  Vector3 mouseReleasePos;
  bool isShoot = false;
  bool kick = false;
  bool goal = false;
  bool dragging = false;
  // Touched the keeper during its flight.
  bool saved = false;

  static void Reflect(Reflector<FootBall>& r) {
    r.Field("rb", &FootBall::rb).Field("forceMultiplier", &FootBall::forceMultiplier);
  }

  FootBall();

  // The force (world space) a drag of `drag` reference pixels gives, and whether it kicks.
  Vector3 ForceFor(Vector2 drag) const;
  static bool Kicks(Vector2 drag);

  // Pointer input, in screen pixels. Ignored during the kick and after the shot.
  void Press(Vector2 screen);
  void DragTo(Vector2 screen);
  void Release(Vector2 screen);
  // Shows the preview of an aim without a pointer (the keyboard and gamepad aim).
  void Preview(Vector2 drag);

  // Kicks with the force of a drag of `drag` reference pixels, once per ball.
  void Shoot(Vector2 drag);
  // Back to the penalty spot, at rest, ready for the next kick.
  void ResetAt(const Vector3& position, const Quaternion& rotation);

  Vector3 shotStart() const { return shotStart_; }
  Vector3 shotForce() const { return shotForce_; }
  float timeSinceShot() const;
  // Where a shot has ended up so far.
  Outcome outcome() const;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Vector2 DragOf(Vector2 screen) const;

  Vector3 shotStart_;
  Vector3 shotForce_;
  float shotTime_ = 0.f;
};

// The kicker: a short run-up to the ball, whose end (the moment the foot meets it) shoots it.
class FootBallPlayer : public Behaviour {
  SC_OBJECT(FootBallPlayer, Behaviour)

 public:
  Ref<FootBall> shoot;
  Ref<AudioSource> kickSound;
  // Where the kicker waits, in the game's space (set when the game is built).
  Vector3 standPosition;
  float runUpTime = 0.3f;

  static void Reflect(Reflector<FootBallPlayer>& r) {
    r.Field("shoot", &FootBallPlayer::shoot)
        .Field("kickSound", &FootBallPlayer::kickSound)
        .Field("standPosition", &FootBallPlayer::standPosition)
        .Field("runUpTime", &FootBallPlayer::runUpTime);
  }

  // Runs up and kicks `shoot` with `drag`.
  void Kick(Vector2 drag);
  // The foot meets the ball.
  void shootOnKick();
  // A little jump of joy.
  void Cheer();
  bool kicking() const { return kicking_; }

 private:
  Routine RunUp();
  Routine Jump();
  Vector2 drag_;
  bool kicking_ = false;
};

}  // namespace sc
