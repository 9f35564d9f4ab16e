#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sc {

AudioMixer::Spatial AudioMixer::SpatialOf(const AudioSource& s, const Transform* lt,
                                          Vector3 sourceVelocity, Vector3 listenerVelocity) {
  Spatial g;
  const float blend = std::clamp(std::isfinite(s.spatialBlend) ? s.spatialBlend : 0.0f, 0.0f, 1.0f);
  if (!lt || blend <= 0.0f) return g;
  const Vector3 to = s.transform()->position() - lt->position();
  const float d = to.magnitude();
  const float minD = std::max(s.minDistance, 1e-3f);
  const float maxD = std::max(s.maxDistance, minD);
  float att = d <= minD ? 1.0f : minD / d;
  const float fadeFrom = maxD - 0.1f * (maxD - minD);
  if (d >= maxD)
    att = 0.0f;
  else if (d > fadeFrom)
    att *= (maxD - d) / (maxD - fadeFrom);
  const Vector3 dir = d > 1e-4f ? to / d : Vector3::zero();
  const float pan = std::clamp(Vector3::Dot(lt->right(), dir), -1.0f, 1.0f) * blend;
  g.gain = 1.0f + (att - 1.0f) * blend;
  g.left = g.gain * (1.0f - std::max(pan, 0.0f));
  g.right = g.gain * (1.0f + std::min(pan, 0.0f));
  const float level = std::max(s.dopplerLevel, 0.0f) * blend;
  if (level > 0.0f && d > 1e-4f) {
    // Speeds along the line from the source to the listener: positive when closing in.
    const float c = kSpeedOfSound;
    const float vs = std::clamp(Vector3::Dot(sourceVelocity, -dir), -0.5f * c, 0.5f * c);
    const float vl = std::clamp(Vector3::Dot(listenerVelocity, dir), -0.5f * c, 0.5f * c);
    const float shift = (c + vl) / (c - vs);
    g.doppler = std::clamp(1.0f + (shift - 1.0f) * level, 0.5f, 2.0f);
  }
  return g;
}

namespace {

// Adds one voice, its gains ramping from (fromL, fromR) to (toL, toR) over the buffer; returns
// false once its cursor ran past the end of a non-looping clip.
bool MixVoice(float* out, int frames, int channels, const AudioClip& clip, double& cursor,
              double rate, bool loop, float fromL, float fromR, float toL, float toR) {
  const int n = clip.samples();
  if (n == 0) return false;
  const float stepL = (toL - fromL) / frames;
  const float stepR = (toR - fromR) / frames;
  for (int f = 0; f < frames; ++f) {
    if (cursor >= n) {
      if (!loop) return false;
      cursor = std::fmod(cursor, static_cast<double>(n));
    }
    const int i = static_cast<int>(cursor);
    const float frac = static_cast<float>(cursor - i);
    const int next = i + 1 < n ? i + 1 : (loop ? 0 : i);
    const float v = clip.GetSample(i) * (1.0f - frac) + clip.GetSample(next) * frac;
    // The last frame reaches the target, so a one-frame buffer plays at the new gain.
    const float gl = fromL + stepL * static_cast<float>(f + 1);
    const float gr = fromR + stepR * static_cast<float>(f + 1);
    if (channels == 1) {
      out[f] += v * 0.5f * (gl + gr);
    } else {
      out[f * channels] += v * gl;
      out[f * channels + 1] += v * gr;
    }
    cursor += rate;
  }
  return true;
}

// A voice heard at no gain (too far away, a muted group) keeps its place in the clip without
// the per-sample work.
void SkipVoice(int frames, const AudioClip& clip, double& cursor, double rate, bool loop) {
  const int n = clip.samples();
  if (n == 0) return;
  cursor += rate * frames;
  if (cursor >= n && loop) cursor = std::fmod(cursor, static_cast<double>(n));
}

// Peak limiter: the gain drops at once to keep a frame within -1..1 and recovers over about
// 80 ms.
void Limit(float* out, int frames, int channels, int sampleRate, float& gain) {
  const float release = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(sampleRate)));
  for (int f = 0; f < frames; ++f) {
    float* frame = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) {
      if (!std::isfinite(frame[c])) frame[c] = 0.0f;
      peak = std::max(peak, std::fabs(frame[c]));
    }
    const float want = peak > 1.0f ? 1.0f / peak : 1.0f;
    gain = want < gain ? want : gain + (want - gain) * release;
    for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain, -1.0f, 1.0f);
  }
}

}  // namespace

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  if (sampleRate <= 0) return;
  detail::AudioSystem& system = detail::AudioSystem::Get();
  // A source's clock stands still at time scale 0 (see AudioSource); so does what it sounds.
  const bool listenerPaused = AudioListener::pause() || Time::timeScale() <= 0.0f;
  const float master = AudioListener::volume();
  const AudioListener* listener = AudioListener::active();
  const Transform* lt = listener ? listener->transform() : nullptr;
  const Vector3 listenerVelocity = system.listenerVelocity();
  const AudioMixerGroup* fallback = AudioMixerGroup::fallback().get();
  for (AudioSource* s : system.playing()) {
    if (s->paused_ || s->mute || (listenerPaused && !s->ignoreListenerPause)) continue;
    const AudioMixerGroup* group =
        s->outputAudioMixerGroup ? s->outputAudioMixerGroup.get() : fallback;
    const Spatial g = SpatialOf(*s, lt, s->velocity_, listenerVelocity);
    const float vol = s->volume * master * (group ? group->effectiveVolume() : 1.0f);
    const float toL = vol * g.left, toR = vol * g.right;
    // A voice mixed for the first time starts at its gains; later buffers ramp from the last.
    const float fromL = s->mixGainL_ < 0.0f ? toL : s->mixGainL_;
    const float fromR = s->mixGainR_ < 0.0f ? toR : s->mixGainR_;
    s->mixGainL_ = toL;
    s->mixGainR_ = toR;
    const double pitch = std::max(s->pitch, 0.0f) * g.doppler;
    if (fromL == 0.0f && fromR == 0.0f && toL == 0.0f && toR == 0.0f) {
      if (s->playing_ && s->playingClip_) {
        const AudioClip& c = *s->playingClip_;
        SkipVoice(frames, c, s->mixCursor_, pitch * c.frequency() / sampleRate, s->loop);
      }
      for (auto& shot : s->shots_)
        SkipVoice(frames, *shot.clip, shot.mixCursor, pitch * shot.clip->frequency() / sampleRate,
                  false);
      continue;
    }
    if (s->playing_ && s->playingClip_) {
      const AudioClip& c = *s->playingClip_;
      MixVoice(out, frames, channels, c, s->mixCursor_, pitch * c.frequency() / sampleRate, s->loop,
               fromL, fromR, toL, toR);
    }
    for (auto& shot : s->shots_) {
      const AudioClip& c = *shot.clip;
      const float k = shot.volumeScale;
      MixVoice(out, frames, channels, c, shot.mixCursor, pitch * c.frequency() / sampleRate, false,
               fromL * k, fromR * k, toL * k, toR * k);
    }
  }
  Limit(out, frames, channels, sampleRate, system.limiterGain);
}

}  // namespace sc
