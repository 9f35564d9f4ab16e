#include "game/ui/WatchVideo.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "game/ads/Ads.h"

namespace sc {

namespace {

void Tell(const char* title, const char* text) {
  if (PopUp* message = PopUp::Open(PopUp::ID::Message)) {
    if (message->Title) message->Title->text(title);
    if (message->Desc) message->Desc->text(text);
  }
}

// Follows one requested video to its end and, when its reward never came, says so. Runs on the
// pop-up manager, which outlives scene loads.
Routine FollowVideo(std::shared_ptr<bool> rewarded) {
  // The offer's yes button closes the pop-ups after this action; the message waits a frame.
  co_await NextFrame{};
  const bool shown = TestAdvertScreen::busy();
  while (TestAdvertScreen::busy()) co_await NextFrame{};
  co_await WaitForSecondsRealtime{WatchVideo::kRewardGrace};
  if (*rewarded) co_return;
  if (shown) {
    Log::Info("WatchVideo : the video ended without a reward");
    Tell(WatchVideo::kNoRewardTitle, WatchVideo::kNoRewardText);
  } else {
    Log::Info("WatchVideo : no video could be shown");
    Tell(WatchVideo::kNoVideoTitle, WatchVideo::kNoVideoText);
  }
}

}  // namespace

void WatchVideo::Show(Action onAction) {
  PopUp* p = PopUp::Open(ID::WatchVideo);
  if (!p) return;
  p->_onComplete = [onAction = std::move(onAction)] {
    auto rewarded = std::make_shared<bool>(false);
    Ads::ShowRewarded([onAction, rewarded] {
      *rewarded = true;
      if (onAction) onAction();
    });
    if (PopUpManager* manager = PopUpManager::Inst())
      manager->StartCoroutine(FollowVideo(rewarded));
  };
}

}  // namespace sc
