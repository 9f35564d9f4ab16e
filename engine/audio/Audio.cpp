// AudioClip, the backends, AudioListener and the playback pass.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sc {

// ---- AudioClip ----

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
  // The clip owns the samples; a frequency below 1 is raised to 1, so dividing by it is always
  // possible.
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->frequency_ = std::max(frequency, 1);
  c->sampleCount_ = static_cast<int>(samples.size());
  c->data_ = std::move(samples);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds,
                                             Generator generator, int frequency) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->frequency_ = std::max(frequency, 1);
  // Rounds to the nearest whole sample: 0.0001 s at 44100 Hz is 4.41, giving 4. A negative length
  // gives an empty clip.
  c->sampleCount_ = static_cast<int>(std::max(lengthSeconds, 0.0f) * c->frequency_ + 0.5f);
  c->generator_ = std::move(generator);
  if (!c->generator_) Log::Error("AudioClip '" + c->name_ + "': no generator; it plays silence");
  return c;
}

// Out-of-range indices read as silence, so callers may run past either end. Generated clips
// compute each sample on demand; one created without a generator has a length but no data and
// returns 0.
float AudioClip::GetSample(int index) const {
  if (index < 0 || index >= sampleCount_) return 0.0f;
  if (generator_) return generator_(index, frequency_);
  return data_.empty() ? 0.0f : data_[static_cast<size_t>(index)];
}

// ---- AudioMixerGroup ----

namespace {
std::shared_ptr<AudioMixerGroup>& FallbackGroup() {
  static auto* group = new std::shared_ptr<AudioMixerGroup>();
  return *group;
}
}  // namespace

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
  std::shared_ptr<AudioMixerGroup> g(new AudioMixerGroup());
  g->name_ = std::move(name);
  g->parent_ = std::move(parent);
  return g;
}

void AudioMixerGroup::volume(float value) {
  // NaN must be caught here: its comparisons are all false, so std::clamp would let it through and
  // it would spread into every product in effectiveVolume.
  if (std::isnan(value)) {
    Log::Warning("AudioMixerGroup '" + name_ + "': volume is not a number; kept");
    return;
  }
  volume_ = std::clamp(value, 0.0f, 1.0f);
}

// Multiplies volumes from this group up to the topmost parent: 0.5 under a parent at 0.5 gives
// 0.25. A mute anywhere on the way silences the result.
float AudioMixerGroup::effectiveVolume() const {
  float v = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
    if (g->mute_) return 0.0f;
    v *= g->volume_;
  }
  return v;
}

const std::shared_ptr<AudioMixerGroup>& AudioMixerGroup::fallback() { return FallbackGroup(); }
void AudioMixerGroup::fallback(std::shared_ptr<AudioMixerGroup> group) {
  detail::AudioSystem::Get();  // registered, so that an engine reset clears the choice
  FallbackGroup() = std::move(group);
}

// ---- backends ----

void HeadlessAudioBackend::OnPlay(const AudioSource& source, const AudioClip& clip, float pitch,
                                  float volume, bool loop, bool oneShot) {
  // Push may hand back a recycled record that still holds an older play, so the fields are
  // overwritten here. Both clocks are stored because game time and real time can drift apart.
  AudioPlayRecord& r = plays_.Push(capacity_);
  r.gameTime = Time::timeAsDouble();
  r.realTime = Time::realtimeSinceStartupAsDouble();
  r.clip = clip.name();
  r.source = source.name();
  r.sourceId = source.id();
  r.pitch = pitch;
  r.volume = volume;
  r.loop = loop;
  r.oneShot = oneShot;
  r.muted = source.mute;
  ++totalPlays_;
  // Looking up first avoids building a map node for a clip already counted. These counts are
  // separate from the ring and keep growing after old records are overwritten.
  auto it = counts_.find(r.clip);
  if (it == counts_.end()) it = counts_.emplace(r.clip, 0).first;
  ++it->second;
}

void HeadlessAudioBackend::OnStop(const AudioSource&) { ++stops_; }

