#pragma once
// The small "Saved" sign in the bottom-right corner: a tick and the word, shown for a moment
// whenever progress has just been committed after a purchase or a level's payout (the coin and
// diamond writers call Notify), so the player sees that nothing will be lost if the phone dies
// now. It appears the frame after the write, once the store has committed it at the end of
// that frame, and fades out by itself; it never takes a tap.
#include "engine/core/Behaviour.h"

namespace sc {

class CanvasGroup;

class SavedIndicator : public Behaviour {
  SC_OBJECT(SavedIndicator, Behaviour)

 public:
  // Real seconds the sign stays fully shown, and its fade after that.
  static constexpr double kShownSeconds = 1.2;
  static constexpr double kFadeSeconds = 0.4;

  Ref<CanvasGroup> group;

  SavedIndicator() { UseHooks(kUpdate); }

  // Progress was written: show the sign (creating it on first use, kept across scene loads).
  static void Notify();
  static SavedIndicator* Inst();
  // Whether the sign is visible now.
  static bool shown();

  void Awake() override;
  void Update() override;

 private:
  static SavedIndicator* Create();
  bool pending_ = false;
  double shownAt_ = -1;
};

}  // namespace sc
