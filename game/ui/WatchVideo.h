#pragma once
// The offer to watch a rewarded video: its yes button requests the video, and the reward
// action runs later, only if the network reports the reward earned. The pop-up has closed by
// then; nothing here waits for the video, but when no video could be shown, or the one shown
// ended without a reward, the message pop-up tells the player that nothing was given.
#include "game/ui/PopUp.h"

namespace sc {

class WatchVideo : public PopUp {
  SC_OBJECT(WatchVideo, PopUp)

  // Opens the offer; yes requests a rewarded video (the configured network order) whose
  // reward runs `onAction`. Without a pop-up manager nothing happens.
  static void Show(Action onAction);

  // Real seconds after a video ends within which its reward is expected; a reward still
  // missing then counts as not earned (and the player is told so).
  static constexpr double kRewardGrace = 1.5;

  // What the message pop-up says when no video could be shown, or when the one shown ended
  // without its reward.
  static constexpr const char* kNoVideoTitle = "No video";
  static constexpr const char* kNoVideoText =
      "There is no video to watch right now.\nPlease try again in a moment.";
  static constexpr const char* kNoRewardTitle = "No reward";
  static constexpr const char* kNoRewardText =
      "The video was closed before its end, so nothing was given this time.";

  ID id() const override { return ID::WatchVideo; }
};

}  // namespace sc
