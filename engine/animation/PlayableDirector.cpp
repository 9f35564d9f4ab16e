/*
 * Runs a clock over a timeline asset and turns its time into effects on other objects. Signals
 * fire as Advance moves the time across them, while cameras, object activity, transforms, animator
 * states and captions are worked out by Evaluate from the current time, so a seek can redo them.
 * Play opens a run (active_) and saves what Stop later puts back; Pause clears just playing_ and
 * keeps the run. Callbacks may stop, restart or destroy the director, so serial_ changes whenever
 * a run begins or is stopped, and code that calls out compares it afterwards.
 */
#include "engine/animation/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/detail/AnimationSystem.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sc {

namespace {

void Deliver(const TimelineSignal& s, const PlayableDirector& director) {
  GameObject* target = s.target.get();
  if (!target) {
    Log::Warning("PlayableDirector on '" + director.name() + "': signal " + s.method +
                 " has no target");
    return;
  }
  target->SendMessage(s.method, s.message(), true);
}

// Looked up by name on the camera's type; a behaviour without such a method is merely enabled and
// disabled.
const char* kShowMethod = "ShowByTimeline";

}  // namespace

void PlayableDirector::Reflect(Reflector<PlayableDirector>& r) {
  r.Field("playableAsset", &PlayableDirector::playableAsset)
      .Field("playOnAwake", &PlayableDirector::playOnAwake)
      .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
      .Field("timeUpdateMode", &PlayableDirector::timeUpdateMode)
      .Field("played", &PlayableDirector::played)
      .Field("paused", &PlayableDirector::paused)
      .Field("stopped", &PlayableDirector::stopped)
      .Method("Play", &PlayableDirector::Play)
      .Method("Pause", &PlayableDirector::Pause)
      .Method("Resume", &PlayableDirector::Resume)
      .Method("Stop", &PlayableDirector::Stop);
}

// If the director is not yet active and enabled at this point, Play just opens the run, and
// OnEnable registers and evaluates it.
void PlayableDirector::Awake() {
  if (playOnAwake) Play();
}

// A run survives being disabled: active_, playing_ and time_ are kept, and evaluating here brings
// back the cameras that OnDisable hid.
void PlayableDirector::OnEnable() {
  if (active_) {
    detail::AnimationSystem::Get().AddDirector(*this);
    Evaluate();
  }
}

void PlayableDirector::OnDisable() {
  detail::AnimationSystem::Get().RemoveDirector(*this);
  HideAllCameras();
}

// Drops the saved activity without applying it; the post-playback choices are carried out by Stop.
void PlayableDirector::OnDestroy() {
  HideAllCameras();
  savedActive_.clear();
}

void PlayableDirector::OnApplicationPause(bool pausedByApp) {
  if (pausedByApp) {
    if (!playing_) return;
    // Set only when playback was running, so a director the game paused itself stays paused when
    // the application returns. It is set before Pause because a paused listener may call Play,
    // which clears it.
    pausedByApp_ = true;
    Pause();
  } else if (pausedByApp_) {
    pausedByApp_ = false;
    Resume();
  }
}

// Starts a new run at 0, or continues a paused one with its time, saved activity and serial
// unchanged. While already playing it does nothing and does not raise played.
void PlayableDirector::Play() {
  if (playing_) return;
  if (!active_) {
    active_ = true;
    time_ = 0.0;
    justStarted_ = true;
    ++serial_;
    BeginTracks();
  }
  playing_ = true;
  pausedByApp_ = false;
  if (isActiveAndEnabled()) {
    detail::AnimationSystem::Get().AddDirector(*this);
    Evaluate();
  }
  played.Invoke();
}

// The director stays registered; Advance returns early while playing_ is false. A signal receiver
// that pauses leaves time_ at that signal: pausing at 2.0 in a step from 1.9 to 2.3 lets a signal
// at 2.1 fire after resuming.
void PlayableDirector::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused.Invoke();
}

// Unlike Play, does nothing when no run is open.
void PlayableDirector::Resume() {
  if (active_) Play();
}

