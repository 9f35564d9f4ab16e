#pragma once
// A scripted player for --play football, in the gameplay scene (from any scene it waits for
// it): it sends the robot to the pitch's penalty spot, takes the offer and its video, then
// shoots by dragging on the screen - into the right corner, at the keeper, into the left
// corner, holding each aim a moment so the flight line shows - and leaves after the third
// shot. One log line per step ("FootballAutoplay : shot 1 aimed 80,80: goal").
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace sc {
class ScriptedInput;
}

namespace sc::app {

class FootballAutoplay {
 public:
  FootballAutoplay();
  ~FootballAutoplay();
  FootballAutoplay(const FootballAutoplay&) = delete;
  FootballAutoplay& operator=(const FootballAutoplay&) = delete;

  void BeforeFrame(int frame);

  int shots() const { return shots_; }
  bool left() const { return step_ == Step::Done; }

 private:
  enum class Step { ToPitch, Offer, Watch, Waiting, Aim, Flight, Leave, Done };
  bool Tap(const char* name);
  void Say(const std::string& line) const;

  std::unique_ptr<ScriptedInput> input_;
  Step step_ = Step::ToPitch;
  int timer_ = 0;
  int shots_ = 0;
  int goals_ = 0;
  Vector2 from_;
};

}  // namespace sc::app
