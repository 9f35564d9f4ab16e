/*
 * Keeps a source's playback state: one main clip plus layered one-shots, each with a game-time
 * clock and a separate mixer cursor. Play and PlayOneShot set up that state, register the source
 * with the AudioSystem, then tell the backend. Advance moves only the clocks and decides when a
 * sound has ended; Stop clears everything and unregisters.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sc {

void AudioSource::Reflect(Reflector<AudioSource>& r) {
  using A = AudioSource;
  r.Field("clip", &A::clip)
      .Field("volume", &A::volume)
      .Field("pitch", &A::pitch)
      .Field("loop", &A::loop)
      .Field("playOnAwake", &A::playOnAwake)
      .Field("mute", &A::mute)
      .Field("spatialBlend", &A::spatialBlend)
      .Field("minDistance", &A::minDistance)
      .Field("maxDistance", &A::maxDistance)
      .Field("ignoreListenerPause", &A::ignoreListenerPause)
      .Field("outputAudioMixerGroup", &A::outputAudioMixerGroup)
      .Field("dopplerLevel", &A::dopplerLevel)
      .Method("Play", &A::Play)
      .Method("Stop", &A::Stop)
      .Method("Pause", &A::Pause)
      .Method("UnPause", &A::UnPause);
}

void AudioSource::OnEnable() {
  // Without the clip test, a source that has none would log Play's warning whenever it is enabled.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource on '" + name() + "': Play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + name() + "': cannot play a disabled audio source");
    return;
  }
  playingClip_ = clip;
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  mixCursor_ = 0.0;
  detail::AudioSystem::Get().Add(*this);
  Audio::backend().OnPlay(*this, *playingClip_, pitch, volume, loop, false);
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
  if (!shot) {
    Log::Warning("AudioSource on '" + name() + "': PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + name() + "': cannot play a disabled audio source");
    return;
  }
  // Lifts the pause for the whole source, so a main clip paused earlier resumes along with the
  // shot.
  paused_ = false;
  // Taken before the move; it stays valid because the entry in shots_ then owns the clip.
  const AudioClip& c = *shot;
  shots_.push_back({std::move(shot), 0.0, 0.0, volumeScale});
  detail::AudioSystem::Get().Add(*this);
  Audio::backend().OnPlay(*this, c, pitch, volume * volumeScale, false, true);
}

void AudioSource::Stop() {
  // Read before the state is cleared, so stopping a silent source reports nothing.
  const bool had = playing_ || !shots_.empty();
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
  mixCursor_ = 0.0;
  shots_.clear();
  playingClip_.reset();
  detail::AudioSystem::Get().Remove(*this);
  if (had) Audio::backend().OnStop(*this);
}

void AudioSource::Pause() {
  if (playing_ || !shots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

// Play starts again from 0, so a position set before it is lost.
void AudioSource::time(float seconds) {
  const AudioClip* c = playingClip_ ? playingClip_.get() : clip.get();
  const double len = c ? c->lengthSeconds() : 0.0;
  time_ = std::clamp(static_cast<double>(seconds), 0.0, len);
  if (c) mixCursor_ = time_ * c->frequency();
}

bool AudioSource::Advance(double deltaTime) {
  // False means nothing is left to play, so a paused source must answer true.
  if (paused_) return true;
  const double step = deltaTime * std::max(pitch, 0.0f);
  if (playing_) {
    const double len = playingClip_->lengthSeconds();
    time_ += step;
    if (time_ >= len) {
      // fmod keeps the overshoot: at 1.9 in a 2 s clip, a step of 0.3 lands on 0.2. A zero-length
      // clip ends even when looping.
      if (loop && len > 0.0) {
        time_ = std::fmod(time_, len);
      } else {
        playing_ = false;
        time_ = 0.0;
      }
    }
  }
  for (size_t i = 0; i < shots_.size();) {
    shots_[i].time += step;
    if (shots_[i].time >= shots_[i].clip->lengthSeconds())
      shots_.erase(shots_.begin() + static_cast<long>(i));
    else
      ++i;
  }
  return playing_ || !shots_.empty();
}

}  // namespace sc