void PlayableDirector::Stop() {
  if (!active_) return;
  // The flags and serial change before cameras and tracks are undone, because that work calls into
  // other objects: a nested Stop then returns at once, and an Advance further up the stack sees
  // that its run is over.
  active_ = false;
  playing_ = false;
  justStarted_ = false;
  pausedByApp_ = false;
  time_ = 0.0;
  ++serial_;
  HideAllCameras();
  EndTracks();
  detail::AnimationSystem::Get().RemoveDirector(*this);
  stopped.Invoke();
}

// A seek fires no signals: going from 1 to 4 skips one at 2, and clearing justStarted_ keeps one
// at exactly 4 from firing on the next step. The pose updates at once, even while paused. The
// inner max keeps the upper bound from falling below 0, as std::clamp requires.
void PlayableDirector::time(double value) {
  time_ = std::clamp(value, 0.0, std::max(0.0, duration()));
  justStarted_ = false;
  if (active_ && isActiveAndEnabled()) Evaluate();
}

// Fires signals in (from, to], or [from, to] when inclusive. False means the director was
// destroyed, stopped, restarted or paused by a receiver, and the caller must leave time_ alone.
bool PlayableDirector::FireSignals(double from, double to, bool inclusive, uint32_t serial) {
  if (playableAsset.signals.empty()) return true;
  // Signals may be authored in any order; they fire in time order (ties: authored order).
  std::vector<const TimelineSignal*> due;
  for (const auto& s : playableAsset.signals)
    if (s.time <= to && (s.time > from || (inclusive && s.time == from))) due.push_back(&s);
  if (due.empty()) return true;
  std::stable_sort(due.begin(), due.end(), [](const TimelineSignal* a, const TimelineSignal* b) {
    return a->time < b->time;
  });
  // Copies: a receiver may edit the asset.
  std::vector<TimelineSignal> calls;
  for (const auto* s : due) calls.push_back(*s);
  Ref<PlayableDirector> self(this);
  for (const auto& s : calls) {
    // Receivers that read the time see the signal's own time, not the end of the step.
    time_ = s.time;
    Deliver(s, *this);
    // self is tested first, since the members cannot be read once the director is gone.
    if (!self || serial_ != serial || !playing_) return false;
  }
  return true;
}

void PlayableDirector::Advance(float deltaTime) {
  if (!playing_) return;
  Ref<PlayableDirector> self(this);
  const uint32_t serial = serial_;
  const double dur = std::max(0.0, duration());
  const double prev = time_;
  const double next = time_ + std::max(0.0f, deltaTime);
  // True for the first step of a run, so signals at 0 fire then; later steps exclude their start,
  // which the step before has covered.
  const bool inclusive = justStarted_;
  justStarted_ = false;
  if (next < dur) {
    if (!FireSignals(prev, next, inclusive, serial)) return;
    time_ = next;
    Evaluate();
    return;
  }
  // The step reached the end, so the signals up to dur fire first. With Hold, later steps run from
  // dur to dur, an empty range, so a signal at dur is not repeated.
  if (!FireSignals(prev, dur, inclusive, serial)) return;
  switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
      time_ = dur;
      Evaluate();
      break;
    case DirectorWrapMode::Loop:
      // An empty timeline cannot wrap: fmod by 0 would give NaN.
      if (dur <= 0.0) {
        time_ = 0.0;
        break;
      }
      // With a duration of 10, a step from 9.8 to 10.3 fires (9.8, 10], wraps to 0.3 and then
      // fires [0, 0.3], its start included so that signals at 0 repeat after the wrap.
      time_ = std::fmod(next - dur, dur);
      if (!FireSignals(0.0, time_, true, serial)) return;
      Evaluate();
      break;
    case DirectorWrapMode::None:
      // The last frame lands before the end of playback, however large the step was.
      time_ = dur;
      Evaluate(true);
      // Evaluate may have run code that ended this run or began another, which Stop must not end.
      if (!self || serial_ != serial || !active_) return;
      Stop();
      break;
  }
}

// ---- camera track ----

