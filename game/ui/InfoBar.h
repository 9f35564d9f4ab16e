#pragma once
// The information bar at the top of the main-menu screens: the screen's title on its header
// background, the coin and diamond balances (each in the rich-text label among its button's
// children; the buttons open the shop on that tab), the offer of 1000 coins for a rewarded
// video, and the back button. One per main-menu scene; it registers itself as Menu::info.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace sc {

class SetTitle;

class InfoBar : public Behaviour {
  SC_OBJECT(InfoBar, Behaviour)

  InfoBar();

  // Its parent object is the header background, shown or hidden per screen.
  Ref<Text> title;
  // The menu's background image, enabled per screen.
  Ref<Image> BG;
  Ref<Button> Coins;     // may be absent
  Ref<Button> Diamonds;  // may be absent
  Ref<Button> WatchAd;   // may be absent
  // May be absent. Its target graphic is the image whose sprite Set swaps.
  Ref<Button> btn_Back;
  // [0] the back icon of every screen but home; [1] home's, where back offers to leave.
  std::vector<Sprite> back_sprites;

  static void Reflect(Reflector<InfoBar>& r) {
    r.Field("title", &InfoBar::title)
        .Field("BG", &InfoBar::BG)
        .Field("Coins", &InfoBar::Coins)
        .Field("Diamonds", &InfoBar::Diamonds)
        .Field("WatchAd", &InfoBar::WatchAd)
        .Field("btn_Back", &InfoBar::btn_Back)
        .Field("back_sprites", &InfoBar::back_sprites);
  }

  // The bar of the current menu scene (set when it is created); null once that bar is gone.
  static InfoBar* Inst();

  // Rewrites both numbers from the saved balances; a missing button is skipped. The balance
  // setters call it after every change.
  void UpdateValues();
  // Applies a screen's title settings; its SetTitle calls it each time the screen is shown.
  void Set(const SetTitle& t);

  // The back button's action: on the home screen it offers to leave the game (the Exit
  // pop-up), elsewhere it opens the active screen's parent. Without an active screen, or one
  // without a parent, nothing happens.
  void Back();
  // The watch-advert button's reward: 1000 coins, announced by the message pop-up. Needs no
  // bar: a reward that arrives after the menu was left still pays.
  static void Reward();

  // Seconds since the watch-advert button last followed the advert's readiness.
  float delay() const { return delay_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  float delay_ = 0.f;
};

}  // namespace sc
