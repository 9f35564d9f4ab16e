/*
 * Lets the player browse the packs and buy or play the one in view. The index selected_ ties the
 * methods together: OnEnable sets it to the stored pack, Left and Right move it, and Refresh, Buy
 * and Play act on it. A purchase runs in a fixed order: check the balance, take the price, unlock,
 * commit, then redraw and announce.
 */
#include "game/ui/PackSelection.h"

#include <string>

#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/ui/Dialogue.h"
#include "game/ui/PopUp.h"
#include "game/ui/Shop.h"

namespace sc {

namespace {

// Prices above this are in coins, prices up to it in diamonds.
constexpr int kDiamondPriceLimit = 1000;
// Prices up to this cannot be paid here.
constexpr int kNotForSale = 10;

void SetShown(GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

void PackSelection::Awake() {
  Panel::Awake();
  Ref<PackSelection> self(this);
  // Turns a member function into a click listener; the listener does nothing once the screen is
  // gone, and an absent button is skipped.
  auto bind = [&self](Button* button, void (PackSelection::*action)()) {
    if (button)
      button->onClick.AddListener([self, action] {
        if (self) (self.get()->*action)();
      });
  };
  bind(btn_Left.get(), &PackSelection::Left);
  bind(btn_Right.get(), &PackSelection::Right);
  bind(btn_Buy.get(), &PackSelection::Buy);
}

void PackSelection::OnEnable() {
  Panel::OnEnable();
  SetShown(env.get(), true);
  // Each showing starts from the stored pack, so a choice that was only browsed to is dropped.
  selected_ = Core::CurrentPack();
  Refresh();
}

void PackSelection::OnDisable() {
  Panel::OnDisable();
  SetShown(env.get(), false);
}

void PackSelection::Right() {
  // Without packs the remainder below would divide by zero.
  if (count() == 0) return;
  // Wraps at the end: with 3 packs, index 2 goes to (2 + 1) % 3 = 0, and Left goes from 0 back to
  // 2.
  selected_ = (selected_ + 1) % count();
  Refresh();
}

void PackSelection::Left() {
  if (count() == 0) return;
  selected_ = selected_ <= 0 ? count() - 1 : selected_ - 1;
  Refresh();
}

void PackSelection::Refresh() {
  for (int i = 0; i < count(); ++i) SetShown(packs[static_cast<size_t>(i)].get(), i == selected_);
  const bool owned = Core::isPackUnlocked(selected_);
  // Exactly one of the two buttons is offered: forward for an owned pack, buy for any other.
  SetShown(btn_Next ? btn_Next->gameObject() : nullptr, owned);
  SetShown(btn_Buy ? btn_Buy->gameObject() : nullptr, !owned);
  if (owned) return;
  const int price = selected_ >= 0 && selected_ < static_cast<int>(prices.size())
                        ? prices[static_cast<size_t>(selected_)]
                        : 0;
  // A price of 1000 still shows the diamond symbol, 1001 the coin. A pack without an entry in
  // prices shows 0.
  if (img_currency && currency.size() >= 2)
    img_currency->sprite(currency[price <= kDiamondPriceLimit ? 1 : 0]);
  if (txtPrice) txtPrice->text(std::to_string(price));
}

void PackSelection::Buy() {
  if (selected_ < 0 || selected_ >= static_cast<int>(prices.size())) return;
  const int price = prices[static_cast<size_t>(selected_)];
  // A price of 1500 is taken in coins and 500 in diamonds, while 10 returns without a charge or a
  // message. When the balance is too low, the shop is offered on the matching tab and nothing is
  // taken.
  if (price > kDiamondPriceLimit) {
    if (Core::Coins() < price) {
      Dialogue::Show("OOPS!",
                     "You don't have sufficient coins to unlock this pack\nBuy more from the shop?",
                     [] { Shop::Show(0, Panel::active()); });
      return;
    }
    Core::Coins(Core::Coins() - price);
  } else if (price <= kNotForSale) {
    return;
  } else {
    if (Core::Diamonds() < price) {
      Dialogue::Show(
          "OOPS!",
          "You don't have sufficient diamonds to unlock this pack\nBuy more from the shop?",
          [] { Shop::Show(1, Panel::active()); });
      return;
    }
    Core::Diamonds(Core::Diamonds() - price);
  }
  Core::UnlockPack(selected_);
  // The payment and the pack become durable together, before anything else can happen.
  KeyValueStore::Current().Commit();
  // Must follow the unlocking, so that the buy button gives way to the forward button.
  Refresh();
  if (PopUp* message = PopUp::Open(PopUp::ID::Message)) {
    if (message->Title) message->Title->text("Congratulations!");
    if (message->Desc) message->Desc->text("You have unlocked a new transformation pack");
  }
}

void PackSelection::Play() {
  Panel::Play();
  Core::CurrentPack(selected_);
  // The choice is committed before the scene change begins.
  KeyValueStore::Current().Commit();
  Loading::Load(SceneID::Gameplay, 2.5f, AdFormat::APPOPENAD);
}

}  // namespace sc
