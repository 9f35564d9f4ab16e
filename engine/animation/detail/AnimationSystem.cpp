#include "engine/animation/detail/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sc::detail {

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem* system = [] {
    auto* s = new AnimationSystem();  // lives as long as the engine's system list
    Engine::AddSystem(s);
    return s;
  }();
  return *system;
}

// Removal leaves a hole (so a pass in progress keeps its indices); holes are squeezed out
// at the next pass, which also renumbers the survivors.
template <class T>
void AnimationSystem::Compact(std::vector<T*>& list, size_t& holes) {
  if (holes == 0) return;
  size_t w = 0;
  for (T* item : list)
    if (item) {
      item->systemIndex_ = static_cast<int>(w);
      list[w++] = item;
    }
  list.resize(w);
  holes = 0;
}

void AnimationSystem::Add(Animator& a) {
  if (a.systemIndex_ >= 0) return;
  a.systemIndex_ = static_cast<int>(animators_.size());
  animators_.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
  if (a.systemIndex_ < 0) return;
  animators_[static_cast<size_t>(a.systemIndex_)] = nullptr;
  a.systemIndex_ = -1;
  ++holes_;
}

void AnimationSystem::AddDirector(PlayableDirector& d) {
  if (d.systemIndex_ >= 0) return;
  d.systemIndex_ = static_cast<int>(directors_.size());
  directors_.push_back(&d);
}

void AnimationSystem::RemoveDirector(PlayableDirector& d) {
  if (d.systemIndex_ < 0) return;
  directors_[static_cast<size_t>(d.systemIndex_)] = nullptr;
  d.systemIndex_ = -1;
  ++directorHoles_;
}

void AnimationSystem::Animate() {
  if (running_) return;
  running_ = true;
  Compact(directors_, directorHoles_);
  Compact(animators_, holes_);
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Directors first: a timeline that plays an animator state sees it advance this frame.
  // Items added during the pass start next frame.
  for (size_t i = 0, n = directors_.size(); i < n; ++i)
    if (PlayableDirector* d = directors_[i])
      d->Advance(d->timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i])
      a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  running_ = false;
}

}  // namespace sc::detail
