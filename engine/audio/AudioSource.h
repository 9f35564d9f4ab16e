#pragma once
// Plays clips. Play() starts the source's clip from the beginning (restarting it if it was
// playing); PlayOneShot layers a clip over whatever plays, as many as wanted; Stop ends both.
//
// Playback runs in game time scaled by pitch: a clip of length L at pitch p plays for L / p
// seconds of game time, freezes at time scale 0 and while AudioListener::pause is set.
// Sources with ignoreListenerPause (menu sounds) run in unscaled time and ignore both. Each
// start goes to the audio backend; AudioMixer turns the playing sources into samples.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace sc {

namespace detail {
class AudioSystem;
}
class AudioMixer;

class AudioSource : public Behaviour {
  SC_OBJECT(AudioSource, Behaviour)

  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;  // plays the clip each time the source becomes enabled
  bool mute = false;
  // 0: heard at full volume everywhere; 1: attenuated and panned by the listener's position.
  float spatialBlend = 0.0f;
  // Full volume up to minDistance, then minDistance / distance, fading to silence over the
  // last tenth before maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  bool ignoreListenerPause = false;
  // The mixer group it plays through; null: AudioMixerGroup::fallback().
  AudioMixerGroupPtr outputAudioMixerGroup;
  // How much the pitch follows the source's and listener's motion (0: not at all, 1: as sound
  // in air), weighted by spatialBlend.
  float dopplerLevel = 1.0f;

  static void Reflect(Reflector<AudioSource>& r);

  void Play();
  // Needs a clip; volumeScale multiplies the source's volume for this shot.
  void PlayOneShot(AudioClipPtr shot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  // Playing (the clip or a one-shot) and not paused.
  bool isPlaying() const { return (playing_ || !shots_.empty()) && !paused_; }
  bool isPaused() const { return paused_; }
  // Seconds into the clip started by Play.
  float time() const { return static_cast<float>(time_); }
  void time(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::AudioSystem;
  friend class AudioMixer;
  struct Shot {
    AudioClipPtr clip;
    double time = 0.0;
    double mixCursor = 0.0;
    float volumeScale = 1.0f;
  };

  // Game-time advance; false once nothing plays.
  bool Advance(double deltaTime);

  AudioClipPtr playingClip_;  // the clip Play started (the field may change meanwhile)
  std::vector<Shot> shots_;
  double time_ = 0.0;
  double mixCursor_ = 0.0;  // samples into playingClip_, for the mixer
  // The gains the last mix ended on (negative: not mixed yet), so that a moving source or a
  // volume change ramps over a buffer instead of stepping.
  float mixGainL_ = -1.0f;
  float mixGainR_ = -1.0f;
  Vector3 lastPosition_;
  Vector3 velocity_;  // world units per second of game time, smoothed over frames
  bool playing_ = false;
  bool paused_ = false;
  int systemIndex_ = -1;
};

}  // namespace sc