void PlayableDirector::UpdateCameras() {
  const double dur = std::max(0.0, duration());
  // Clips cover [start, end), so one from 6 to 10 would drop out at exactly 10; while holding the
  // end of a 10 second timeline it stays.
  const bool holdingEnd = extrapolationMode == DirectorWrapMode::Hold && time_ >= dur;
  std::vector<Behaviour*> wanted;
  if (active_ && isActiveAndEnabled()) {
    for (const auto& clip : playableAsset.cameraTrack) {
      Behaviour* cam = clip.camera.get();
      if (!cam) continue;
      bool inside = time_ >= clip.start && (time_ < clip.end || (holdingEnd && clip.end >= dur));
      if (inside && std::find(wanted.begin(), wanted.end(), cam) == wanted.end())
        wanted.push_back(cam);
    }
  }
  // Runs backwards because Hide erases the entry at i. Outgoing cameras are hidden before new ones
  // are shown.
  for (size_t i = shown_.size(); i-- > 0;) {
    Behaviour* cam = shown_[i].camera.get();
    if (!cam || std::find(wanted.begin(), wanted.end(), cam) == wanted.end()) Hide(i);
  }
  for (Behaviour* cam : wanted) {
    // Showing a camera twice would record the enabled state set by the timeline as its original
    // one.
    bool already = std::any_of(shown_.begin(), shown_.end(),
                               [&](const Shown& s) { return s.camera.get() == cam; });
    if (!already) Show(*cam);
  }
}

void PlayableDirector::Show(Behaviour& camera) {
  // The enabled state is read before it is changed, so Hide can restore it.
  shown_.push_back({Ref<Behaviour>(&camera), camera.enabled()});
  camera.enabled(true);
  if (const MethodInfo* m = camera.type().FindMethod(kShowMethod))
    detail::Guarded(&camera, kShowMethod, [&] { m->Invoke(camera, true); });
}

void PlayableDirector::Hide(size_t index) {
  // Copied and erased before calling out, so the entry is gone even if its camera was destroyed.
  // The method gets false while the camera's enabled state is still untouched.
  Shown entry = shown_[index];
  shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(index));
  Behaviour* cam = entry.camera.get();
  if (!cam) return;
  if (const MethodInfo* m = cam->type().FindMethod(kShowMethod))
    detail::Guarded(cam, kShowMethod, [&] { m->Invoke(*cam, false); });
  cam->enabled(entry.wasEnabled);
}

void PlayableDirector::HideAllCameras() {
  while (!shown_.empty()) Hide(shown_.size() - 1);
}

}  // namespace sc

// ---- tracks evaluated from the time ----

