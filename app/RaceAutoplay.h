#pragma once
// A scripted player for --play race. From the main menu it goes to Race mode through the mode
// selection and the car-selection screen; in the race scene it drives the player's car along
// the track's route with the same axes a keyboard or gamepad writes (steering towards a point
// ahead on the route, braking for the corners ahead). Its plan over the races of one run: win
// the first, lose the second (it stays on the grid), go home, buy the Rally, win with it, then
// skip the next level by a rewarded video and win the one after. One log line per step,
// stamped with the game time ("RaceAutoplay : t=... won level 0 in 71.32 s").
#include <memory>
#include <string>

namespace sc {
class ScriptedInput;
}

namespace sc::app {

class RaceAutoplay {
 public:
  RaceAutoplay();
  ~RaceAutoplay();
  RaceAutoplay(const RaceAutoplay&) = delete;
  RaceAutoplay& operator=(const RaceAutoplay&) = delete;

  void BeforeFrame(int frame);
  void Finish();

  int wins() const { return wins_; }
  int losses() const { return losses_; }

 private:
  enum class Step { WinFirst, LoseOne, BuyAndWin, Skip, WinAfterSkip, Done };
  bool Ready() const;
  bool Tap(const char* name);
  void Menu();
  void Race();
  void Drive();
  void Say(const std::string& line) const;

  std::unique_ptr<ScriptedInput> input_;
  Step step_ = Step::WinFirst;
  int cooldown_ = 0;
  int lastPanel_ = -1;
  int wins_ = 0;
  int losses_ = 0;
  bool bought_ = false;
  bool skipped_ = false;
  float stuck_ = 0.f;
  float reverse_ = 0.f;
  float lane_ = 0.f;  // m right of the route's centre line the car keeps to, for passing
};

}  // namespace sc::app
