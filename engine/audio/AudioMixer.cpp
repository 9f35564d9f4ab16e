#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace sc {

namespace {

struct Gains {
  float left = 1.0f;
  float right = 1.0f;
};

// Inverse-distance attenuation between min and max distance, and a linear pan from the
// listener's right axis, both weighted by spatialBlend.
Gains SpatialGains(const AudioSource& s) {
  Gains g;
  const AudioListener* listener = AudioListener::active();
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (!listener || blend <= 0.0f) return g;
  const Transform* lt = listener->transform();
  const Vector3 to = s.transform()->position() - lt->position();
  const float d = to.magnitude();
  const float minD = std::max(s.minDistance, 1e-3f);
  float att = d <= minD ? 1.0f : minD / d;
  if (d > s.maxDistance) att = 0.0f;
  float pan = d > 1e-4f ? Vector3::Dot(lt->right(), to / d) : 0.0f;
  const float gain = 1.0f + (att - 1.0f) * blend;
  pan *= blend;
  g.left = gain * (1.0f - std::max(pan, 0.0f));
  g.right = gain * (1.0f + std::min(pan, 0.0f));
  return g;
}

// Adds one voice; returns false once its cursor ran past the end of a non-looping clip.
bool MixVoice(float* out, int frames, int channels, const AudioClip& clip, double& cursor,
              double rate, bool loop, float gainL, float gainR) {
  const int n = clip.samples();
  if (n == 0) return false;
  for (int f = 0; f < frames; ++f) {
    if (cursor >= n) {
      if (!loop) return false;
      cursor = std::fmod(cursor, static_cast<double>(n));
    }
    const int i = static_cast<int>(cursor);
    const float frac = static_cast<float>(cursor - i);
    const int next = i + 1 < n ? i + 1 : (loop ? 0 : i);
    const float v = clip.GetSample(i) * (1.0f - frac) + clip.GetSample(next) * frac;
    if (channels == 1) {
      out[f] += v * 0.5f * (gainL + gainR);
    } else {
      out[f * channels] += v * gainL;
      out[f * channels + 1] += v * gainR;
    }
    cursor += rate;
  }
  return true;
}

}  // namespace

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  if (sampleRate <= 0) return;
  const bool listenerPaused = AudioListener::pause();
  const float master = AudioListener::volume();
  for (AudioSource* s : detail::AudioSystem::Get().playing()) {
    if (s->paused_ || s->mute || (listenerPaused && !s->ignoreListenerPause)) continue;
    const Gains g = SpatialGains(*s);
    const float vol = s->volume * master;
    const double pitch = std::max(s->pitch, 0.0f);
    if (s->playing_ && s->playingClip_) {
      const AudioClip& c = *s->playingClip_;
      MixVoice(out, frames, channels, c, s->mixCursor_, pitch * c.frequency() / sampleRate, s->loop,
               vol * g.left, vol * g.right);
    }
    for (auto& shot : s->shots_) {
      const AudioClip& c = *shot.clip;
      const float v = vol * shot.volumeScale;
      MixVoice(out, frames, channels, c, shot.mixCursor, pitch * c.frequency() / sampleRate, false,
               v * g.left, v * g.right);
    }
  }
  for (size_t i = 0, n = static_cast<size_t>(frames) * static_cast<size_t>(channels); i < n; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sc
