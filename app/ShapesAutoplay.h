#pragma once
// A scripted player for the "Shapes" scene: every five seconds it taps the next shape button
// (robot, car, truck, dinosaur, flyer, round and round), moves with the stick, climbs with the
// flyer, and holds each fire button of the shape in turn - through the same paths a finger
// takes (pointer presses on the UI, named axes). At the end of each shape's turn it logs how many
// shots that shape fired, so a headless run shows every shape both switched and fired.
#include <string>

#include "engine/math/Math.h"

namespace sc::app {

class ShapesAutoplay {
 public:
  ShapesAutoplay();
  ~ShapesAutoplay();
  ShapesAutoplay(const ShapesAutoplay&) = delete;
  ShapesAutoplay& operator=(const ShapesAutoplay&) = delete;

  // Call before Engine::Tick of frame `frame` (0 = the first), frames of 1/60 s.
  void BeforeFrame(int frame);
  // Lets go of everything still held.
  void Finish();
  // Shape turns whose body fired at least one shot.
  int turnsThatFired() const { return firedTurns_; }

 private:
  void Tap(const std::string& objectName, int frame);
  void Hold(const char* axis, bool on);
  int ShotsOfActiveBody() const;

  int source_;
  int heldPointer_ = -1;
  Vector2 heldAt_;
  int releaseFrame_ = -1;
  int shotsAtTurnStart_ = 0;
  int firedTurns_ = 0;
};

}  // namespace sc::app
