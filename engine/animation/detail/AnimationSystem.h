#pragma once
// The frame pass of the animation module: playing directors, then enabled animators, once
// per frame in Engine's Animate slot. Components add themselves while they are live, so an
// idle scene costs nothing here.
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace sc {
class Animator;
class PlayableDirector;
}  // namespace sc

namespace sc::detail {

class AnimationSystem final : public EngineSystem {
 public:
  static AnimationSystem& Get();

  void Add(Animator& a);
  void Remove(Animator& a);
  void AddDirector(PlayableDirector& d);
  void RemoveDirector(PlayableDirector& d);

  void Animate() override;

  size_t animatorCount() const { return animators_.size() - holes_; }

 private:
  template <class T>
  static void Compact(std::vector<T*>& list, size_t& holes);

  std::vector<Animator*> animators_;
  std::vector<PlayableDirector*> directors_;
  size_t holes_ = 0;
  size_t directorHoles_ = 0;
  bool running_ = false;
};

}  // namespace sc::detail