void HeadlessAudioBackend::capacity(size_t value) {
  capacity_ = std::max<size_t>(value, 1);
  plays_.Trim(capacity_);
}

// Resizes the ring and lays its records out from index 0, oldest first. When shrinking, the newest
// records survive. An empty ring is fine: keep is then 0 and the modulo below is never reached.
void AudioPlayLog::Reserve(size_t capacity) {
  capacity = std::max<size_t>(capacity, 1);
  if (capacity == ring_.size()) return;
  const size_t keep = std::min(count_, capacity);
  std::vector<AudioPlayRecord> ring(capacity);
  // With size 4, start_ 2, count_ 4 and a new capacity of 2, keep is 2 and slots 0 and 1 are
  // copied, the two newest.
  for (size_t i = 0; i < keep; ++i)
    ring[i] = std::move(ring_[(start_ + count_ - keep + i) % ring_.size()]);
  // Room for names is set aside up front so that recording a play with a short name need not
  // allocate.
  for (AudioPlayRecord& r : ring) {
    r.clip.reserve(kNameRoom);
    r.source.reserve(kNameRoom);
  }
  ring_ = std::move(ring);
  start_ = 0;
  count_ = keep;
}

// Returns the slot for the newest record. The reference is good until the next resize, and the
// caller fills in the contents.
AudioPlayRecord& AudioPlayLog::Push(size_t capacity) {
  if (capacity != ring_.size()) Reserve(capacity);
  if (count_ < ring_.size()) return ring_[(start_ + count_++) % ring_.size()];
  // Full: the oldest record becomes the newest.
  AudioPlayRecord& r = ring_[start_];
  start_ = (start_ + 1) % ring_.size();
  return r;
}

void AudioPlayLog::Trim(size_t capacity) { Reserve(capacity); }

int64_t HeadlessAudioBackend::CountOf(std::string_view clipName) const {
  auto it = counts_.find(clipName);
  return it == counts_.end() ? 0 : it->second;
}

// Resets the records, per-clip counts and totals together so they keep agreeing; the capacity
// stays as set.
void HeadlessAudioBackend::Clear() {
  plays_.clear();
  counts_.clear();
  totalPlays_ = 0;
  stops_ = 0;
}

namespace {
AudioBackend* g_backend = nullptr;
float g_listenerVolume = 1.0f;
bool g_listenerPause = false;
// Enabled listeners in the order they were enabled. The first is the active one, and when it is
// disabled the next takes over.
std::vector<AudioListener*>& Listeners() {
  static auto* list = new std::vector<AudioListener*>();
  return *list;
}
}  // namespace

HeadlessAudioBackend& Audio::headless() {
  static auto* recorder = new HeadlessAudioBackend();
  return *recorder;
}
AudioBackend& Audio::backend() { return g_backend ? *g_backend : headless(); }
// Stored as a plain pointer, so the backend must outlive its use here. Null switches back to the
// headless recorder.
void Audio::SetBackend(AudioBackend* backend) { g_backend = backend; }

// ---- AudioListener ----

