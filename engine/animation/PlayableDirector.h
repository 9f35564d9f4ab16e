#pragma once
// Plays a TimelineAsset: time runs from 0 to the duration in game time (or unscaled game
// time, for cutscenes shown while the game is paused). Signals fire once when the time
// crosses them, in time order, the first advance after Play including time 0; however large
// the step, each fires once, and while its receiver runs time() reads the signal's own time.
// Camera clips show their camera while the time is inside their span; the activation,
// transform, animation and caption tracks are evaluated from the time after each advance
// (and after a jump), so they land where they belong whatever the step.
//
// While the application is paused (focus lost) a playing director holds still and goes on
// where it was when the application comes back.
//
// At the end: Hold keeps the last frame (the director keeps playing, the camera clips that
// reach the end stay shown) until Stop; None stops (the `stopped` event fires); Loop starts
// over, firing the signals again.
#include <cstdint>
#include <vector>

#include "engine/animation/TimelineAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace sc {

namespace detail {
class AnimationSystem;
}

enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };
enum class PlayState { Paused, Playing };

template <>
struct EnumNames<DirectorWrapMode> {
  static constexpr std::pair<DirectorWrapMode, const char*> values[] = {
      {DirectorWrapMode::Hold, "Hold"},
      {DirectorWrapMode::Loop, "Loop"},
      {DirectorWrapMode::None, "None"}};
};
template <>
struct EnumNames<DirectorUpdateMode> {
  static constexpr std::pair<DirectorUpdateMode, const char*> values[] = {
      {DirectorUpdateMode::GameTime, "GameTime"},
      {DirectorUpdateMode::UnscaledGameTime, "UnscaledGameTime"}};
};

class PlayableDirector : public Behaviour {
  SC_OBJECT(PlayableDirector, Behaviour)

  TimelineAsset playableAsset;
  bool playOnAwake = false;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

  Event<> played;
  Event<> paused;
  // Stop() was called or a None-extrapolated timeline reached its end.
  Event<> stopped;

  static void Reflect(Reflector<PlayableDirector>& r);

  // From the start when stopped; resumes when paused; nothing when already playing.
  void Play();
  void Pause();
  void Resume();
  // Ends playback: camera clips hide, time goes back to 0, `stopped` fires (also when the
  // director was paused, not when it was already stopped).
  void Stop();

  double time() const { return time_; }
  // Jumps without firing the signals in between; camera clips follow at the next advance.
  void time(double value);
  double duration() const { return playableAsset.duration; }
  PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
  // True between Play and Stop, paused or not.
  bool active() const { return active_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pausedByApp) override;

 private:
  friend class detail::AnimationSystem;
  struct Shown {
    Ref<Behaviour> camera;
    bool wasEnabled = false;
  };

  void Advance(float deltaTime);
  // False when the director was destroyed, stopped or restarted by a signal's receiver.
  bool FireSignals(double from, double to, bool inclusive, uint32_t serial);
  void UpdateCameras();
  // Cameras, then every track, at time_.
  // `lastFrame`: the end of a pass, where spans reaching the end still count.
  void Evaluate(bool lastFrame = false);
  void EvaluateActivation(bool holdingEnd);
  void EvaluateTransforms();
  void EvaluateAnimation();
  void EvaluateCaptions();
  void BeginTracks();
  void EndTracks();
  void HideAllCameras();
  void Show(Behaviour& camera);
  void Hide(size_t shownIndex);

  struct Saved {
    Ref<GameObject> target;
    bool wasActive = false;
    PostPlayback post = PostPlayback::LeaveAsIs;
  };
  struct Applied {
    int clip = -1;
    bool live = false;
  };

  std::vector<Shown> shown_;
  std::vector<Saved> savedActive_;
  std::vector<Applied> appliedAnimation_;
  std::vector<int> shownCaption_;
  double time_ = 0.0;
  uint32_t serial_ = 0;
  int systemIndex_ = -1;
  bool active_ = false;
  bool playing_ = false;
  bool justStarted_ = false;
  bool pausedByApp_ = false;
};

}  // namespace sc
