/*
 * Keeps the menu's top bar in step with the open screen, the saved balances and the rewarded
 * advert. Awake registers the bar and wires its buttons, Start hands it to the menu and fills in
 * the balances, and Update polls the advert. The back and shop buttons look up the active panel at
 * the moment of the click, so the bar keeps no reference to a screen.
 */
#include "game/ui/InfoBar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Menu.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"
#include "game/ui/SetTitle.h"
#include "game/ui/Shop.h"
#include "game/ui/WatchVideo.h"

namespace sc {

namespace {

// The advert's readiness is asked at most this often.
constexpr float kWatchAdRefresh = 5.f;
constexpr int kRewardCoins = 1000;

Ref<InfoBar>& Current() {
  static Ref<InfoBar> inst;
  return inst;
}

void Show(Button* button, int value) {
  if (!button) return;
  if (RichText* label = button->GetComponentInChildren<RichText>(true))
    label->text(std::to_string(value));
}

}  // namespace

InfoBar::InfoBar() { UseHooks(kUpdate); }

InfoBar* InfoBar::Inst() { return Current().get(); }

void InfoBar::UpdateValues() {
  Show(Coins.get(), Core::Coins());
  Show(Diamonds.get(), Core::Diamonds());
}

void InfoBar::Set(const SetTitle& t) {
  if (title) {
    if (Transform* header = title->transform()->parent())
      header->gameObject()->SetActive(t.showHeaderBG);
  }
  if (auto* own = GetComponent<Image>()) own->enabled(t.showHeaderBG);
  // The visible title is the name of the object that carries the SetTitle, so renaming that object
  // changes what the player reads.
  if (title) title->text(t.gameObject()->name());
  if (btn_Back && back_sprites.size() >= 2) {
    if (auto* icon = dynamic_cast<Image*>(btn_Back->targetGraphic())) {
      const Panel* screen = t.GetComponent<Panel>();
      // An object without a Panel gets icon 0, like every screen but home.
      icon->sprite(back_sprites[screen && screen->id() == Panel::ID::Home ? 1 : 0]);
    }
  }
  if (BG) BG->enabled(t.showBG);
}

void InfoBar::Back() {
  Panel* current = Panel::active();
  if (!current) return;
  if (current->id() == Panel::ID::Home) {
    PopUp::Open(PopUp::ID::Exit);
    return;
  }
  if (current->parent) Panel::Open(current->parent->id(), "");
}

void InfoBar::Reward() {
  if (PopUp* message = PopUp::Open(PopUp::ID::Message)) {
    if (message->Title) message->Title->text("Congratulations");
    if (message->Desc)
      message->Desc->text("You have received " + std::to_string(kRewardCoins) + " coins");
  }
  // The credit stands outside the pop-up's block, so the coins are paid even if no message could
  // be opened.
  Core::Credit(kRewardCoins, 0);
}

void InfoBar::Awake() {
  Behaviour::Awake();
  Current() = this;
  Ref<InfoBar> self(this);
  if (btn_Back)
    btn_Back->onClick.AddListener([self] {
      if (self) self->Back();
    });
  if (WatchAd) WatchAd->onClick.AddListener([] { WatchVideo::Show(&InfoBar::Reward); });
  if (Coins) Coins->onClick.AddListener([] { Shop::Show(0, Panel::active()); });
  if (Diamonds) Diamonds->onClick.AddListener([] { Shop::Show(1, Panel::active()); });
}

void InfoBar::Start() {
  Behaviour::Start();
  Menu::info(this);
  UpdateValues();
}

void InfoBar::Update() {
  delay_ += Time::deltaTime();
  // Frame times add up until 5 seconds are reached: at 60 frames a second the advert is asked
  // about once in 300 frames. As the sum starts at 0, the button keeps its initial state until
  // then.
  if (delay_ < kWatchAdRefresh) return;
  delay_ = 0.f;
  if (WatchAd) WatchAd->gameObject()->SetActive(Ads::HasRewarded());
}

}  // namespace sc