namespace sc {

// Activation comes before animation so that an animator on an actor shown in this pass can already
// be live when its clip is applied. lastFrame lets spans that reach the end count at the end even
// without Hold.
void PlayableDirector::Evaluate(bool lastFrame) {
  Ref<PlayableDirector> self(this);
  const uint32_t serial = serial_;
  UpdateCameras();
  const double dur = std::max(0.0, duration());
  const bool holdingEnd =
      (lastFrame || extrapolationMode == DirectorWrapMode::Hold) && time_ >= dur;
  // Showing an actor runs its OnEnable; a receiver there may stop or destroy this director.
  EvaluateActivation(holdingEnd);
  if (!self || serial_ != serial || !active_) return;
  EvaluateTransforms();
  EvaluateAnimation();
  EvaluateCaptions();
}

// Must run before the first Evaluate of a run, which may already change the targets' activity.
void PlayableDirector::BeginTracks() {
  savedActive_.clear();
  for (const auto& track : playableAsset.activationTracks)
    if (GameObject* go = track.target.get())
      savedActive_.push_back({track.target, go->activeSelf(), track.postPlayback});
  for (auto& track : playableAsset.transformTracks) track.SortKeys();
  appliedAnimation_.assign(playableAsset.animationTracks.size(), Applied{});
  shownCaption_.assign(playableAsset.captionTracks.size(), -1);
}

void PlayableDirector::EndTracks() {
  // Bounded by both sizes, as the asset may have changed since the run began. Tracks showing a
  // caption get an empty text.
  for (size_t i = 0; i < shownCaption_.size() && i < playableAsset.captionTracks.size(); ++i) {
    const CaptionTrack& track = playableAsset.captionTracks[i];
    if (shownCaption_[i] >= 0)
      if (GameObject* go = track.target.get()) go->SendMessage(track.method, std::string(), true);
  }
  shownCaption_.clear();
  appliedAnimation_.clear();
  std::vector<Saved> saved;
  // Emptied before SetActive runs other objects' code, so a nested call cannot alter the list
  // being walked.
  saved.swap(savedActive_);
  for (const Saved& s : saved) {
    GameObject* go = s.target.get();
    if (!go) continue;
    switch (s.post) {
      case PostPlayback::LeaveAsIs:
        break;
      case PostPlayback::Active:
        go->SetActive(true);
        break;
      case PostPlayback::Inactive:
        go->SetActive(false);
        break;
      case PostPlayback::Revert:
        go->SetActive(s.wasActive);
        break;
    }
  }
}

void PlayableDirector::EvaluateActivation(bool holdingEnd) {
  const double dur = std::max(0.0, duration());
  for (const auto& track : playableAsset.activationTracks) {
    GameObject* go = track.target.get();
    if (!go) continue;
    bool inside = false;
    for (const auto& span : track.spans)
      if (span.Contains(time_) || (holdingEnd && span.end >= dur && time_ >= span.start))
        inside = true;
    // Outside its spans a target is inactive, also when the track has none. SetActive is called
    // just on a difference.
    if (go->activeSelf() != inside) go->SetActive(inside);
  }
}

void PlayableDirector::EvaluateTransforms() {
  for (const auto& track : playableAsset.transformTracks) {
    Transform* t = track.target.get();
    Vector3 position;
    Quaternion rotation;
    // A target is left as it is when Sample has nothing to give.
    if (!t || !track.Sample(time_, position, rotation)) continue;
    t->position(position);
    t->rotation(rotation);
  }
}

void PlayableDirector::EvaluateAnimation() {
  if (appliedAnimation_.size() != playableAsset.animationTracks.size())
    appliedAnimation_.resize(playableAsset.animationTracks.size());
  for (size_t i = 0; i < playableAsset.animationTracks.size(); ++i) {
    const AnimationTrack& track = playableAsset.animationTracks[i];
    Animator* anim = track.target.get();
    if (!anim) continue;
    // Picks the latest start at or before time_, the later entry on a tie: starts 0, 2, 2 at time
    // 3 give index 2. Clips have no end here, so one stays current until another takes over.
    int current = -1;
    for (size_t c = 0; c < track.clips.size(); ++c)
      if (track.clips[c].start <= time_ &&
          (current < 0 || track.clips[c].start >= track.clips[static_cast<size_t>(current)].start))
        current = static_cast<int>(c);
    Applied& applied = appliedAnimation_[i];
    const bool live = anim->isActiveAndEnabled();
    // A state is entered on a change of clip, not on each pass, since Play would restart it. If
    // the animator was disabled when the clip became current, live is false and the clip is
    // applied once the animator is enabled.
    if (current == applied.clip && (applied.live || !live)) continue;
    applied.clip = current;
    applied.live = live;
    if (current < 0 || !live) continue;
    const AnimationTrackClip& clip = track.clips[static_cast<size_t>(current)];
    if (clip.fade > 0.0f)
      anim->CrossFade(clip.state, clip.fade);
    else
      anim->Play(clip.state);
  }
}

void PlayableDirector::EvaluateCaptions() {
  if (shownCaption_.size() != playableAsset.captionTracks.size())
    shownCaption_.resize(playableAsset.captionTracks.size(), -1);
  for (size_t i = 0; i < playableAsset.captionTracks.size(); ++i) {
    const CaptionTrack& track = playableAsset.captionTracks[i];
    // The first clip in list order containing time_ wins: with 1 to 3 before 2 to 4, the first
    // shows at 2.5 and the second from 3.
    int current = -1;
    for (size_t c = 0; c < track.clips.size() && current < 0; ++c) {
      const CaptionClip& clip = track.clips[c];
      if (time_ >= clip.start && time_ < clip.end) current = static_cast<int>(c);
    }
    if (current == shownCaption_[i]) continue;
    // Recorded even without a target, so text goes out on changes alone; -1 sends an empty string
    // to clear the caption.
    shownCaption_[i] = current;
    GameObject* go = track.target.get();
    if (!go) continue;
    go->SendMessage(track.method,
                    current < 0 ? std::string() : track.clips[static_cast<size_t>(current)].text,
                    true);
  }
}

}  // namespace sc