float AudioListener::volume() { return g_listenerVolume; }
void AudioListener::volume(float value) { g_listenerVolume = std::clamp(value, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_listenerPause; }
void AudioListener::pause(bool paused) { g_listenerPause = paused; }
AudioListener* AudioListener::active() {
  return Listeners().empty() ? nullptr : Listeners().front();
}
void AudioListener::OnEnable() {
  if (!Listeners().empty())
    Log::Warning("AudioListener on '" + name() + "': another listener is already enabled");
  Listeners().push_back(this);
}
void AudioListener::OnDisable() { std::erase(Listeners(), this); }

// ---- the playback pass ----

namespace detail {

AudioSystem& AudioSystem::Get() {
  // The initializer runs once, so the system is registered with the engine a single time, on first
  // use.
  static AudioSystem* system = [] {
    auto* s = new AudioSystem();  // lives as long as the engine's system list
    Engine::AddSystem(s);
    return s;
  }();
  return *system;
}

// systemIndex_ is the source's slot in playing_, or -1 when it is not listed, which makes a
// repeated Add harmless and lets Remove work without a search.
void AudioSystem::Add(AudioSource& s) {
  if (s.systemIndex_ >= 0) return;
  s.systemIndex_ = static_cast<int>(playing_.size());
  playing_.push_back(&s);
  // Starting from the current position keeps movement made while the source was not listed out of
  // the velocity estimate.
  s.lastPosition_ = s.transform()->position();
  s.velocity_ = Vector3::zero();
  s.mixGainL_ = s.mixGainR_ = -1.0f;
}

void AudioSystem::Remove(AudioSource& s) {
  if (s.systemIndex_ < 0) return;
  const size_t i = static_cast<size_t>(s.systemIndex_);
  // Fills the gap with the last source, so removal takes constant time but changes the order. If s
  // is itself the last, it is given its own index again, which is why systemIndex_ becomes -1 only
  // at the end.
  playing_[i] = playing_.back();
  playing_[i]->systemIndex_ = static_cast<int>(i);
  playing_.pop_back();
  s.systemIndex_ = -1;
}

namespace {

// Frame-to-frame motion, smoothed over about 0.15 s: bodies move in physics steps that do not
// line up with frames, and a raw estimate would make the doppler shift warble. A jump faster
// than half the speed of sound is a teleport (a respawn, a camera cut), not motion, and is
// left out.
void TrackVelocity(Vector3& velocity, const Vector3& from, const Vector3& to, float dt) {
  // Avoids dividing by a zero or tiny step, as when game time is stopped.
  if (dt <= 1e-6f) return;
  const Vector3 raw = (to - from) / dt;
  // At dt 0.02 s this rejects moves longer than 3.43 units; the previous velocity is kept.
  if (raw.sqrMagnitude() > 171.5f * 171.5f) return;
  // A 0.03 s frame moves the estimate 20% of the way to the raw value; frames of 0.15 s or more
  // take it whole.
  velocity = velocity + (raw - velocity) * std::min(1.0f, dt / 0.15f);
}

}  // namespace

void AudioSystem::BeginFrame() {
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  const bool listenerPaused = AudioListener::pause();
  // Motion over the frame that just ended; a frame of no game time keeps the last estimate.
  const float dt = static_cast<float>(scaled);
  if (const AudioListener* l = AudioListener::active()) {
    const Vector3 p = l->transform()->position();
    // A different listener starts at rest, since the distance between two listeners is not motion.
    if (listenerSeen_ != l) {
      listenerVelocity_ = Vector3::zero();
      listenerSeen_ = l;
    } else {
      TrackVelocity(listenerVelocity_, listenerLast_, p, dt);
    }
    listenerLast_ = p;
  } else {
    listenerSeen_ = nullptr;
    listenerVelocity_ = Vector3::zero();
  }
  for (size_t i = 0; i < playing_.size();) {
    AudioSource* s = playing_[i];
    const Vector3 p = s->transform()->position();
    TrackVelocity(s->velocity_, s->lastPosition_, p, dt);
    s->lastPosition_ = p;
    bool frozen = !s->ignoreListenerPause && listenerPaused;
    // A frozen source stays listed without Advance being called, so its playback holds. Sources
    // that ignore the listener's pause advance in unscaled time, the others in game time. Advance
    // returning false ends the source's place in the list.
    if (frozen || s->Advance(s->ignoreListenerPause ? unscaled : scaled)) {
      ++i;
    } else {
      Remove(*s);  // swaps another source into slot i
    }
  }
}

// Forgetting the last listener makes the next frame treat whichever is active as new, with zero
// velocity.
void AudioSystem::OnEngineReset() {
  limiterGain = 1.0f;
  listenerSeen_ = nullptr;
  listenerVelocity_ = Vector3::zero();
  AudioMixerGroup::fallback(nullptr);
}

}  // namespace detail

}  // namespace sc
