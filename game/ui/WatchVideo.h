#pragma once
// The offer to watch a rewarded video: its yes button requests the video, and the reward
// action runs later, only if the network reports the reward earned. The pop-up has closed by
// then; nothing here waits for the video.
#include "game/ui/PopUp.h"

namespace sc {

class WatchVideo : public PopUp {
  SC_OBJECT(WatchVideo, PopUp)

  // Opens the offer; yes requests a rewarded video (the configured network order) whose
  // reward runs `onAction`. Without a pop-up manager nothing happens.
  static void Show(Action onAction);

  ID id() const override { return ID::WatchVideo; }
};

}  // namespace sc
