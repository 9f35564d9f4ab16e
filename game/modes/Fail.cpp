/*
 * Connects the restart and home buttons to InGame, skipping a button that is not set.
 */
#include "game/modes/Fail.h"

#include "game/core/InGame.h"

namespace sc {

void Fail::Awake() {
  Panel::Awake();
  if (btn_Restart)
    btn_Restart->onClick.AddListener([] { InGame::Restart(AdFormat::INTERSTITIAL); });
  if (btn_Home) btn_Home->onClick.AddListener([] { InGame::Home(AdFormat::INTERSTITIAL); });
}

}  // namespace sc
