#pragma once
// A scripted player for --play career and --play freeplay. In the city it plays the robot as
// a person would with the pads: turns the camera towards the nearest thing worth points (a
// fighting boss first, then its minions, then enemies and traffic), walks up to it and fires
// the guns and the laser. Around the levels it taps what a player taps: the boss pop-up's OK,
// the success screen's next, the failure screen's restart, and in the main menu the way back
// into the city (for Freeplay: buying the mode first).
//
// It logs one line per step of the flow, stamped with the game time, so that a run's output
// reads as the story of the playthrough ("CareerAutoplay : t=... success level 0 ...").
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace sc {
class GameObject;
class ScriptedInput;
}  // namespace sc

namespace sc::app {

class CareerAutoplay {
 public:
  explicit CareerAutoplay(bool freeplay);
  ~CareerAutoplay();
  CareerAutoplay(const CareerAutoplay&) = delete;
  CareerAutoplay& operator=(const CareerAutoplay&) = delete;

  void BeforeFrame(int frame);
  void Finish();

  int successScreens() const { return successes_; }
  int bossesBeaten() const { return bosses_; }

 private:
  bool Ready() const;
  bool Tap(const char* name);
  void Menu();
  void City(int frame);
  void Fight(int frame);
  void Say(const std::string& line) const;
  GameObject* PickTarget() const;
  GameObject* NearestEnemy(const Vector3& me) const;

  bool freeplay_;
  std::unique_ptr<ScriptedInput> input_;
  int source_ = 0;
  int cooldown_ = 0;  // frames before the next tap
  int successes_ = 0;
  int bosses_ = 0;
  int lastPanel_ = -1;
  int lastPopUp_ = -1;
  bool bought_ = false;
  bool sawBoss_ = false;
  Ref<GameObject> target_;
  Ref<GameObject> threat_;
  int fleeFrames_ = 0;
};

}  // namespace sc::app
