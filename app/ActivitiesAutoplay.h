#pragma once
// A scripted player for --play activities, in the gameplay scene on a fresh save: it walks the
// robot from spot to spot along the city's walkways (the camera steered the way the other
// scripted players steer it) and, in turn,
//   - takes a flying chair, climbs, flies a little, lands and leaves it by a shape button;
//   - takes a blade chair, drives it into something it can cut and leaves it by a shape button;
//   - starts the rescue mission at its spot (the use button and its video) and plays it to
//     its end, back in the city with the robot, the population and the spots;
//   - takes the football game at the pitch, shoots twice and leaves by the Leave button.
// When the robot is destroyed on the way (the level is lost), it restarts the level and goes
// on with the visit it was on.
// Each visit logs "activities: <name> entered" and "activities: <name> left"; the run ends with
// "activities: N of 4 entered and left" (naming each that failed and why), after checking that
// no chair, rescue, football object or cut piece is left and that the robot still walks.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace sc {
class GameObject;
class Player;
class ScriptedInput;
class Transform;
}  // namespace sc

namespace sc::app {

class ActivitiesAutoplay {
 public:
  ActivitiesAutoplay();
  ~ActivitiesAutoplay();
  ActivitiesAutoplay(const ActivitiesAutoplay&) = delete;
  ActivitiesAutoplay& operator=(const ActivitiesAutoplay&) = delete;

  void BeforeFrame(int frame);
  // Lets go of everything and, when the round is not complete, says what was not reached.
  void Finish();

  // Activities entered and left so far.
  int completed() const { return completed_; }
  bool done() const { return stage_ == Stage::Done; }

 private:
  // In the order of the visits: the spots nearest the robot's spawn first, so that a robot
  // destroyed on the way (the level starts again) has the least to walk again.
  enum class Activity { FlyingChair, BladeChair, Rescue, Football, Count };
  // The steps of one visit; each activity uses the ones it needs, in order.
  enum class Stage {
    Travel,    // walking to the activity's spot
    Offer,     // on the spot: the activity's own button
    Video,     // the video offer's watch button, then the video
    Entering,  // waiting for the activity to take over
    Play,      // the activity's own play (its sub-steps in playStep_)
    Leaving,   // waiting until the activity has gone and the city is back
    Check,     // the end of the round: what is left behind, whether the robot walks
    Done
  };

  static const char* Name(Activity a);
  void Say(const std::string& line) const;
  void Fail(const std::string& why);
  void NextActivity();
  void Release();

  // Taps the active UI object of that name (the pads repeat names; the shown one counts).
  bool Tap(const char* name);
  GameObject* Shown(const char* name) const;

  Transform* SpotOf(Activity a) const;
  void Travel();
  // Puts the holding finger on the shown button of that name (the flyer's climb, descend).
  bool HoldButton(const char* name);
  // One frame of walking toward `target`; true once within `within` metres of it.
  bool WalkTo(const Vector3& target, float within);
  void Steer(const Vector3& toward, float speed);
  // After the robot's death: the level restarted and the visit begun again. True while busy.
  bool Recover();

  void Offer();
  void Video();
  void Entering();
  void Play();
  void Leaving();
  void Check();
  void PlayFootball();
  void PlayRescue();
  void PlayBladeChair();
  void PlayFlyingChair();

  std::unique_ptr<ScriptedInput> input_;
  int source_ = 0;
  Activity activity_ = Activity::FlyingChair;
  Stage stage_ = Stage::Travel;
  int playStep_ = 0;
  // Frames to wait before the next step.
  int wait_ = 0;
  // Frames spent in the current stage, and in the whole visit.
  int stageFrames_ = 0;
  int visitFrames_ = 0;
  int frame_ = 0;
  int completed_ = 0;
  int attempts_ = 0;
  std::vector<std::string> failures_;
  bool reported_ = false;

  // Walking: the planned corners, the next one, and the progress watch.
  std::vector<Vector3> route_;
  size_t corner_ = 0;
  Vector3 routeTarget_;
  int replanAt_ = 0;
  int progressAt_ = 0;
  float progressDistance_ = 0.f;
  int sidestep_ = 0;
  int sidestepSign_ = 1;
  int stuck_ = 0;
  // Out of breath: walking until the stamina is back.
  bool resting_ = false;
  bool walking_ = false;

  // The activity's own state.
  int shots_ = 0;
  int cuts_ = 0;
  int rescuesWon_ = 0;
  Vector2 from_;
  Vector3 mark_;
  float groundY_ = 0.f;
  float peakY_ = 0.f;
  Ref<GameObject> target_;
  Ref<GameObject> ride_;
  bool failSeen_ = false;
  int restarts_ = 0;
};

}  // namespace sc::app
