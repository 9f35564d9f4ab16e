/*
 * Shows the payout of a won level, lets a rewarded video double it, and adds it to the coin and
 * diamond balances when the panel is disabled. Show puts the amounts in c_ and d_, the video's
 * callback doubles them in place, and OnDisable pays what they hold by then.
 */
#include "game/modes/Success.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/InGame.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Mode.h"

namespace sc {

namespace {

void Write(Text* label, int value) {
  if (label) label->text(std::to_string(value));
}

}  // namespace

Success* Success::Show(int Coins, int Diamonds) {
  // A level lost stays lost: its failure screen is on its way or shown.
  if (const Mode* mode = Mode::Inst(); mode && mode->failed()) return nullptr;
  auto* screen = dynamic_cast<Success*>(Panel::Open(ID::Success, ""));
  Time::timeScale(0);
  if (!screen) return nullptr;
  screen->gameObject()->SetActive(true);
  screen->c_ = Coins;
  screen->d_ = Diamonds;
  screen->ShowAmounts();
  Write(screen->txtCoinsDouble.get(), 2 * Coins);
  Write(screen->txtDiamondsDouble.get(), 2 * Diamonds);
  return screen;
}

void Success::ShowAmounts() {
  Write(txtCoins.get(), c_);
  Write(txtDiamonds.get(), d_);
}

void Success::Awake() {
  Panel::Awake();
  if (btn_Restart)
    btn_Restart->onClick.AddListener([] { InGame::Restart(AdFormat::INTERSTITIAL); });
  if (btn_Home) btn_Home->onClick.AddListener([] { InGame::Home(AdFormat::INTERSTITIAL); });
}

void Success::Start() {
  Panel::Start();
  if (!btnDouble) return;
  btnDouble->onClick.AddListener([self = Ref<Success>(this)] {
    Ads::ShowRewarded([self] {
      // The reward can arrive after the screen is gone, so self is checked again here. Removing
      // the button afterwards withdraws the offer: 300 coins and 2 diamonds become 600 and 4.
      if (!self) return;
      self->c_ *= 2;
      self->d_ *= 2;
      self->ShowAmounts();
      if (self->btnDouble) Destroy(self->btnDouble->gameObject());
    });
  });
}

void Success::OnDisable() {
  Panel::OnDisable();
  // Covers a panel disabled before Show gave it amounts, as well as one that has already paid.
  if (c_ == 0 && d_ == 0) return;
  Core::Coins(Core::Coins() + c_);
  Core::Diamonds(Core::Diamonds() + d_);
  // Paid once: a screen shown again without a new Show pays nothing.
  c_ = d_ = 0;
}

void Success::Play() {
  Panel::Play();
  if (Mode* mode = Mode::Inst()) {
    // The level key follows the mode object in play, not Mode::current; a mode whose id is None
    // advances no counter.
    const Mode::ID id = mode->id();
    if (id == Mode::ID::Career || id == Mode::ID::Freeplay || id == Mode::ID::Race) {
      KeyValueStore& store = KeyValueStore::Current();
      const std::string key = SavedKeys::CurrentLevel(id);
      store.SetInt(key, store.GetInt(key, 0) + 1);
    }
  }
  // What the restart button does, whatever listeners it has.
  InGame::Restart(AdFormat::INTERSTITIAL);
}

}  // namespace sc
