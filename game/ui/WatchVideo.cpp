#include "game/ui/WatchVideo.h"

#include "game/ads/Ads.h"

namespace sc {

void WatchVideo::Show(Action onAction) {
  PopUp* p = PopUp::Open(ID::WatchVideo);
  if (!p) return;
  p->_onComplete = [onAction = std::move(onAction)] { Ads::ShowRewarded(onAction); };
}

}  // namespace sc
