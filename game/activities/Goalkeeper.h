#pragma once
// The goalkeeper: sways on his line while the ball waits; once it is kicked he reads the shot
// after a short reaction time (from the same flight prediction the preview draws) and moves
// across, at a limited speed and within his reach, to where the ball will cross his line. He
// is a kinematic body, so a ball he reaches bounces off him. Shots into the corners beat him.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/activities/FootballBall.h"

namespace sc {

class Goalkeeper : public Behaviour {
  SC_OBJECT(Goalkeeper, Behaviour)

 public:
  Ref<FootBall> ball;
  Ref<Rigidbody> rb;
  // The visible body, leant into a dive.
  Ref<Transform> look;
  // Half the width he can cover, metres either side of the goal's centre.
  float reach = 2.0f;
  float speed = 4.2f;
  float reactionTime = 0.18f;
  float swayWidth = 0.35f;

  static void Reflect(Reflector<Goalkeeper>& r) {
    r.Field("ball", &Goalkeeper::ball)
        .Field("rb", &Goalkeeper::rb)
        .Field("look", &Goalkeeper::look)
        .Field("reach", &Goalkeeper::reach)
        .Field("speed", &Goalkeeper::speed)
        .Field("reactionTime", &Goalkeeper::reactionTime)
        .Field("swayWidth", &Goalkeeper::swayWidth);
  }

  Goalkeeper() { UseHooks(kFixedUpdate); }

  // Where he is heading along his line (local x of his parent), and whether he has read a shot.
  float target() const { return target_; }
  bool diving() const { return read_; }
  // Back to the centre for the next ball.
  void Ready();

  void Awake() override;
  void FixedUpdate() override;

 private:
  void ReadShot();

  Vector3 home_;
  float target_ = 0.f;
  float x_ = 0.f;
  float lift_ = 0.f;
  bool read_ = false;
  float clock_ = 0.f;
};

}  // namespace sc
